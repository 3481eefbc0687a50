/*
 * Checks how the game's data managers are set up in a world: what CreateDataManagers and
 * CreateAvatarManager return, write to the store, log and report as errors. Each test starts from
 * a DataTestWorld with an empty in-memory store. Tests that need other content copy the project's
 * folder, change files in the copy and point the world at it through useContent, all before the
 * managers are created. They then compare the returned managers with the stored keys and the
 * captured log. Some results exist as soon as the managers do, while the first level unlocks need
 * one world step.
 */
#include "game/data/DataSetup.h"

#include "engine/core/Log.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "tests/game/data/DataTestWorld.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Installs a new GameContext in which only the content folder is set. It has to come before
// CreateDataManagers, because content is read while the managers are created.
void useContent(engine::World& world, const std::filesystem::path& dir) {
    auto ctx = std::make_shared<game::GameContext>();
    ctx->contentDir = dir;
    world.setService<game::GameContext>(ctx);
}

// A copy of the project's content folder that a test may spoil.
void copyProjectContent(const std::filesystem::path& to) {
    // Without the recursive option only the files at the top of the folder would be copied, and
    // content/levels would be missing.
    std::filesystem::copy(testsupport::sourceDir() / "content", to, std::filesystem::copy_options::recursive);
}

TEST(DataSetup, AFirstLaunchStoresTheFirstUnlocksAndAnswersTheDefaults) {
    datatest::DataTestWorld t;
    game::DataManagers made = game::CreateDataManagers(t.world);
    EXPECT_TRUE(made.contentErrors.empty()) << ::testing::PrintToString(made.contentErrors);
    ASSERT_EQ(game::AppDataManager::Instance(t.world), made.app);
    ASSERT_EQ(game::LevelsManager::Instance(t.world), made.levels);
    ASSERT_EQ(game::VehiclesManager::Instance(t.world), made.vehicles);
    // This key is checked before any step, so it can only come from creating the managers. The
    // level keys below are checked after one frame.
    EXPECT_EQ(t.store->getInt("Vehicle0Unlocked", 0), 1) << "on the trucks' creation";
    t.world.step(1.0f / 60.0f);
    EXPECT_EQ(t.store->getInt("EASYLevel0Unlocked", 0), 1) << "on the levels' first frame";
    EXPECT_EQ(t.store->getInt("HARDLevel0Unlocked", 0), 1);
    // The store began empty, so these three values are the defaults and not something saved
    // earlier.
    EXPECT_EQ(made.app->COINS(), 500);
    EXPECT_EQ(made.app->CURRENT_CONTROLS(), game::VehicleControlType::STEERING);
    EXPECT_EQ(made.app->GRAPHICS_QUALITY(), game::QualityType::MEDIUM);
    // Lower bounds let the level files grow without breaking the test. The truck count below is
    // exact, so adding a truck means changing it here.
    EXPECT_GE(made.levels->easyLevels.count(), 12);
    EXPECT_GE(made.levels->hardLevels.count(), 12);
    EXPECT_GE(made.levels->freeLevels.count(), 6);
    EXPECT_EQ(made.vehicles->vehicleList.count(), 6);
    // A manager without this mark would be lost at the next scene load, along with the choices it
    // holds.
    for (auto* o : {&made.app->object(), &made.levels->object(), &made.vehicles->object()})
        EXPECT_TRUE(o->keptAcrossLoads()) << o->name();
}

// The builder runs on each load, so three loads ask for the managers three times. The data
// managers must be made once and then found again, while the avatar manager is made anew for each
// scene.
TEST(DataSetup, EveryScenesBuilderMayAskAndTheFirstManagersStay) {
    datatest::DataTestWorld t;
    for (const char* name : {"MainMenu", "GamePlay"})
        t.world.registerScene(name, [](engine::World& w) {
            game::CreateDataManagers(w);
            game::CreateAvatarManager(w);
        });
    t.world.loadSceneNow("MainMenu");
    t.world.step(1.0f / 60.0f);
    game::AppDataManager* app = game::AppDataManager::Instance(t.world);
    game::LevelsManager* levels = game::LevelsManager::Instance(t.world);
    ASSERT_NE(app, nullptr);
    ASSERT_NE(levels, nullptr);
    // Puts state on both managers that a newly made one would not have, so a silent replacement or
    // reset shows up after the loads.
    levels->currentSelectedLevel = &levels->hardLevels[3];
    app->currentGameMode = game::LevelType::HARD;
    // A Ref turns false when its component is destroyed. A plain pointer would dangle after the
    // load and could not be tested.
    engine::Ref<game::AvatarManager> menuAvatars(game::AvatarManager::Instance(t.world));
    ASSERT_TRUE(menuAvatars);

    // Starts after the first load, so the messages from the one expected reading of the catalogues
    // stay out of the log checked at the end.
    engine::log::Capture log;
    t.world.loadSceneNow("GamePlay");
    t.world.step(1.0f / 60.0f);
    t.world.loadSceneNow("MainMenu");
    t.world.step(1.0f / 60.0f);

    EXPECT_EQ(game::AppDataManager::Instance(t.world), app);
    EXPECT_EQ(game::LevelsManager::Instance(t.world), levels);
    EXPECT_EQ(t.world.findComponents<game::AppDataManager>(true).size(), 1u);
    EXPECT_EQ(t.world.findComponents<game::LevelsManager>(true).size(), 1u);
    EXPECT_EQ(t.world.findComponents<game::VehiclesManager>(true).size(), 1u);
    EXPECT_EQ(levels->currentSelectedLevel, &levels->hardLevels[3]);
    EXPECT_EQ(app->currentGameMode, game::LevelType::HARD);
    // The avatar manager is the scene's own.
    EXPECT_FALSE(menuAvatars);
    ASSERT_NE(game::AvatarManager::Instance(t.world), nullptr);
    EXPECT_EQ(t.world.findComponents<game::AvatarManager>(true).size(), 1u);
    EXPECT_GE(game::AvatarManager::Instance(t.world)->avatars.size(), 12u);
    EXPECT_FALSE(log.contains("Content")) << "the catalogues are read once, not per scene";
}

