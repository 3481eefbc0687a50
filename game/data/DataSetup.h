#pragma once
// Scene setup for the data managers: the scene builders call these to put the managers, filled
// from the content folder (Context(world).contentDir), into a world.
//
//   CreateDataManagers(world)   AppDataManager, LevelsManager and VehiclesManager, each on its
//                               own kept object named after the class. A manager that is already
//                               alive is not built again (and its content is not read again), so
//                               calling this from every scene's builder is cheap and safe.
//   CreateAvatarManager(world)  the scene's AvatarManager on an object "AvatarManager" of the
//                               scene; none is built while one is alive.
//
// Called inside a scene builder, the managers' onCreate runs when the builder's batch ends;
// called elsewhere, before the function returns. Content mistakes are logged and also handed
// back; the game carries on with what is valid (see ContentLoader).

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

class AppDataManager;
class AvatarManager;
class LevelsManager;
class VehiclesManager;

struct DataManagers {
    AppDataManager* app = nullptr;
    LevelsManager* levels = nullptr;
    VehiclesManager* vehicles = nullptr;
    std::vector<std::string> contentErrors;  // empty when every file read cleanly
};

DataManagers CreateDataManagers(engine::World& world);

AvatarManager* CreateAvatarManager(engine::World& world, std::vector<std::string>* contentErrors = nullptr);

}  // namespace game
