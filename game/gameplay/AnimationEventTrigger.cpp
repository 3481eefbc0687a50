/*
 * Maps animation event names to two actions, showing a grandchild object and ending the cut scene
 * through the world's GameManager; other names do nothing.
 */
#include "game/gameplay/AnimationEventTrigger.h"

#include "engine/core/SceneObject.h"
#include "game/gameplay/GameManager.h"

namespace game {

void AnimationEventTrigger::CallEnventTrigger() {
    if (currentAnimatedObject != AnimatedObject::OilPipe) return;
    // An object lacking either level of children is left unchanged.
    if (auto* first = object().child(0))
        if (auto* flow = first->child(0)) flow->setActive(true);
}

void AnimationEventTrigger::CutScene_EventTrigger() {
    if (auto* gm = GameManager::Instance(world())) {
        gm->CompleteMidLevel();
        gm->EndCutScene();
    }
}

void AnimationEventTrigger::onAnimationEvent(const std::string& name) {
    if (name == "CallEnventTrigger") CallEnventTrigger();
    if (name == "CutScene_EventTrigger") CutScene_EventTrigger();
}

}  // namespace game
