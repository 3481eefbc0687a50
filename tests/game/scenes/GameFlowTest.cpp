// End to end: the real scenes driven through the frame loop, buttons pressed by name as a finger
// would press them.

#include "engine/store/DataDir.h"
#include "engine/store/OpenStore.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/menu/Screen_LevelSelect.h"
#include "tests/game/scenes/Flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace game;
using flow::Flow;

// Thirty frames at 1/60 s give the start half a second to settle. Coins, controls and quality are
// read through the manager, the unlocks through the raw preference keys.
TEST(GameFlow, FirstLaunchStoresTheStartingUnlocksAndDefaults) {
    Flow f;
    f.frames(30);
    auto& prefs = Prefs(f.world());
    EXPECT_EQ(prefs.getInt("EASYLevel0Unlocked"), 1);
    EXPECT_EQ(prefs.getInt("HARDLevel0Unlocked"), 1);
    EXPECT_EQ(prefs.getInt("Vehicle0Unlocked"), 1);
    ASSERT_NE(AppDataManager::Instance(f.world()), nullptr);
    EXPECT_EQ(AppDataManager::Instance(f.world())->COINS(), 500);
    EXPECT_EQ(AppDataManager::Instance(f.world())->CURRENT_CONTROLS(), VehicleControlType::STEERING);
    EXPECT_EQ(AppDataManager::Instance(f.world())->GRAPHICS_QUALITY(), QualityType::MEDIUM);
    // The loader greets the run over the main menu.
    EXPECT_EQ(f.screen(), ZQScreenName::Loader);
    // Two entries are the main menu with the loader on top of it; a depth of 1 would mean that the
    // loader had replaced the menu.
    EXPECT_EQ(GUIManager::Instance(f.world())->stackDepth(), 2u);
    EXPECT_EQ(f.text("Text_Coins"), "500");
}

// The start's values (the first truck owned as its manager is made, the first levels unlocked on
// the first frame) reach the disk together when the first frame ends: a first launch cut short
// leaves all of them or none.
TEST(GameFlow, TheFirstLaunchIsOneCommitAtTheEndOfItsFirstFrame) {
    // The constructor calls app.start() but steps no frame, so everything up to frames(1) sees the
    // game before its first frame has ended.
    Flow f;
    // Lists the keys through a reader of its own on the store file, apart from the values the
    // running game holds in memory. If the file cannot be opened the set stays empty, which also
    // satisfies the check made before the first frame.
    auto onDisk = [&] {
        std::string why;
        auto reader = engine::openStoreForListing(f.dir.path() / "data" / engine::kPrefsFileName, why);
        std::set<std::string> keys;
        if (reader)
            for (const auto& entry : reader->entries()) keys.insert(entry.first);
        return keys;
    };
    const char* const startKeys[] = {"Vehicle0Unlocked", "EASYLevel0Unlocked", "HARDLevel0Unlocked"};
    const auto before = onDisk();
    for (const char* key : startKeys) EXPECT_EQ(before.count(key), 0u) << key;
    // The same key is missing on disk but readable through Prefs, which shows that the value is
    // pending and not merely late in being set.
    EXPECT_EQ(Prefs(f.world()).getInt("Vehicle0Unlocked"), 1);  // the game's already, held for the commit
    // A single frame is the point of the test: with two, a commit split over two frames would pass
    // as well.
    f.frames(1);
    const auto after = onDisk();
    for (const char* key : startKeys) EXPECT_EQ(after.count(key), 1u) << key;
    // The transaction opened for the start must be closed by now, or later writes would go on
    // being held back.
    EXPECT_FALSE(Prefs(f.world()).inTransaction());
}

