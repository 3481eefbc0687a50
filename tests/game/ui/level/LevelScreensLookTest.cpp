// Pictures of the in-level screens in the real window, for a person to look at: set
// TANKER_SCREEN_SHOTS to a folder and run this test under a display (xvfb-run -a -s
// "-screen 0 1280x720x24"). Without the variable it is skipped.

#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/RayCastControllerScript.h"
#include "game/scenes/GameApp.h"
#include "game/services/ZQSoundManager.h"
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
    auto* levels = LevelsManager::Instance(app.world());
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
    auto open = [&app](ZQScreenName n) { GUIManager::Instance(app.world())->OpenScreenExplicitly(n); };

    app.runHeadless(70);
    shot("intro", 5);
    app.runHeadless(200);
    shot("hud", 30);
    {
        // Everything the run can put up on the HUD at once.
        GameManager& run = *GameManager::Instance(app.world());
        // The probe would hide the gauge at once: the truck stands on the road, not on a marker.
        if (auto* probe = run.vehicle->getComponentInChildren<RayCastControllerScript>(true)) probe->setEnabled(false);
        run.pickFillBar->object().setActive(true);
        run.pickFillBar->setFillAmount(0.6f);
        run.image_MobileScreen->object().transform().position = run.transform_MobileEnable->transform().position;
        run.text_instructionText->text = "Park on the marker to fit the loader";
        run.fuelPanel->setActive(true);
        run.fuelProgressBar->setFillAmount(0.45f);
        run.text_FuelProgress->text = "45.00%";
        run.VehicleControls(VehicleControlType::BUTTONS);
        shot("hud-panels", 8);
        run.fuelPanel->setActive(false);
        run.fuelTankPanel->setActive(true);
        run.pickFillBar->object().setActive(false);
        run.VehicleControls(VehicleControlType::TILT);
        shot("hud-tank", 8);
        run.fuelTankPanel->setActive(false);
        run.VehicleControls(VehicleControlType::STEERING);
    }
    Prefs(app.world()).setInt("Drag", 0);
    GameManager::Instance(app.world())->PauseGame();
    open(ZQScreenName::Pause);
    shot("pause", 20);
    GUIManager::Instance(app.world())->Back();
    open(ZQScreenName::Revive);
    shot("revive", 20);
    open(ZQScreenName::Lose);
    shot("lose", 20);
    GUIManager::Instance(app.world())->Back();
    GUIManager::Instance(app.world())->Back();
    open(ZQScreenName::Win);
    auto* win = GUIManager::Instance(app.world())->currentScreenObject()->getComponent<Screen_LevelWin>();
    ASSERT_NE(win, nullptr);
    Prefs(app.world()).setInt("LEVEL_SESSIONS", 5);
    win->Show(levels->currentSelectedLevel, 41.0f, 236, 3);
    shot("win", 150);
    GUIManager::Instance(app.world())->Back();
    GameManager::Instance(app.world())->isCutSceneLevelCompeleted = true;
    open(ZQScreenName::MidLevelWin);
    GUIManager::Instance(app.world())
        ->currentScreenObject()
        ->getComponent<Screen_LevelWin>()
        ->Show(levels->currentSelectedLevel, 80.0f, 1450, 2);
    shot("midlevelwin", 150);
    GUIManager::Instance(app.world())->Back();
    GameManager::Instance(app.world())->isCutSceneLevelCompeleted = false;
    open(ZQScreenName::AdLoading);
    shot("adloading", 30);
}

// The same for the menus' screens a player reads closely: the garage on a truck not owned (with
// the line a Buy without the coins brings up), the settings at zero volume and a refused level.
TEST(LevelScreensLook, SavesPicturesOfTheMenusFinerPoints) {
    const char* folder = std::getenv("TANKER_SCREEN_SHOTS");
    if (!folder) GTEST_SKIP() << "set TANKER_SCREEN_SHOTS to a folder to take the pictures";
    const std::filesystem::path out(folder);
    testsupport::TempDir dir;
    LaunchOptions o;
    o.headless = false;
    o.dataDir = dir.path();
    o.seed = 7;
    o.openScreen = "Garage";
    GameApp app(o);
    app.start();
    app.runHeadless(5);
    auto shot = [&](const std::string& name, long frames) {
        if (auto* k = app.world().service<engine::ads::AdMobSandbox>()) k->closeFullScreen();
        if (auto* k = app.world().service<engine::ads::IronSourceSandbox>()) k->closeFullScreen();
        ASSERT_GE(app.runWindow(frames, out / (name + ".png")), 0);
    };
    for (int i = 0; i < 4; ++i) {
        engine::ui::tap(app.world(), "Button_Right");
        app.runHeadless(2);
    }
    shot("garage-locked", 4);
    engine::ui::tap(app.world(), "Button_BuyVehicle");
    app.runHeadless(2);
    shot("garage-refused", 4);
    ZQSoundManager::Instance(app.world())->SOUND_VOLUME(0.0f);
    GUIManager::Instance(app.world())->OpenScreenExplicitly(ZQScreenName::Settings);
    app.runHeadless(3);
    shot("settings-zero", 4);
    GUIManager::Instance(app.world())->Back();
    AppDataManager::Instance(app.world())->currentGameMode = LevelType::HARD;
    Prefs(app.world()).setInt("CURRENT_LEVELTYPE", 2);
    GUIManager::Instance(app.world())->OpenScreenExplicitly(ZQScreenName::LevelSelect);
    app.runHeadless(3);
    engine::ui::tap(app.world(), "3");
    app.runHeadless(2);
    shot("levelselect-refused", 4);
}

// The loading cut scene as the player sees it: the oil poured from the fill pipe (EASY 5) and a
// load swung onto the truck by the crane (HARD 4).
TEST(LevelScreensLook, SavesPicturesOfTheCutScene) {
    const char* folder = std::getenv("TANKER_SCREEN_SHOTS");
    if (!folder) GTEST_SKIP() << "set TANKER_SCREEN_SHOTS to a folder to take the pictures";
    const std::filesystem::path out(folder);
    const struct {
        LevelType mode;
        int index;
        const char* name;
    } cases[] = {{LevelType::EASY, 4, "cutscene-oil"}, {LevelType::HARD, 3, "cutscene-crane"}};
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        LaunchOptions o;
        o.headless = false;
        o.dataDir = dir.path();
        o.seed = 7;
        GameApp app(o);
        app.start();
        app.runHeadless(5);
        auto* levels = LevelsManager::Instance(app.world());
        AppDataManager::Instance(app.world())->currentGameMode = c.mode;
        levels->currentSelectedLevel = &levels->ListOf(c.mode)[static_cast<std::size_t>(c.index)];
        app.world().loadScene("GamePlay");
        app.runHeadless(3);
        Autopilot& pilot = StartAutopilot(app.world(), 1);
        pilot.singleLevel = true;
        auto playing = [&app] {
            auto* h = LevelHandler::Instance(app.world());
            return h && h->cutSceneTimeLine && h->cutSceneTimeLine->activeInHierarchy();
        };
        for (int i = 0; i < 60 * 300 && !playing(); ++i) app.runHeadless(1);
        ASSERT_TRUE(playing()) << c.name;
        app.runHeadless(60 * 2);
        ASSERT_GE(app.runWindow(3, out / (std::string(c.name) + ".png")), 0);
    }
}
