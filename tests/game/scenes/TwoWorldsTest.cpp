// Two worlds in one process keep to themselves: each finds only its own managers, its own scene
// transitioner history, its own pose clock and its own prepared sounds.

#include "engine/core/Animator.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
#include "game/services/GameSounds.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::AppDataManager;

struct BareWorld {
    engine::World world;
    BareWorld() { world.setService<engine::PreferenceStore>(std::make_shared<engine::MemoryStore>()); }
    // Its answer is not kept: a copy's object is gone when this returns.
    void addData() {
        world.instantiate([](engine::World& w) { w.createObject("AppDataManager").addComponent<AppDataManager>(); });
    }
};

game::LaunchOptions OptionsIn(const testsupport::TempDir& dir) {
    game::LaunchOptions o;
    o.dataDir = dir.path();
    o.headless = true;
    return o;
}

}  // namespace

TEST(TwoWorlds, EachRegistersAndFindsOnlyItsOwnManager) {
    BareWorld a, b;
    a.addData();
    b.addData();
    // Neither is taken for a copy of the other (a copy destroys its object at once): both live,
    // each its world's instance.
    ASSERT_EQ(a.world.findComponents<AppDataManager>(true).size(), 1u);
    ASSERT_EQ(b.world.findComponents<AppDataManager>(true).size(), 1u);
    AppDataManager* first = a.world.findComponent<AppDataManager>(true);
    AppDataManager* second = b.world.findComponent<AppDataManager>(true);
    EXPECT_EQ(AppDataManager::Instance(a.world), first);
    EXPECT_EQ(AppDataManager::Instance(b.world), second);

    // A copy in the same world still gives way to that world's first.
    a.addData();
    EXPECT_EQ(a.world.findComponents<AppDataManager>(true).size(), 1u);
    EXPECT_EQ(AppDataManager::Instance(a.world), first);

    // One world losing its manager leaves the other's in place.
    a.world.destroy(first->object());
    a.world.step(0.02f);
    EXPECT_EQ(AppDataManager::Instance(a.world), nullptr);
    EXPECT_EQ(AppDataManager::Instance(b.world), second);
    // A world that never had one finds none.
    engine::World empty;
    EXPECT_EQ(AppDataManager::Instance(empty), nullptr);
}

TEST(TwoWorlds, TwoGamesShowTheirOwnBalanceAndScreens) {
    testsupport::TempDir dirA, dirB;
    game::GameApp gameA(OptionsIn(dirA));
    game::GameApp gameB(OptionsIn(dirB));
    ASSERT_TRUE(gameA.start());
    ASSERT_TRUE(gameB.start());
    gameA.runHeadless(5);
    gameB.runHeadless(5);
    engine::World& a = gameA.world();
    engine::World& b = gameB.world();
    for (auto* w : {&a, &b}) {
        ASSERT_NE(AppDataManager::Instance(*w), nullptr);
        ASSERT_NE(game::LevelsManager::Instance(*w), nullptr);
        ASSERT_NE(game::ZQSoundManager::Instance(*w), nullptr);
        ASSERT_NE(game::GUIManager::Instance(*w), nullptr);
    }
    EXPECT_NE(AppDataManager::Instance(a), AppDataManager::Instance(b));
    EXPECT_NE(game::GUIManager::Instance(a), game::GUIManager::Instance(b));
    EXPECT_EQ(&AppDataManager::Instance(a)->world(), &a);
    EXPECT_EQ(&game::GUIManager::Instance(b)->world(), &b);

    // Coins written in one game reach that game's top bar only.
    const int balanceB = AppDataManager::Instance(b)->COINS();
    AppDataManager::Instance(a)->COINS(4321);
    gameA.runHeadless(90);
    gameB.runHeadless(90);
    ASSERT_NE(game::TopBar::Instance(a), nullptr);
    ASSERT_NE(game::TopBar::Instance(b), nullptr);
    EXPECT_EQ(game::TopBar::Instance(a)->text_coins->text, "4,321");
    EXPECT_EQ(game::TopBar::Instance(b)->text_coins->text, engine::withThousands(balanceB));
    EXPECT_EQ(AppDataManager::Instance(b)->COINS(), balanceB);
}

TEST(TwoWorlds, ASceneChangeThroughOneWorldsTransitionerLeavesTheOthersFirstSceneAsItWas) {
    engine::World a, b;
    for (engine::World* w : {&a, &b}) {
        w->registerScene("One", [](engine::World& world) { game::MakeSceneTransitioner(world); });
        w->registerScene("Two", [](engine::World& world) { game::MakeSceneTransitioner(world); });
        w->loadSceneNow("One");
    }
    ASSERT_NE(game::ZQSceneTransitioner::Instance(a), nullptr);
    game::ZQSceneTransitioner::Instance(a)->LoadScene("Two");
    EXPECT_FALSE(game::ZQSceneTransitioner::IsFirstTime(a));
    EXPECT_TRUE(game::ZQSceneTransitioner::IsFirstTime(b));
    b.loadSceneNow("Two");  // not through its transitioner
    ASSERT_NE(game::ZQSceneTransitioner::Instance(b), nullptr);
    EXPECT_FALSE(game::ZQSceneTransitioner::Instance(b)->overlayAnimator()->enabled())
        << "the other world's first change does not count for this one";
}

TEST(TwoWorlds, MovingAnObjectInOneWorldLeavesTheOthersPoseClockAlone) {
    engine::World a, b;
    engine::SceneObject& moved = a.createObject("Moved");
    b.createObject("Still");
    const auto clockB = b.poseClock();
    const auto clockA = a.poseClock();
    moved.transform().position.x = 3.0f;
    EXPECT_GT(a.poseClock(), clockA);
    EXPECT_EQ(b.poseClock(), clockB);
    EXPECT_LE(moved.poseStamp(), a.poseClock());
}

TEST(TwoWorlds, SoundsPreparedForOneWorldAreThatWorldsOwn) {
    testsupport::TempDir dir;
    engine::World a, b;
    game::GameSounds::Prepare(a, dir.path() / "sounds.cache");
    const game::GameSounds& soundsA = game::GameSounds::Shared(a);
    EXPECT_NE(&soundsA, &game::GameSounds::Shared()) << "made by the world's own preparation";
    EXPECT_EQ(&game::GameSounds::Shared(a), &soundsA);
    EXPECT_EQ(&game::GameSounds::Shared(b), &game::GameSounds::Shared()) << "a world that prepared none";
    ASSERT_TRUE(soundsA.music);
    EXPECT_EQ(soundsA.music->name, game::GameSounds::Shared().music->name);
}