TEST(DataSetup, ABadFileIsReportedAndTheGameCarriesOnWithTheRest) {
    datatest::DataTestWorld t;
    testsupport::TempDir temp;
    const auto content = temp.path() / "content";
    copyProjectContent(content);
    // Opening the stream empties the existing file, and the temporary closes at the end of the
    // statement, so the text is on disk before the managers read it. The three files fail in
    // different ways: missing fields, no file, and text that is not JSON.
    std::ofstream(content / "vehicles.json") << R"({"vehicles": [ {"vehiclePrefab": "Truck0"} ]})";
    std::filesystem::remove(content / "levels" / "hard.json");
    std::ofstream(content / "avatars.json") << "not json";
    useContent(t.world, content);

    engine::log::Capture log;
    game::DataManagers made = game::CreateDataManagers(t.world);
    std::vector<std::string> avatarErrors;
    game::AvatarManager* avatars = game::CreateAvatarManager(t.world, &avatarErrors);
    t.world.step(1.0f / 60.0f);

    // An assertion and not an expectation, because front() on an empty vector is undefined.
    ASSERT_FALSE(made.contentErrors.empty());
    EXPECT_EQ(made.contentErrors.front(), "content/levels/hard.json: cannot be read (no such file)");
    // Errors keep the order of reading, levels before vehicles. The one truck entry lacks several
    // fields and each is reported by its path, so vehicleName appears as well.
    EXPECT_EQ(made.contentErrors[1], "content/vehicles.json: vehicles[0].vehicleCategoryName: missing");
    EXPECT_TRUE(log.contains("content/vehicles.json: vehicles[0].vehicleName: missing"));
    ASSERT_EQ(avatarErrors.size(), 1u);
    // Only the start of the message is compared, since the rest is detail about where parsing
    // failed.
    EXPECT_NE(avatarErrors[0].find("content/avatars.json: not valid JSON"), std::string::npos);

    // What was valid is there; what was not comes up empty, and nothing breaks.
    EXPECT_GE(made.levels->easyLevels.count(), 12);
    EXPECT_TRUE(made.levels->hardLevels.empty());
    EXPECT_TRUE(made.vehicles->vehicleList.empty());
    EXPECT_EQ(made.vehicles->GetCurrentSelectedVehicle(), nullptr);
    EXPECT_EQ(made.levels->GetNextLevel(game::LevelType::HARD), nullptr);
    EXPECT_EQ(t.store->getInt("EASYLevel0Unlocked", 0), 1);
    // With no hard levels there is no level 0 to unlock, so the first frame writes the EASY key
    // and leaves the HARD one absent.
    EXPECT_FALSE(t.store->hasKey("HARDLevel0Unlocked"));
    ASSERT_NE(avatars, nullptr);
    EXPECT_TRUE(avatars->avatars.empty());
    EXPECT_FALSE(avatars->DoesUserOwnAvatar(0));
    // An empty catalogue is never silent.
    for (const char* line :
         {"the HARD level list is empty", "the truck list is empty", "the avatar list is empty", "catalogues of "})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("the EASY level list is empty"));
}

TEST(DataSetup, SceneNamesOfTheAppDataFileMustBeRegisteredInTheWorld) {
    datatest::DataTestWorld t;
    testsupport::TempDir temp;
    const auto content = temp.path() / "content";
    copyProjectContent(content);
    std::ofstream(content / "app-data.json") << R"({"SCENE_MAIN": "MainMenu", "SCENE_GAMEPLAY": "Level"})";
    useContent(t.world, content);
    // The scenes must be registered before the managers are created, as the names in the file are
    // checked against the world at that moment.
    for (const char* name : {"MainMenu", "GamePlay"}) t.world.registerScene(name, [](engine::World&) {});
    game::DataManagers made = game::CreateDataManagers(t.world);
    ASSERT_EQ(made.contentErrors.size(), 1u);
    // The known scenes are listed in alphabetical order, not in the order they were registered.
    EXPECT_EQ(
        made.contentErrors[0],
        "content/app-data.json: SCENE_GAMEPLAY: \"Level\" is not a scene of the game (known: \"GamePlay\", \"MainMenu\")");
    EXPECT_EQ(made.app->SCENE_GAMEPLAY, "GamePlay") << "refused: the registered default stays";
    EXPECT_EQ(made.app->SCENE_MAIN, "MainMenu");
}

TEST(DataSetup, TuningValuesComeFromTheAppDataFile) {
    datatest::DataTestWorld t;
    testsupport::TempDir temp;
    const auto content = temp.path() / "content";
    copyProjectContent(content);
    // Only two values are given. Fields the file leaves out raise no error and keep their
    // defaults, as reviveCurrencyCost does with 2000.
    std::ofstream(content / "app-data.json") << R"({"freeCurrencyReward": 300, "vehicleSize": 1.1})";
    useContent(t.world, content);
    game::DataManagers made = game::CreateDataManagers(t.world);
    EXPECT_TRUE(made.contentErrors.empty());
    EXPECT_EQ(made.app->freeCurrencyReward, 300);
    EXPECT_FLOAT_EQ(made.app->vehicleSize, 1.1f);
    EXPECT_EQ(made.app->reviveCurrencyCost, 2000);
}

}  // namespace
