#include "game/ui/framework/DesktopControls.h"

#include "engine/core/Input.h"
#include "engine/core/InputBindings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ZQScreen.h"

namespace game {
namespace {

// Presses the button as a tap would, when a tap would reach it now.
bool TapIfReachable(engine::World& world, const char* button) {
    if (!engine::ui::wouldReach(world, button)) return false;
    return engine::ui::tap(world, button);
}

bool FullScreenAdvertShown(engine::World& world) {
    const engine::ads::AdSandbox* kits[] = {world.service<engine::ads::AdMobSandbox>(),
                                            world.service<engine::ads::IronSourceSandbox>()};
    for (const engine::ads::AdSandbox* kit : kits)
        if (kit && kit->fullScreen()) return true;
    return false;
}

// The back button on the screen on view, by that screen's own rule.
void Back(engine::World& world) {
    GUIManager* gui = GUIManager::Instance(world);
    if (!gui) return;
    ZQScreen* screen = gui->currentScreenAs<ZQScreen>();
    const ZQScreen::BackKey rule = screen ? screen->backKey : ZQScreen::BackKey::Manager;
    switch (rule) {
        case ZQScreen::BackKey::Manager: gui->Back(); return;
        case ZQScreen::BackKey::Nothing: return;
        case ZQScreen::BackKey::Button:
            // The screen's own button, not one of the same name elsewhere; a tap that would not
            // reach it (covered, inert, switched off) presses nothing, and nothing else happens.
            if (engine::SceneObject* b = screen->object().findInDescendants(screen->backButton))
                if (engine::ui::wouldReach(world, *b)) engine::ui::tap(world, *b);
            return;
    }
}

}  // namespace

void DesktopControls::onUpdate() {
    engine::World& w = world();
    const engine::Input& in = w.input();
    using engine::Action;
    const engine::InputBindings& keys = engine::InputBindings::of(w);
    // A full-screen advert takes every press, as it takes every tap: nothing beneath it moves.
    if (FullScreenAdvertShown(w)) return;
    if (keys.pressed(in, Action::Back)) Back(w);
    if (keys.pressed(in, Action::Pause)) TapIfReachable(w, kPauseButton);
    if (keys.pressed(in, Action::Horn)) TapIfReachable(w, kHornButton);
}

void InstallDesktopControls(engine::World& world) {
    engine::ui::FocusNavigator::install(world);
    auto& keys = world.createObject("DesktopControls");
    keys.keepAcrossLoads();
    keys.addComponent<DesktopControls>();
}

}  // namespace game
