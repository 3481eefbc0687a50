/*
 * Reads a control's text and clears full-screen adverts for the flow tests; tap() calls
 * closeAdverts() before each press, because a covered button cannot be reached.
 */
#include "tests/game/scenes/Flow.h"

#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/ui/Text.h"

namespace flow {

std::string Flow::text(const std::string& object) {
    engine::SceneObject* o = engine::ui::findActiveControl(world(), object);
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    // A missing control yields a marker naming it, so a failed comparison shows which one was
    // absent.
    return t ? t->text : "<no text '" + object + "'>";
}

void Flow::closeAdverts() {
    for (engine::ads::AdSandbox* kit :
         {static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::AdMobSandbox>()),
          static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::IronSourceSandbox>())})
        if (kit && kit->fullScreen()) {
            kit->closeFullScreen();
            frames(2);
        }
}

}  // namespace flow
