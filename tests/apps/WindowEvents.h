#pragma once
// What the system would send a windowed game, pushed through SDL's own queue: fingers, keys and a
// gamepad's buttons. Used by the tests that drive the real window.

#include "engine/core/World.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <memory>

namespace windowtest {

// The real desktop game on the playable content, in the first EASY level with its HUD up (the
// intro played headless), ready for runWindow.
inline std::unique_ptr<game::GameApp> StartFirstLevel(const testsupport::TempDir& dir) {
    game::LaunchOptions o;
    o.headless = false;
    o.contentDir = testsupport::playableContent(dir.path());
    o.dataDir = dir.path() / "data";
    auto app = std::make_unique<game::GameApp>(o);
    app->start();
    engine::World& w = app->world();
    auto* levels = game::LevelsManager::Instance(w);
    levels->currentSelectedLevel = &levels->ListOf(game::LevelType::EASY)[0];
    game::AppDataManager::Instance(w)->currentGameMode = game::LevelType::EASY;
    w.loadSceneNow("GamePlay");
    app->runHeadless(1200, [&] { return engine::ui::wouldReach(w, "Button_Throttle"); });
    return app;
}

// A finger at window pixels `at` (SDL takes fingers in fractions of the window).
inline void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 at) {
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / static_cast<float>(w);
    e.tfinger.y = at.y / static_cast<float>(h);
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);
}

inline void KeyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

inline void PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Where a shown control sits in window pixels, or (-1, -1).
inline glm::vec2 CentreOf(engine::World& w, const char* control) {
    engine::SceneObject* o = engine::ui::findActiveControl(w, control);
    return o ? engine::ui::screenRectOf(*o).centre() : glm::vec2(-1.0f);
}

}  // namespace windowtest