// Follows one run through two wins and back to the menu. The checks build on each other: the
// second level can be played because the first win unlocked it, and the final list shows three
// levels because of both.
TEST(GameFlow, FromTheLoaderThroughTheMenusIntoTwoEasyLevelsAndHome) {
    Flow f;
    f.toMainMenu();
    EXPECT_FALSE(engine::ui::findActiveControl(f.world(), "Button_Back")) << "no back button on the main menu";
    f.chooseMode("Button_EasyMode");
    ASSERT_EQ(f.screen(), ZQScreenName::LevelSelect);
    EXPECT_EQ(f.text("Text_UnlockedLevel"), "( 1 / 12 )");
    f.tap("Button_PlayNextLevel");
    // Calls the driver directly because Flow::tap asserts that the button can be reached, and
    // under the cover it may not be. The result is ignored: refused or delivered, the tap must
    // change nothing.
    engine::ui::tap(f.world(), "Button_PlayNextLevel");  // a second tap under the cover starts no second load
    f.frames(2);
    f.waitForScene("GamePlay");
    // This pointer is kept across the scene loads below, which relies on the manager outliving
    // them. The component count at the end of the test guards that.
    auto* levels = LevelsManager::Instance(f.world());
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->currentSelectedLevel, nullptr);
    EXPECT_EQ(levels->currentSelectedLevel->type, LevelType::EASY);
    EXPECT_EQ(levels->GetLevelIndex(*levels->currentSelectedLevel), 0);
    // A level opens on its count-down screen; the driving HUD follows later, which is why other
    // tests call toHud() before they touch its buttons.
    EXPECT_EQ(f.screen(), ZQScreenName::HudStart);

    f.winLevel();
    // Keys count levels from 0, so winning level 0 unlocks level 1, which the player knows as
    // level 2.
    EXPECT_EQ(Prefs(f.world()).getInt("EASYLevel1Unlocked"), 1);
    EXPECT_GE(Prefs(f.world()).getInt("EASYLevel0StarsAchieved"), 1);
    EXPECT_EQ(AppDataManager::Instance(f.world())->LEVEL_SESSIONS(), 1);
    EXPECT_EQ(Prefs(f.world()).getInt("NextEASYLevel"), 1);

    // The win screen's next level is level 2 of the same mode.
    f.tap("Button_NextLevel");
    // The scene name is already \"GamePlay\" here, so the wait depends on waitForScene also
    // checking that no scene change is under way.
    f.waitForScene("GamePlay");
    EXPECT_EQ(levels->GetLevelIndex(*levels->currentSelectedLevel), 1);
    f.winLevel();
    EXPECT_EQ(Prefs(f.world()).getInt("EASYLevel2Unlocked"), 1);
    f.tap("Button_Home");
    f.waitForScene("MainMenu");
    EXPECT_EQ(f.screen(), ZQScreenName::Main) << "the loader greets only the first menu of a run";

    // What the menus show now is what is stored.
    f.chooseMode("Button_EasyMode");
    ASSERT_EQ(f.screen(), ZQScreenName::LevelSelect);
    // Level 0 is unlocked from the start and each of the two wins adds one: 1 + 2 = 3 of 12.
    EXPECT_EQ(f.text("Text_UnlockedLevel"), "( 3 / 12 )");
    // The buttons on the level list are named by index from 0, so \"0\" to \"2\" are the three
    // open levels and \"3\" is the first locked one.
    for (const char* level : {"0", "1", "2"}) EXPECT_TRUE(engine::ui::wouldReach(f.world(), level)) << level;
    EXPECT_FALSE(engine::ui::wouldReach(f.world(), "3")) << "level 4 is still locked";
    // 70 frames are about 1.17 s; read earlier, the label could still show a number on its way to
    // the real total.
    f.frames(70);  // the coin counter's count
    EXPECT_EQ(f.text("Text_Coins"), engine::withThousands(AppDataManager::Instance(f.world())->COINS()));
    // Exactly one of each app-wide manager survived the loads.
    EXPECT_EQ(f.world().findComponents<AppDataManager>(true).size(), 1u);
    EXPECT_EQ(f.world().findComponents<LevelsManager>(true).size(), 1u);
}

