// Pictures of the in-level screens in the real window, for a person to look at: set
// TANKER_SCREEN_SHOTS to a folder and run this test under a display (xvfb-run -a -s
// "-screen 0 1280x720x24"). Without the variable it is skipped.

#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/level/Screen_LevelWin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace game;

TEST(LevelScreensLook, SavesAPictureOfEachScreen) {
    const char* folder = std::getenv("TANKER_SCREEN_SHOTS");
    if (!folder) GTEST_SKIP() << "set TANKER_SCREEN_SHOTS to a folder to take the pictures";
    const std::filesystem::path out(folder);
    testsupport::TempDir dir;
    LaunchOptions o;
    o.headless = false;
    o.dataDir = dir.path();
    o.seed = 7;
    GameApp app(o);
    app.start();
    app.runHeadless(5);
    auto* levels = LevelsManager::Instance();
    ASSERT_NE(levels, nullptr);
    levels->currentSelectedLevel = &levels->easyLevels[0];
    app.world().loadScene("GamePlay");
    app.runHeadless(3);
    // Adverts the screens ask for are closed first, so the screen itself is in the picture.
    auto shot = [&](const char* name, long frames) {
        app.runHeadless(3);
        if (auto* k = app.world().service<engine::ads::AdMobSandbox>()) k->closeFullScreen();
        if (auto* k = app.world().service<engine::ads::IronSourceSandbox>()) k->closeFullScreen();
        ASSERT_GE(app.runWindow(frames, out / (std::string(name) + ".png")), 0);
    };
    auto open = [](ZQScreenName n) { GUIManager::Instance()->OpenScreenExplicitly(n); };

    app.runHeadless(70);
    shot("intro", 5);
    app.runHeadless(200);
    shot("hud", 30);
    Prefs(app.world()).setInt("Drag", 0);
    GameManager::Instance()->PauseGame();
    open(ZQScreenName::Pause);
    shot("pause", 20);
    GUIManager::Instance()->Back();
    open(ZQScreenName::Revive);
    shot("revive", 20);
    open(ZQScreenName::Lose);
    shot("lose", 20);
    GUIManager::Instance()->Back();
    GUIManager::Instance()->Back();
    open(ZQScreenName::Win);
    auto* win = GUIManager::Instance()->currentScreenObject()->getComponent<Screen_LevelWin>();
    ASSERT_NE(win, nullptr);
    Prefs(app.world()).setInt("LEVEL_SESSIONS", 5);
    win->Show(levels->currentSelectedLevel, 41.0f, 236, 3);
    shot("win", 150);
    GUIManager::Instance()->Back();
    open(ZQScreenName::AdLoading);
    shot("adloading", 30);
}
