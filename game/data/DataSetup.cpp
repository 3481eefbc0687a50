/*
 * Puts the long-lived data managers and the avatar manager into a world and hands back the content
 * mistakes met on the way. Both entry points look for a live instance first and build and read
 * content just for what is missing. Objects are created and filled inside one world.instantiate
 * call, because the managers' onCreate must find its lists in place. A ContentLoader made per call
 * gathers errors while the lists load; they are copied out after the batch.
 */
#include "game/data/DataSetup.h"

#include "engine/core/Log.h"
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

// Says once what the game plays with, and loudly when a catalogue came out empty: a game without
// levels or trucks must never look like a working one.
void ReportCatalogues(const std::filesystem::path& dir, const LevelsManager& levels, const VehiclesManager& vehicles) {
    engine::log::info("Content", "catalogues of " + dir.string() + ": " + std::to_string(levels.easyLevels.count()) +
                                     " EASY, " + std::to_string(levels.hardLevels.count()) + " HARD and " +
                                     std::to_string(levels.freeLevels.count()) + " FREE levels, " +
                                     std::to_string(vehicles.vehicleList.count()) + " trucks");
    const std::pair<const char*, int> lists[] = {{"the EASY level list", levels.easyLevels.count()},
                                                 {"the HARD level list", levels.hardLevels.count()},
                                                 {"the FREE level list", levels.freeLevels.count()},
                                                 {"the truck list", vehicles.vehicleList.count()}};
    for (const auto& [what, count] : lists)
        if (count == 0)
            engine::log::error("Content", std::string(what) + " is empty: mend the content in " + dir.string());
}

}  // namespace

DataManagers CreateDataManagers(engine::World& world) {
    DataManagers made;
    made.app = AppDataManager::Instance(world);
    made.levels = LevelsManager::Instance(world);
    made.vehicles = VehiclesManager::Instance(world);
    // With the three managers alive this returns before a loader exists. The empty contentErrors
    // then means that nothing was read, not that the earlier read had no mistakes.
    if (made.app && made.levels && made.vehicles) return made;

    // A copy, used again for the report after the batch has run.
    const std::filesystem::path contentDir = Context(world).contentDir;
    ContentLoader loader(contentDir);
    // A world that registers no scenes (a test of the data alone) has nothing to check them by.
    loader.setSceneNames(world.sceneNames());
    // One batch, so every field is filled before the managers' onCreate reads it.
    world.instantiate([&](engine::World& w) {
        // Each manager is tested on its own, so a partial set is completed: with the other two
        // alive, only the app data is read.
        if (!made.app) {
            made.app = &addKeptManager<AppDataManager>(w, "AppDataManager");
            loader.loadAppData(*made.app);
        }
        if (!made.levels) {
            made.levels = &addKeptManager<LevelsManager>(w, "LevelsManager");
            // GetLevelIndex picks the list to search by the level's own type, so types and lists
            // must pair up here. An EASY record placed in hardLevels would get index -1 and its
            // progress would not be stored.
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
    // Reached whenever at least one manager was missing, so the counts can include lists that were
    // loaded by an earlier call.
    if (made.levels && made.vehicles) ReportCatalogues(contentDir, *made.levels, *made.vehicles);
    return made;
}

// With an avatar manager alive, its pointer comes back and contentErrors is left untouched.
AvatarManager* CreateAvatarManager(engine::World& world, std::vector<std::string>* contentErrors) {
    if (AvatarManager* alive = AvatarManager::Instance(world)) return alive;
    ContentLoader loader(Context(world).contentDir);
    AvatarManager* made = world.instantiate([&](engine::World& w) {
        // Unlike addKeptManager this does not call keepAcrossLoads: the object belongs to its
        // scene.
        AvatarManager& m = w.createObject("AvatarManager").addComponent<AvatarManager>();
        m.avatars = loader.loadAvatars();
        return &m;
    });
    // Appended, not assigned, so a caller can pass the contentErrors of CreateDataManagers and
    // collect both sets in one list.
    if (contentErrors) appendErrors(*contentErrors, loader.errors());
    if (made && made->avatars.empty())
        engine::log::error("Content",
                           "the avatar list is empty: mend the content in " + Context(world).contentDir.string());
    return made;
}

}  // namespace game