TEST(GameFlow, TheHardListIsPlayedFromTheModeSelect) {
    Flow f;
    f.toMainMenu();
    f.chooseMode("Button_HardMode");
    ASSERT_EQ(f.screen(), ZQScreenName::LevelSelect);
    auto* screen = GUIManager::Instance(f.world())->currentScreenAs<Screen_LevelSelect>();
    ASSERT_NE(screen, nullptr);
    // Compares addresses, so the screen must show the manager's own hard list; a copy with equal
    // contents would fail.
    EXPECT_EQ(screen->shownLevels(), &LevelsManager::Instance(f.world())->hardLevels);
    EXPECT_EQ(f.text("Text_UnlockedLevel"), "( 1 / 12 )");
    f.tap("0");  // the first hard level's own button
    f.waitForScene("GamePlay");
    Level* level = LevelsManager::Instance(f.world())->currentSelectedLevel;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->type, LevelType::HARD);
    f.winLevel();
    EXPECT_EQ(Prefs(f.world()).getInt("HARDLevel1Unlocked"), 1);
    // The two lists unlock separately: a win on the hard list must leave the second easy level
    // locked.
    EXPECT_EQ(Prefs(f.world()).getInt("EASYLevel1Unlocked"), 0);
    f.tap("Button_NextLevel");
    f.waitForScene("GamePlay");
    // The selection is a pointer into the manager's list, so comparing addresses checks both the
    // list and the position in it.
    EXPECT_EQ(LevelsManager::Instance(f.world())->currentSelectedLevel,
              &LevelsManager::Instance(f.world())->hardLevels[1]);
}

TEST(GameFlow, FreeModeStartsARandomLevelWithoutTheLevelSelect) {
    Flow f;
    f.toMainMenu();
    // The last tap inside chooseMode steps two frames, and these have to be enough, since no
    // waitForScene follows.
    f.chooseMode("Button_FreeMode");
    // No cover and no level select on the way: the level loads at the end of the tap's frame.
    EXPECT_EQ(f.world().sceneName(), "GamePlay");
    Level* level = LevelsManager::Instance(f.world())->currentSelectedLevel;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->type, LevelType::FREE);
    EXPECT_EQ(Prefs(f.world()).getInt("CURRENT_LEVELTYPE"), 0);
    EXPECT_EQ(Prefs(f.world()).getInt("CurrentMode"), 0);
}

TEST(GameFlow, ASecondTruckIsBoughtChosenAndDriven) {
    // The test needs far more than the 500 starting coins, so it runs with the developer option on
    // and uses the button that adds coins.
    Flow f(/*developer=*/true);
    f.toMainMenu();
    f.tap("Button_DummyAddCoins");
    // 500 starting coins plus 100000 from one tap.
    EXPECT_EQ(AppDataManager::Instance(f.world())->COINS(), 100500);
    f.tap("Button_Play");
    f.tap("Button_Right");
    EXPECT_EQ(f.text("Text_VehicleName"), "2. Milk Hauler");
    EXPECT_FALSE(engine::ui::findActiveControl(f.world(), "Button_Select")) << "not owned: buy first";
    f.tap("Button_BuyVehicle");
    // 100500 - 2500 leaves 98000, so the price was taken exactly once.
    EXPECT_EQ(AppDataManager::Instance(f.world())->COINS(), 100500 - 2500);
    EXPECT_EQ(Prefs(f.world()).getInt("Vehicle1Unlocked"), 1);
    // Buying and choosing are separate steps: the purchase stores the unlock, and this tap stores
    // the truck as the current one.
    f.tap("Button_Select");
    EXPECT_EQ(Prefs(f.world()).getInt("currentSelectedVehicle"), 1);
    f.tap("Button_Next");
    f.tap("Button_EasyMode");
    f.tap("Button_ModeSelect");
    f.tap("Button_PlayNextLevel");
    f.waitForScene("GamePlay");
    // The stored index 1 becomes the object name \"Truck1\". Checking that \"Truck0\" is absent as
    // well rules out a level that spawns both.
    EXPECT_NE(f.world().find("Truck1"), nullptr) << "the level drives the chosen truck";
    EXPECT_EQ(f.world().find("Truck0"), nullptr);
    // Home again, the garage opens on the truck chosen, with its own model on the showcase.
    f.toHud();
    Prefs(f.world()).setInt("Drag", 0);  // the player has steered once: the pause button pauses
    f.tap("Button_Pause");
    f.tap("Button_Home");
    f.waitForScene("MainMenu");
    f.tap("Button_Play");
    EXPECT_EQ(f.text("Text_VehicleName"), "2. Milk Hauler");
    EXPECT_TRUE(f.text("Text_Selected") == "SELECTED");
    // One showcase model is active and the other is not, so the garage swapped the models instead
    // of stacking them.
    EXPECT_NE(engine::ui::findActiveControl(f.world(), "GarageVehicle1"), nullptr);
    EXPECT_EQ(engine::ui::findActiveControl(f.world(), "GarageVehicle0"), nullptr);
}

