// German on screen in the real desktop game: the main menu, Settings and a level's HUD at 4:3
// (1024x768), 16:9 (1280x720) and 21:9 (2560x1080) drawn once in English and once in German, and
// the pixels inside every text that German words differently have changed (the layout check of
// the same screens, that nothing is cut, is tests/game/ui/TranslatedScreensTest). The binary
// itself takes German from the system's locale.

#include "engine/core/Translator.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/data/AppDataManager.h"
#include "game/data/Language.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace game;

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    explicit Shot(const std::filesystem::path& file) {
        int n = 0;
        unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (p) rgb.assign(p, p + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(p);
    }
    bool changed(const Shot& o, int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * w + x);
        return std::abs(rgb[i] - o.rgb[i]) + std::abs(rgb[i + 1] - o.rgb[i + 1]) + std::abs(rgb[i + 2] - o.rgb[i + 2]) >
               60;
    }
};

// The window rectangles of the texts on screen whose German differs from their English.
std::vector<engine::ui::Rect> TextsGermanChanges(engine::World& world) {
    std::vector<engine::ui::Rect> out;
    engine::ui::forEachNode(world, [&](const engine::ui::UiNode& node) {
        const engine::ui::Text* t = node.text;
        if (t && t->enabled() && node.alpha > 0.5f && engine::translate(world, t->text) != t->text)
            out.push_back(node.screenRect);
    });
    return out;
}

// The share of the pixels inside the rectangles that changed between the two pictures.
double ChangedInside(const Shot& a, const Shot& b, const std::vector<engine::ui::Rect>& rects) {
    if (a.rgb.empty() || a.rgb.size() != b.rgb.size()) return -1.0;
    long changed = 0, all = 0;
    for (const engine::ui::Rect& r : rects)
        for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(a.h, static_cast<int>(r.max().y)); ++y)
            for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(a.w, static_cast<int>(r.max().x)); ++x) {
                changed += a.changed(b, x, y) ? 1 : 0;
                ++all;
            }
    return all ? static_cast<double>(changed) / static_cast<double>(all) : -1.0;
}

// The screen as it stands drawn in English, then in German: every text German words otherwise
// is drawn otherwise.
void ExpectGermanDrawn(GameApp& app, const testsupport::TempDir& dir, const std::string& name) {
    engine::World& w = app.world();
    const std::filesystem::path english = dir.path() / (name + "-en.png"), german = dir.path() / (name + "-de.png");
    ASSERT_TRUE(UseLanguage(w, "en"));
    ASSERT_GE(app.runWindow(2, english), 0) << "no window";
    ASSERT_TRUE(UseLanguage(w, "de"));
    ASSERT_GE(app.runWindow(2, german), 0);
    const Shot en(english), de(german);
    ASSERT_FALSE(en.rgb.empty() || de.rgb.empty()) << "no screenshot was written";
    const std::vector<engine::ui::Rect> texts = TextsGermanChanges(w);
    EXPECT_GE(texts.size(), 3u) << name << ": hardly a text to translate";
    const double share = ChangedInside(en, de, texts);
    std::printf("%s: %zu texts, %.3f of their pixels changed\n", name.c_str(), texts.size(), share);
    EXPECT_GT(share, 0.05) << name << ": the German texts are drawn as the English ones";
}

}  // namespace

TEST(LanguageWindow, GermanIsDrawnOnTheMainMenuSettingsAndAHudAtEveryShape) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    const std::filesystem::path content = testsupport::playableContent(dir.path());
    for (const glm::ivec2 size : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
        const std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(shape);
        LaunchOptions o;
        o.headless = false;
        o.contentDir = content;
        o.dataDir = dir.path() / ("data-" + shape);
        o.windowWidth = size.x;
        o.windowHeight = size.y;
        GameApp app(o);
        ASSERT_TRUE(app.start());
        engine::World& w = app.world();
        app.runHeadless(3);
        ASSERT_TRUE(engine::ui::tap(w, "Button_TapToContinue"));
        app.runHeadless(5);
        ExpectGermanDrawn(app, dir, "main-menu-" + shape);

        GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::Settings);
        app.runHeadless(30);
        ExpectGermanDrawn(app, dir, "settings-" + shape);

        auto* levels = LevelsManager::Instance(w);
        levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
        AppDataManager::Instance(w)->currentGameMode = LevelType::EASY;
        w.loadSceneNow("GamePlay");
        app.runHeadless(1200, [&] { return engine::ui::wouldReach(w, "Button_Throttle"); });
        ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle")) << "the HUD never showed";
        ExpectGermanDrawn(app, dir, "hud-" + shape);
    }
    if (const char* keep = std::getenv("TANKER_KEEP_SHOTS"))
        std::filesystem::copy(
            dir.path(), keep,
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}

// The binary started with a German locale draws Settings otherwise than with the C locale, and two
// runs in the C locale draw it alike, so the difference is the language's.
TEST(LanguageWindow, TheBinaryFollowsTheSystemsLocale) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    auto run = [&dir](const std::string& name, const std::string& locale) {
        const std::filesystem::path shot = dir.path() / (name + ".png");
        const std::string cmd =
            "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + locale + " ASAN_OPTIONS=detect_leaks=0 timeout 120 " +
            TANKER_BINARY + " --window 1280x720 --open-screen Settings --frames 20 --data-dir " +
            dir.file(name + "-data") + " --screenshot " + shot.string() + " > " + dir.file(name + ".log") + " 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << ": status " << status;
        return Shot(shot);
    };
    const Shot english = run("en", "C.UTF-8"), again = run("en-again", "C.UTF-8"), german = run("de", "de_DE.UTF-8");
    ASSERT_FALSE(english.rgb.empty() || again.rgb.empty() || german.rgb.empty()) << "no screenshot was written";
    const engine::ui::Rect all{{0, 0}, {static_cast<float>(english.w), static_cast<float>(english.h)}};
    EXPECT_LT(ChangedInside(english, again, {all}), 0.001);
    EXPECT_GT(ChangedInside(english, german, {all}), 0.004);
}
