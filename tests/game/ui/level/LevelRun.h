#pragma once
// A level of the real game, headless: the menu scene first (the adverts load), then the gameplay
// scene with a chosen level, driven through the frame loop in steps of 1/60 s.

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"
#include "engine/haptics/HeadlessHaptics.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace leveltest {

struct LevelRun {
    // The intro: one second of game time before "3", then three real seconds to "Go".
    static constexpr int kIntroFrames = 250;

    testsupport::TempDir dir;
    game::GameApp app;

    explicit LevelRun(game::LevelType mode = game::LevelType::EASY, int index = 0) : app(options(dir)) {
        app.start();
        frames(90);
        auto* levels = game::LevelsManager::Instance(world());
        game::AppDataManager::Instance(world())->currentGameMode = mode;
        levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
        world().loadScene("GamePlay");
        frames(2);
    }
    // Only the menu scene, its adverts loaded: the test starts the level as a player would.
    struct FromLevelSelect {};
    explicit LevelRun(FromLevelSelect) : app(options(dir)) {
        app.start();
        frames(90);
    }
    static game::LaunchOptions options(const testsupport::TempDir& d) {
        game::LaunchOptions o;
        o.headless = true;
        o.dataDir = d.path();
        o.seed = 11;
        return o;
    }
    engine::World& world() { return app.world(); }
    engine::PreferenceStore& prefs() { return game::Prefs(world()); }
    game::GameManager& run() { return *game::GameManager::Instance(app.world()); }
    game::AppDataManager& data() { return *game::AppDataManager::Instance(app.world()); }
    float timeScale() { return world().time().timeScale; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
    game::ZQScreenName screen() {
        auto* gui = game::GUIManager::Instance(app.world());
        return gui ? gui->currentScreenName() : game::ZQScreenName::None;
    }
    void open(game::ZQScreenName name) { game::GUIManager::Instance(app.world())->OpenScreenExplicitly(name); }
    // Taps a button by name and lets the tap arrive.
    void tap(const std::string& name) {
        ASSERT_TRUE(engine::ui::tap(world(), name)) << name;
        frames(2);
    }
    // Into the HUD with the drag hint learnt, so the pause button works.
    void toHud(bool hintLearnt = true) {
        if (hintLearnt) prefs().setInt("Drag", 0);
        frames(kIntroFrames);
        ASSERT_EQ(screen(), game::ZQScreenName::Hud);
    }
    engine::ads::AdMobSandbox& admob() { return *world().service<engine::ads::AdMobSandbox>(); }
    engine::ads::IronSourceSandbox& iron() { return *world().service<engine::ads::IronSourceSandbox>(); }
    bool advertOnScreen() { return admob().fullScreen().has_value() || iron().fullScreen().has_value(); }
    void closeAdverts() {
        admob().closeFullScreen();
        iron().closeFullScreen();
        frames(3);
    }
    int interstitialRequests() {
        return admob().requestCount(engine::ads::AdFormat::Interstitial) +
               iron().requestCount(engine::ads::AdFormat::Interstitial);
    }
    engine::SilentAudioBackend& audio() {
        return dynamic_cast<engine::SilentAudioBackend&>(engine::audioBackend(world()));
    }
    engine::HeadlessHaptics& haptics() {
        return dynamic_cast<engine::HeadlessHaptics&>(engine::hapticsBackend(world()));
    }
};

}  // namespace leveltest
