#pragma once
// The player's truck reacting to what it drives into: trigger contacts with tagged marker volumes
// become route actions (loader point, pick-up point, finish) or fail the run (fail volumes), and a
// crash into a hurdle fails the run once. At creation it hands the chosen truck record's engine
// values to the truck's car controller.
//
// What the truck carries weighs: a load taken at the pick-up point adds to the truck's mass, so a
// loaded tanker is slower to speed and longer to stop. Each load weighs a share of the truck's
// own mass (a bigger truck is given a bigger load of the same kind).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweener.h"
#include "game/data/Singleton.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/LoadingObjects.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

struct Vehicle;

class TruckController : public engine::Component {
public:
    static TruckController* Instance(const engine::World& world) { return instance_.get(world); }

    std::vector<engine::Ref<engine::SceneObject>> truckLoader;  // by LevelHandler::Loaders
    Loading_Objects currentLoadingObject;
    engine::Ref<engine::SceneObject> fuelNull;  // the hose group used at a tank

    // Applies the record's speed and torque when it allows it; the template's stay otherwise.
    void SetVehicleEngineProperties();
    static void ApplyEngineValues(const Vehicle* record, engine::SceneObject& truck);

    bool hurdleCrashed() const { return isLevelFailed; }

    // The share of the truck's own mass that a load of that kind and variant adds.
    static float LoadShare(LevelHandler::Loaders loader, int variant);
    // The same for the load of that level's route.
    static float LoadShare(const LevelHandler& level);
    static constexpr float kHeaviestLoadShare = 0.35f;
    // Puts a load of that share on the truck; a later load replaces it (the truck carries one).
    void CarryLoad(float share);
    float loadShare() const { return loadShare_; }
    float emptyMass() const { return emptyMass_; }
    // Stops the finish slow-down (the win sequence sets the time scale itself).
    void KillFinishTween();

    void onCreate() override;
    void onDestroy() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onCollisionBegin(engine::SceneObject& other) override;

private:
    bool isLevelFailed = false;
    engine::Tween finishTween_;
    float emptyMass_ = 0.0f;
    float loadShare_ = 0.0f;

    static constexpr InstanceSlot<TruckController> instance_{};
};

// Fits the gameplay parts onto a truck built from a template: its controller with loader
// attachments, load models for every variant and the hose group, and the ray probe.
TruckController& EquipPlayerTruck(engine::SceneObject& truck);

}  // namespace game
