#include "game/ui/framework/DesktopControls.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ui/framework/GUIManager.h"

namespace game {
namespace {

// Presses the button as a tap would, when a tap would reach it now.
bool TapIfReachable(engine::World& world, const char* button) {
    if (!engine::ui::wouldReach(world, button)) return false;
    return engine::ui::tap(world, button);
}

}  // namespace

void DesktopControls::onUpdate() {
    engine::World& w = world();
    const engine::Input& in = w.input();
    using engine::Key;
    if (in.keyPressed(Key::Escape) || in.keyPressed(Key::PadB)) {
        // In a level the HUD's pause is the way out; elsewhere back one screen, and on a scene's
        // first screen that quits, as the back button does.
        if (!TapIfReachable(w, kPauseButton))
            if (auto* gui = GUIManager::Instance()) gui->Back();
    }
    if (in.keyPressed(Key::PadStart)) TapIfReachable(w, kPauseButton);
    if (in.keyPressed(Key::H)) TapIfReachable(w, kHornButton);
}

void InstallDesktopControls(engine::World& world) {
    engine::ui::FocusNavigator::install(world);
    auto& keys = world.createObject("DesktopControls");
    keys.keepAcrossLoads();
    keys.addComponent<DesktopControls>();
}

}  // namespace game
