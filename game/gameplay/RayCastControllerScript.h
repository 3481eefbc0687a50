#pragma once
// The parking gauge: the truck's probe looks straight down every frame; over a tagged marker and
// facing the marker's way (within 20 degrees) it fills the gauge by the marker's gain per frame;
// a full gauge performs the marker's action. Driving off onto anything else empties the gauge;
// turning away on the marker only holds it. The gauge also holds while the run is paused, failed
// or complete, so a truck left on a pad behind a screen neither wins nor pays.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"

#include <string>

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class RayCastControllerScript : public engine::Component {
public:
    static RayCastControllerScript* Instance(const engine::World& world) { return instance_.get(world); }

    // The gain per frame of a marker tag, 0 for a tag that is no marker.
    static float GainFor(const std::string& tag);
    // Additions of the gain, in 32-bit float as the gauge adds them, until it reaches 1.
    static int FramesToFill(float gain);

    float fillAmount() const { return fillbaramount; }

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void Act(engine::SceneObject& marker, engine::Collider* collider, const std::string& tag);
    float fillbaramount = 0.0f;

    static constexpr InstanceSlot<RayCastControllerScript> instance_{};
};

}  // namespace game
