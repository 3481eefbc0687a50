#pragma once
// The player's truck reacting to what it drives into: trigger contacts with tagged marker volumes
// become route actions (loader point, pick-up point, finish) or fail the run (fail volumes), and a
// crash into a hurdle fails the run once. At creation it hands the chosen truck record's engine
// values to the truck's car controller.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweener.h"
#include "game/data/Singleton.h"
#include "game/gameplay/LoadingObjects.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

struct Vehicle;

class TruckController : public engine::Component {
public:
    static TruckController* Instance() { return instance_.get(); }

    std::vector<engine::Ref<engine::SceneObject>> truckLoader;  // by LevelHandler::Loaders
    Loading_Objects currentLoadingObject;
    engine::Ref<engine::SceneObject> fuelNull;  // the hose group used at a tank

    // Applies the record's speed and torque when it allows it; the template's stay otherwise.
    void SetVehicleEngineProperties();
    static void ApplyEngineValues(const Vehicle* record, engine::SceneObject& truck);

    bool hurdleCrashed() const { return isLevelFailed; }
    // Stops the finish slow-down (the win sequence sets the time scale itself).
    void KillFinishTween();

    void onCreate() override;
    void onDestroy() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onCollisionBegin(engine::SceneObject& other) override;

private:
    bool isLevelFailed = false;
    engine::Tween finishTween_;

    static inline InstanceSlot<TruckController> instance_;
};

// Fits the gameplay parts onto a truck built from a template: its controller with loader
// attachments, load models for every variant and the hose group, and the ray probe.
TruckController& EquipPlayerTruck(engine::SceneObject& truck);

}  // namespace game
