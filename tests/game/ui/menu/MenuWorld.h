#pragma once
// The real menu scene for the menu screens' tests: a headless GameApp on a fresh store and a
// content folder where every level loads, started past the loader onto the main menu.

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace menutest {

// A headless game kept in `dir`: its store, and a content folder there where every level loads;
// for tests that start a GameApp of their own, and start it again on the same folder.
inline game::LaunchOptions HeadlessIn(const testsupport::TempDir& dir) {
    game::LaunchOptions o;
    o.headless = true;
    o.dataDir = dir.path();
    o.contentDir = testsupport::playableContent(dir.path());
    return o;
}

struct MenuWorld {
    testsupport::TempDir dir;
    std::filesystem::path content;
    std::unique_ptr<game::GameApp> app;

    // `prepare` may change the content copy or the store before the scene is built.
    explicit MenuWorld(bool developer = false,
                       const std::function<void(const std::filesystem::path& content)>& prepareContent = {},
                       const std::function<void(engine::PreferenceStore&)>& prepareStore = {}) {
        content = testsupport::playableContent(dir.path());
        if (prepareContent) prepareContent(content);
        game::LaunchOptions o;
        o.headless = true;
        o.contentDir = content;
        o.seed = 3;
        o.developer = developer;
        app = std::make_unique<game::GameApp>(o);
        if (prepareStore) prepareStore(prefs());
        app->start();
        frames(3);
        engine::ui::tap(world(), "Button_TapToContinue");
        frames(2);
    }
    engine::World& world() { return app->world(); }
    engine::PreferenceStore& prefs() { return game::Prefs(world()); }
    game::GUIManager& gui() { return *game::GUIManager::Instance(world()); }
    game::ZQScreenName screen() { return game::GUIManager::Instance(world())->currentScreenName(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    void open(game::ZQScreenName name) {
        gui().OpenScreenExplicitly(name);
        frames(1);
    }
    // Taps by name; false (and nothing tapped) when the control is not reachable now.
    bool tap(const std::string& name) {
        if (!engine::ui::wouldReach(world(), name)) return false;
        engine::ui::tap(world(), name);
        frames(2);
        return true;
    }
    bool shown(const std::string& name) { return engine::ui::findActiveControl(world(), name) != nullptr; }
    std::string text(const std::string& name);
    const std::vector<std::string>& opened() {
        return dynamic_cast<engine::RecordingUrlOpener&>(*world().service<engine::UrlOpener>()).opened();
    }
    int coins() { return game::AppDataManager::Instance(world())->COINS(); }
};

}  // namespace menutest
