#pragma once
// Helpers for scene builders: the screen framework of a scene (canvases, screen manager, bars,
// transitioner) and screens with their content object, in a few calls.
//
//   world.registerScene("MainMenu", [](engine::World& w) {
//       game::ScreenFramework ui = game::MakeScreenFramework(w);
//       auto& main = game::MakeScreen<game::Screen_Main>(*ui.screens, "Screen_Main", game::ZQScreenName::Main,
//                                                        {.firstScreen = true});
//       ...
//   });
//
// Build inside a scene builder (or world.instantiate): the screen manager finds the screens when it
// is created, which in a scene is after every object of the scene exists.

#include "engine/core/SceneObject.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ui/framework/ZQScreenName.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {
class World;
}

namespace game {

class BottomBar;
class GUIManager;
class SaveNotice;
class TopBar;
class ZQSceneTransitioner;

struct ScreenOptions {
    bool fullScreen = true;
    bool firstScreen = false;
};

// Draw order: the bars' canvas (0), the screens' canvas above it (1), so pop-ups cover the bars;
// the transition cover above everything (100).
constexpr int kBarsCanvasOrder = 0;
constexpr int kScreensCanvasOrder = 1;
constexpr int kTransitionCanvasOrder = 100;

struct ScreenFramework {
    engine::SceneObject* screens = nullptr;  // the canvas to put screens on
    engine::SceneObject* bars = nullptr;
    GUIManager* manager = nullptr;
    TopBar* topBar = nullptr;
    BottomBar* bottomBar = nullptr;
    ZQSceneTransitioner* transitioner = nullptr;
    SaveNotice* saveNotice = nullptr;
};

// Canvases "BarsCanvas" and "ScreensCanvas", the "GUIManager" object, the top and bottom bars,
// the transition overlay and the notice shown while progress cannot be saved.
ScreenFramework MakeScreenFramework(engine::World& world);

GUIManager& MakeScreenManager(engine::World& world);
// An overlay object "SceneTransition" on its own canvas: a full-screen "Cover" image, and an
// animator whose default state "Reveal" fades the cover out over 0.5 s (taps go through) and whose
// "start" trigger plays "Cover", fading it in over the transition's second while taking every tap.
ZQSceneTransitioner& MakeSceneTransitioner(engine::World& world);
// The top bar: "Text_Title", "Button_Back", "Button_Avatar", "Text_Coins", "Button_AddFreeCoins"
// (with "Text_FreeCoins") and "Button_Settings", wired to the bar.
TopBar& MakeTopBar(engine::SceneObject& canvas);
// The bottom bar: "Button_BottomSettings" and "Button_MoreGame", wired to the bar.
BottomBar& MakeBottomBar(engine::SceneObject& canvas);

// A screen object filling the canvas, with a "Container" child as its content, and the screen
// component T on it (constructed from args).
template <class T, class... Args>
T& MakeScreen(engine::SceneObject& canvas, std::string objectName, ZQScreenName name, ScreenOptions options = {},
              Args&&... args) {
    engine::SceneObject& o = engine::ui::makePanel(canvas, std::move(objectName)).object();
    engine::SceneObject& content = engine::ui::makePanel(o, "Container").object();
    T& screen = o.addComponent<T>(std::forward<Args>(args)...);
    screen.screenName = name;
    screen.fullScreen = options.fullScreen;
    screen.firstScreen = options.firstScreen;
    screen.container = &content;
    return screen;
}

// What a button named so shows: "Button_PlayNextLevel" -> "Play Next Level".
std::string ButtonLabel(const std::string& objectName);

// The button of that name below a screen (or any object), including switched-off ones.
engine::ui::Button* FindButton(engine::SceneObject& root, const std::string& name);

}  // namespace game
