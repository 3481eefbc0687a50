#pragma once
// Animated objects whose animations call back into the game, and the cut-scene trucks.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class AnimationEventTrigger : public engine::Component {
public:
    enum class AnimatedObject : int { OilPipe = 0 };
    AnimatedObject currentAnimatedObject = AnimatedObject::OilPipe;

    // Shows the first child of its first child (the oil pipe's flow).
    void CallEnventTrigger();
    // Ends the cut scene: the mid-level win, then back to the player's truck.
    void CutScene_EventTrigger();

    // Animation events of the same names reach the two calls above.
    void onAnimationEvent(const std::string& name) override;
};

// A cut-scene truck: the trailers it can show, one per LevelHandler::Loaders value.
class DummyTruckHandler : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> dummyTrailerList;
};

}  // namespace game
