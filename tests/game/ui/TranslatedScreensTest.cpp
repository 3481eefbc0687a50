// Every menu and level screen in German, the language with the longest words, laid out with the
// painter's own fonts at 4:3, 16:9 and 21:9: no text runs past its box, and every text a player
// reads comes from the catalogue. A screen in each other language is checked the same way.

#include "engine/core/Translator.h"
#include "engine/render/TextFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/data/Language.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "tests/game/ui/level/LevelRun.h"
#include "tests/game/ui/menu/MenuWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace game;

namespace {

const std::vector<glm::vec2> kWindows = {{1024, 768}, {1280, 720}, {2560, 1080}};

const engine::MeasuringFonts& Fonts() {
    static const engine::MeasuringFonts fonts;
    return fonts;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

int Letters(const std::string& text) {
    int n = 0;
    for (char c : text) n += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return n;
}

// Whether text is the format with something in place of each %s: "SEITE 1 / 3" is "SEITE %s / %s".
bool MatchesFormat(const std::string& text, const std::string& format) {
    std::size_t at = 0, from = 0;
    bool first = true;
    while (true) {
        const std::size_t hole = format.find("%s", from);
        const std::string part = format.substr(from, hole == std::string::npos ? std::string::npos : hole - from);
        if (hole == std::string::npos)  // the last part closes the text
            return text.size() >= at + part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
        const std::size_t found =
            first ? (text.compare(0, part.size(), part) == 0 ? 0 : std::string::npos) : text.find(part, at + 1);
        if (found == std::string::npos) return false;
        at = found + part.size();
        from = hole + 2;
        first = false;
    }
}

// The texts on screen that are neither in the catalogue nor made from one of its formats (a
// translated "%s" text), leaving out numbers, the garage's "N. " before a truck's name and the
// languages' own names.
std::vector<std::string> Untranslated(engine::World& world) {
    const auto* translator = world.service<engine::Translator>();
    std::vector<std::string> out;
    std::set<std::string> names, translations;
    std::vector<std::string> formats;
    for (const GameLanguage& l : GameLanguages()) names.insert(l.name);
    for (const auto& [english, translated] : translator->catalog.entries()) {
        translations.insert(translated);
        if (translated.find("%s") != std::string::npos) formats.push_back(translated);
    }
    engine::ui::forEachNode(world, [&](const engine::ui::UiNode& node) {
        const engine::ui::Text* t = node.text;
        if (!t || !t->enabled() || node.alpha <= 0.001f || Letters(t->text) < 2 || names.count(t->text)) return;
        std::string text = t->text;
        if (const auto dot = text.find(". ");
            dot != std::string::npos && dot > 0 && text.find_first_not_of("0123456789") == dot)
            text.erase(0, dot + 2);
        if (translator->catalog.find(text) || translations.count(text)) return;
        for (const std::string& f : formats)
            if (MatchesFormat(text, f)) return;
        out.push_back(node.object->name() + ": \"" + t->text + "\"");
    });
    return out;
}

void ExpectEveryTextFits(engine::World& world, const std::string& where) {
    for (glm::vec2 window : kWindows) {
        world.input().setScreenSize(window);
        world.step(1.0f / 60.0f);
        world.step(1.0f / 60.0f);
        const std::vector<std::string> cut = engine::cutTexts(world, Fonts().fonts());
        EXPECT_TRUE(cut.empty()) << where << " at " << window.x << "x" << window.y << " cuts" << Joined(cut);
    }
}

// The menu screens, each opened as the menus open it; the level select in both lists.
void WalkMenus(menutest::MenuWorld& m, const std::string& language) {
    ASSERT_TRUE(UseLanguage(m.world(), language));
    const std::vector<ZQScreenName> screens = {
        ZQScreenName::Main,     ZQScreenName::Garage,   ZQScreenName::ModeSelect, ZQScreenName::LevelSelect,
        ZQScreenName::Settings, ZQScreenName::Controls, ZQScreenName::Avatar,     ZQScreenName::RatingPopUp};
    for (ZQScreenName screen : screens) {
        m.open(screen);
        m.frames(30);
        const std::string where = language + " " + std::string(ToString(screen));
        ExpectEveryTextFits(m.world(), where);
        EXPECT_TRUE(Untranslated(m.world()).empty()) << where << " shows" << Joined(Untranslated(m.world()));
        if (GUIManager* gui = GUIManager::Instance(m.world())) gui->Back();
        m.frames(30);
    }
}

}  // namespace

TEST(TranslatedScreens, GermanMenusFitAtEveryShape) {
    menutest::MenuWorld m(true);  // with the developer's add-coins button, the widest main menu
    WalkMenus(m, "de");
}

TEST(TranslatedScreens, GermanLoaderFits) {
    testsupport::TempDir dir;
    LaunchOptions o;
    o.headless = true;
    o.contentDir = testsupport::playableContent(dir.path());
    GameApp app(o);
    ASSERT_TRUE(UseLanguage(app.world(), "de"));
    app.start();
    for (int i = 0; i < 3; ++i) app.world().step(1.0f / 60.0f);
    ASSERT_TRUE(engine::ui::findActiveControl(app.world(), "Button_TapToContinue"));
    ExpectEveryTextFits(app.world(), "de loader");
    EXPECT_TRUE(Untranslated(app.world()).empty()) << Joined(Untranslated(app.world()));
}

TEST(TranslatedScreens, GermanLevelScreensFitAtEveryShape) {
    for (const LevelType mode : {LevelType::EASY, LevelType::FREE}) {
        leveltest::LevelRun r(mode, 0);
        ASSERT_TRUE(UseLanguage(r.world(), "de"));
        const std::string where = std::string("de ") + (mode == LevelType::FREE ? "FREE" : "EASY") + " ";
        ExpectEveryTextFits(r.world(), where + "HudStart");
        r.toHud();
        // The parking hint comes up only near a pad; it is laid out as it would be.
        if (engine::SceneObject* hint = Screen_GameplayHUD::Instance(r.world())->parkHint.get()) hint->setActive(true);
        ExpectEveryTextFits(r.world(), where + "Hud");
        EXPECT_TRUE(Untranslated(r.world()).empty()) << where << "Hud shows" << Joined(Untranslated(r.world()));
        for (ZQScreenName screen : {ZQScreenName::Pause, ZQScreenName::Revive, ZQScreenName::Win,
                                    ZQScreenName::MidLevelWin, ZQScreenName::Lose, ZQScreenName::AdLoading}) {
            r.open(screen);
            r.frames(40);
            ExpectEveryTextFits(r.world(), where + std::string(ToString(screen)));
            EXPECT_TRUE(Untranslated(r.world()).empty())
                << where << ToString(screen) << " shows" << Joined(Untranslated(r.world()));
        }
    }
}

TEST(TranslatedScreens, WhatIsMeasuredIsTheTextInTheWorldsLanguage) {
    // The painter draws the string the layout measured, so measuring German is drawing German.
    menutest::MenuWorld m;
    ASSERT_TRUE(UseLanguage(m.world(), "de"));
    m.open(ZQScreenName::Settings);
    m.frames(10);
    std::vector<std::string> drawn;
    engine::ui::forEachNode(m.world(), [&](const engine::ui::UiNode& node) {
        if (node.text && node.object->name() == "Text_Heading")
            drawn.push_back(*engine::layoutNodeText(m.world(), Fonts().fonts(), node).drawn);
    });
    EXPECT_EQ(drawn, std::vector<std::string>{"EINSTELLUNGEN"});
}

TEST(TranslatedScreens, EveryLanguagesMenusFit) {
    for (const char* language : {"es", "fr", "pt"}) {
        menutest::MenuWorld m;
        WalkMenus(m, language);
    }
}

TEST(TranslatedScreens, TheFontsHoldEveryLetterOfEveryLanguage) {
    EXPECT_TRUE(Fonts().covers("é ñ ü ß ç ã õ à â ê î ô û ë ï ÿ œ æ Ä Ö Ü É Ç ¿ ¡ « » – … €"));
    EXPECT_FALSE(Fonts().covers("中")) << "a letter the fonts lack is told apart";
    for (const GameLanguage& language : GameLanguages()) {
        engine::World world;
        ASSERT_TRUE(UseLanguage(world, language.code));
        EXPECT_TRUE(Fonts().covers(language.name)) << language.name;
        for (const auto& [english, translated] : world.service<engine::Translator>()->catalog.entries())
            EXPECT_TRUE(Fonts().covers(translated)) << language.code << ": " << translated;
    }
}
