#pragma once
// The route of one level, on the root of the level's content: it shows one step at a time (the
// step's route point, one direction arrow and an instruction), reveals the next step when the
// player completes one, and wins the level after the last. It also performs the two loading
// actions: fitting the level's loader to the truck and putting the load onto it.
//
// Arrival is detected elsewhere: the truck's contacts, its ray probe and the cut scene call in.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Singleton.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class LevelHandler : public engine::Component {
public:
    // The level's kind of loader and cargo.
    enum class Loaders : int { ConcreteTanker = 0, OilTanker = 1, VehicleTanker = 2 };
    enum class CONCRETE_OBJECTS : int { Bricks = 0, Pipe = 1, Roof = 2, Sand = 3 };
    enum class OIL_OBJECTS : int { Oil = 0 };
    enum class VEHICLE_OBJECTS : int { Cars = 0, PolicePradoCar = 1, VigoCar = 2 };

    static LevelHandler* Instance(const engine::World& world) { return instance_.get(world); }

    engine::Ref<engine::SceneObject> vehicleSpawner;
    std::vector<engine::Ref<engine::SceneObject>> points;
    std::vector<engine::Ref<engine::SceneObject>> pathArrowDirection;
    std::vector<engine::Ref<engine::SceneObject>> jointLoaderTrigger;
    engine::Ref<engine::SceneObject> pickPoint;
    bool canGoToNextPoint = true;
    int totalPathNumber = 0;
    std::vector<std::string> instructionText;
    engine::Ref<engine::SceneObject> loadedObject;
    Loaders currentLoader = Loaders::ConcreteTanker;
    CONCRETE_OBJECTS currentConcreteObject = CONCRETE_OBJECTS::Bricks;
    OIL_OBJECTS currentOilObject = OIL_OBJECTS::Oil;
    VEHICLE_OBJECTS currentVehicleObject = VEHICLE_OBJECTS::Cars;
    bool canCutSceneShow = false;
    engine::Ref<engine::SceneObject> cutSceneTimeLine;

    void GoToNextPath();
    void ArrowShow();
    void SetTanker();
    void LoadTanker();
    // A marker's action is done: the route point that holds it (its beam, pad and painted arrow)
    // goes away, so only the way still to go stands out. A marker of no route point (the fuel
    // station's pad) leaves everything as it is.
    void RetirePoint(const engine::SceneObject& marker);

    // What the player sees of the route: the step now shown (0-based) and its point.
    int shownStep() const { return currentPointIndex - 1; }
    engine::SceneObject* shownPoint() const;
    engine::SceneObject* shownArrow() const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void WriteInstruction(int index);

    int currentPointIndex = 0;
    int currentArrowPathIndex = 0;
    bool isNexPointCalled = false;
    glm::vec3 truckPosition{0.0f};

    static constexpr InstanceSlot<LevelHandler> instance_{};
};

const char* LoaderName(LevelHandler::Loaders loader);

}  // namespace game
