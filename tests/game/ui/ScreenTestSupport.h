#pragma once
// A small scene of recording screens under one screen manager, for the framework's tests.

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/framework/ZQScreen.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace screentest {

using Log = std::vector<std::string>;

// Records its phases, scene events and enable/disable as "<tag>:<what>". A delay of 0 completes a
// phase at once, a positive one after that many real seconds, a negative one never.
struct RecordingScreen : game::ZQScreen {
    Log* log = nullptr;
    std::string tag;
    float showDelay = 0.0f;
    float hideDelay = 0.0f;
    bool completeTwice = false;
    int clicks = 0;

    void record(const std::string& what) {
        if (log) log->push_back(tag + ":" + what);
    }
    void finish(const game::ScreenEvent& e, float delay) {
        if (delay < 0.0f) return;
        if (delay == 0.0f) {
            e();
            if (completeTwice) e();
        } else {
            CallCompleteEvent(e, delay);
        }
    }
    void PreShow(game::ScreenEvent e) override {
        record("PreShow");
        finish(e, showDelay);
    }
    void Show() override { record("Show"); }
    void PreHide(game::ScreenEvent e) override {
        record("PreHide");
        finish(e, hideDelay);
    }
    void Hide() override { record("Hide"); }
    void onEnable() override { record("enable"); }
    void onDisable() override { record("disable"); }
};

struct ScreenSpec {
    std::string tag;
    game::ZQScreenName name;
    bool fullScreen = true;
    bool firstScreen = false;
};

struct ScreenWorld {
    Log log;  // before the world: screens still record while the world goes
    engine::World world;
    std::map<std::string, RecordingScreen*> screens;
    game::GUIManager* manager = nullptr;
    engine::SceneObject* canvas = nullptr;

    // Builds the screens (each with a "Button_<tag>" in its container) and a manager as one scene.
    // `extra` may add screens of its own to the canvas before the manager is made.
    void build(const std::vector<ScreenSpec>& specs, bool withManager = true,
               const std::function<void(engine::SceneObject&)>& extra = {}) {
        world.instantiate([&](engine::World& w) {
            canvas = &engine::ui::makeCanvas(w, "ScreensCanvas");
            for (const ScreenSpec& s : specs) {
                auto& screen = game::MakeScreen<RecordingScreen>(*canvas, "Screen_" + s.tag, s.name,
                                                                 {s.fullScreen, s.firstScreen});
                screen.log = &log;
                screen.tag = s.tag;
                const std::vector<std::pair<engine::Event<>*, std::string>> events{{&screen.onPreShow, "onPreShow"},
                                                                                   {&screen.onShow, "onShow"},
                                                                                   {&screen.onPreHide, "onPreHide"},
                                                                                   {&screen.onHide, "onHide"}};
                for (const auto& [event, what] : events)
                    event->subscribe([&screen, name = what] { screen.record(name); });
                auto& button =
                    engine::ui::makeButton(*screen.container.get(), "Button_" + s.tag, s.tag, {0, 0}, {300, 120});
                button.onClick.subscribe([&screen] { ++screen.clicks; });
                screens[s.tag] = &screen;
            }
            if (extra) extra(*canvas);
            if (withManager) manager = &game::MakeScreenManager(w);
        });
    }
    RecordingScreen& operator[](const std::string& tag) { return *screens.at(tag); }
    void frame(float dt = 0.02f) { world.step(dt); }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // The first frame: the manager shows the first screen.
    void start() {
        frame();
        log.clear();
    }
};

}  // namespace screentest
