#include "game/data/DataSetup.h"

#include "engine/core/World.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/ContentLoader.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"

namespace game {

namespace {

template <class T>
T& addKeptManager(engine::World& world, const char* name) {
    engine::SceneObject& object = world.createObject(name);
    object.keepAcrossLoads();
    return object.addComponent<T>();
}

void appendErrors(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

DataManagers CreateDataManagers(engine::World& world) {
    DataManagers made;
    made.app = AppDataManager::Instance();
    made.levels = LevelsManager::Instance();
    made.vehicles = VehiclesManager::Instance();
    if (made.app && made.levels && made.vehicles) return made;

    ContentLoader loader(Context(world).contentDir);
    // One batch, so every field is filled before the managers' onCreate reads it.
    world.instantiate([&](engine::World& w) {
        if (!made.app) {
            made.app = &addKeptManager<AppDataManager>(w, "AppDataManager");
            loader.loadAppData(*made.app);
        }
        if (!made.levels) {
            made.levels = &addKeptManager<LevelsManager>(w, "LevelsManager");
            made.levels->easyLevels = loader.loadLevels(LevelType::EASY);
            made.levels->hardLevels = loader.loadLevels(LevelType::HARD);
            made.levels->freeLevels = loader.loadLevels(LevelType::FREE);
        }
        if (!made.vehicles) {
            made.vehicles = &addKeptManager<VehiclesManager>(w, "VehiclesManager");
            made.vehicles->vehicleList = loader.loadVehicles();
        }
    });
    appendErrors(made.contentErrors, loader.errors());
    return made;
}

AvatarManager* CreateAvatarManager(engine::World& world, std::vector<std::string>* contentErrors) {
    if (AvatarManager* alive = AvatarManager::Instance()) return alive;
    ContentLoader loader(Context(world).contentDir);
    AvatarManager* made = world.instantiate([&](engine::World& w) {
        AvatarManager& m = w.createObject("AvatarManager").addComponent<AvatarManager>();
        m.avatars = loader.loadAvatars();
        return &m;
    });
    if (contentErrors) appendErrors(*contentErrors, loader.errors());
    return made;
}

}  // namespace game
