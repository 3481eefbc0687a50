// The LANGUAGE row of Settings: its button names the language in that language, a tap steps to
// the next one, stores it, and every screen is drawn in it from the next frame on.

#include "engine/core/Translator.h"
#include "engine/ui/Text.h"
#include "game/data/Language.h"
#include "game/ui/menu/Screen_Settings.h"
#include "tests/game/ui/menu/MenuWorld.h"

using namespace game;
using menutest::MenuWorld;

namespace {

// What the painter draws for the named control's text (its own, or its label's).
std::string Drawn(MenuWorld& m, const std::string& name) {
    engine::SceneObject* o = engine::ui::findActiveControl(m.world(), name);
    auto* t = o ? o->getComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? engine::translate(m.world(), t->text) : "<no text '" + name + "'>";
}

std::string LanguageButton(MenuWorld& m) { return Drawn(m, "Button_Language"); }

}  // namespace

TEST(LanguageSetting, EachTapStepsToTheNextLanguageAndRelabelsAtOnce) {
    MenuWorld m;
    ASSERT_TRUE(UseLanguage(m.world(), "en"));
    ASSERT_TRUE(m.tap("Button_BottomSettings"));
    EXPECT_EQ(LanguageButton(m), "English");
    EXPECT_EQ(Drawn(m, "Text_Heading"), "SETTINGS");

    const struct {
        const char* button;
        const char* heading;
        const char* close;
        int stored;
    } steps[] = {
        {"Español", "AJUSTES", "CERRAR", 2},   {"Deutsch", "EINSTELLUNGEN", "SCHLIESSEN", 3},
        {"Français", "RÉGLAGES", "FERMER", 4}, {"Português", "DEFINIÇÕES", "FECHAR", 5},
        {"English", "SETTINGS", "CLOSE", 1},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(m.tap("Button_Language"));
        EXPECT_EQ(LanguageButton(m), step.button);
        EXPECT_EQ(Drawn(m, "Text_Heading"), step.heading) << step.button;
        EXPECT_EQ(Drawn(m, "Button_Close"), step.close) << step.button;
        EXPECT_EQ(m.prefs().getInt(kLanguageKey), step.stored) << step.button;
    }
}

TEST(LanguageSetting, TheScreensBehindAreRelabelledToo) {
    MenuWorld m;
    ASSERT_TRUE(UseLanguage(m.world(), "fr"));
    ASSERT_TRUE(m.tap("Button_BottomSettings"));
    EXPECT_EQ(LanguageButton(m), "Français");
    ASSERT_TRUE(m.tap("Button_Language"));  // on to Portuguese
    ASSERT_TRUE(m.tap("Button_Close"));
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
    EXPECT_EQ(Drawn(m, "Button_Play"), "JOGAR");
    EXPECT_EQ(Drawn(m, "Button_Exit"), "SAIR");
}

TEST(LanguageSetting, TheChoiceIsKeptForTheNextRun) {
    testsupport::TempDir dir;
    const LaunchOptions o = menutest::HeadlessIn(dir);
    {
        GameApp app(o);
        app.start();
        ASSERT_TRUE(ChooseLanguage(app.world(), "de"));
    }
    GameApp again(o);
    EXPECT_EQ(CurrentLanguage(again.world()), "de");
    EXPECT_EQ(Tr(again.world(), "PLAY"), "SPIELEN");
}
