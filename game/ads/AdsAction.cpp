/*
 * Wraps a callback so that its owner is checked at each call, not just at creation; an empty
 * action gives an empty result.
 */
#include "game/ads/AdsAction.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

AdsAction AdsActionFor(engine::Component& owner, std::function<void()> action) {
    if (!action) return {};
    return [ref = engine::Ref<engine::Component>(&owner), action = std::move(action)] {
        engine::Component* c = ref.get();
        if (c && !c->object().destroyed()) action();
    };
}

}  // namespace game