// Walks the menu stack down and up. Screens opened from two places, such as the settings, must
// return to the one they were opened from.
TEST(GameFlow, BackLeavesEveryMenuScreenForTheOneBefore) {
    Flow f;
    f.toMainMenu();
    f.tap("Button_Play");
    f.tap("Button_Back");
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
    f.chooseMode("Button_EasyMode");
    ASSERT_EQ(f.screen(), ZQScreenName::LevelSelect);
    f.tap("Button_Back");
    EXPECT_EQ(f.screen(), ZQScreenName::ModeSelect);
    f.tap("Button_Back");
    EXPECT_EQ(f.screen(), ZQScreenName::Garage);
    EXPECT_FALSE(engine::ui::findActiveControl(f.world(), "Button_BottomSettings")) << "no bottom bar in the garage";
    f.tap("Button_Settings");
    EXPECT_EQ(f.screen(), ZQScreenName::Settings);
    f.tap("Button_Close");
    EXPECT_EQ(f.screen(), ZQScreenName::Garage);
    EXPECT_TRUE(engine::ui::wouldReach(f.world(), "Button_Back")) << "the garage keeps its back button";
    f.tap("Button_Back");
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
    EXPECT_TRUE(engine::ui::findActiveControl(f.world(), "Button_BottomSettings"));
    f.tap("Button_Avatar");
    EXPECT_EQ(f.screen(), ZQScreenName::Avatar);
    f.tap("Button_Close");
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
    f.tap("Button_BottomSettings");
    f.tap("Button_Close");
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
    EXPECT_FALSE(engine::ui::findActiveControl(f.world(), "Button_Back"));
    // None of the back taps above may count as a back on the first screen, which would ask the
    // game to quit.
    EXPECT_FALSE(f.world().quitRequested());
}

TEST(GameFlow, TheBackKeyOnTheFirstScreenQuitsCleanly) {
    Flow f;
    f.toMainMenu();
    // Calls the manager because the main menu has no back button to tap.
    GUIManager::Instance(f.world())->Back();  // what the back key does
    EXPECT_TRUE(f.world().quitRequested());
    EXPECT_EQ(f.app.runHeadless(100), 0) << "the loop stops at once";
}

TEST(GameFlow, ASecondTapUnderTheCoverKeepsTheChosenLevel) {
    Flow f;
    f.toMainMenu();
    f.chooseMode("Button_EasyMode");
    // Taps through the driver and steps two frames by hand, so the following taps arrive while the
    // cover is still up.
    ASSERT_TRUE(engine::ui::tap(f.world(), "0"));
    f.frames(2);
    auto* levels = LevelsManager::Instance(f.world());
    Level* chosen = levels->currentSelectedLevel;
    ASSERT_NE(chosen, nullptr);
    for (int i = 0; i < 5; ++i) {
        // A refused tap steps no frames, so it uses up no time under the cover; a delivered one
        // gets two frames to do its damage before the selection is compared.
        if (engine::ui::tap(f.world(), "Button_PlayNextLevel")) f.frames(2);
        EXPECT_EQ(levels->currentSelectedLevel, chosen);
    }
    f.waitForScene("GamePlay");
    EXPECT_EQ(levels->currentSelectedLevel, chosen);
}

TEST(GameFlow, PauseThenResumeReturnsToTheHud) {
    Flow f;
    f.toMainMenu();
    f.chooseMode("Button_FreeMode");
    f.waitForScene("GamePlay");
    // The wait matters because the level starts on its count-down, and the pause button is tapped
    // on the HUD.
    f.toHud();
    Prefs(f.world()).setInt("Drag", 0);  // the player has steered once: the pause button pauses
    f.tap("Button_Pause");
    EXPECT_EQ(f.screen(), ZQScreenName::Pause);
    f.tap("Button_Resume");
    EXPECT_EQ(f.screen(), ZQScreenName::Hud);
}
