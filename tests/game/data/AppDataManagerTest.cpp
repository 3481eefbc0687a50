/*
 * Exercises the coin, session, control and quality settings that one app-wide manager keeps in a
 * preference store, and the rule that a world holds a single such manager. The fixture cases share
 * a pattern: write through the manager and read the key from t.store, or write the key and ask the
 * manager. Coin writes get the closest look: the order of storing and announcing, the limits of
 * AddCoins, a store that refuses, and a top bar that is absent, dying or counting. The singleton
 * cases build worlds of their own and add second copies directly, through scene loads and after a
 * destroy.
 */
#include "game/data/AppDataManager.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/TopBar.h"
#include "tests/game/data/DataTestWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using game::AppDataManager;
using game::QualityType;
using game::VehicleControlType;

namespace {

struct AppDataTest : ::testing::Test {
    datatest::DataTestWorld t;
    // Members are built in declaration order, so the world `t` has to stand above this line. The
    // pointer is borrowed: the component belongs to an object of that world.
    AppDataManager* app = t.add<AppDataManager>("AppDataManager");
};

TEST_F(AppDataTest, FreshStoreAnswersTheDefaults) {
    // Later cases build on this starting balance without storing it first, for instance 500 + 250
    // = 750 in AddCoinsNotifiesLikeTheSetter.
    EXPECT_EQ(app->COINS(), 500);
    EXPECT_EQ(app->LEVEL_SESSIONS(), 0);
    EXPECT_EQ(app->CURRENT_CONTROLS(), VehicleControlType::STEERING);
    EXPECT_EQ(app->GRAPHICS_QUALITY(), QualityType::MEDIUM);
    EXPECT_TRUE(t.store->entries().empty()) << "reading must not store anything";
}

// These are plain members of the object, not stored keys, so a new manager starts from them again.
// The app-data.json tests count on the same numbers when a bad field has to keep its default.
TEST_F(AppDataTest, FreshObjectCarriesTheTuningDefaults) {
    EXPECT_EQ(app->freeCurrencyReward, 1000);
    EXPECT_EQ(app->reviveCurrencyCost, 2000);
    EXPECT_EQ(app->currentGameMode, game::LevelType::FREE);
    EXPECT_EQ(app->SCENE_MAIN, "MainMenu");
    EXPECT_EQ(app->SCENE_GAMEPLAY, "GamePlay");
    EXPECT_FLOAT_EQ(app->vehicleSize, 1.3f);
    EXPECT_FLOAT_EQ(app->cameraHight, 6.0f);
    EXPECT_FLOAT_EQ(app->cameraDistnce, 9.0f);
    EXPECT_FLOAT_EQ(app->cameraLoaderHight, 0.4f);
    EXPECT_FLOAT_EQ(app->cameraLoaderDistance, 1.8f);
}

TEST_F(AppDataTest, EveryPropertyReadsAndWritesItsKeyWithoutCaching) {
    struct Case {
        const char* key;
        std::function<void(int)> write;
        std::function<int()> read;
    };
    // The two enum properties are cast to and from int so that one loop can drive every row.
    const Case cases[] = {
        {"COINS", [&](int v) { app->COINS(v); }, [&] { return app->COINS(); }},
        {"LEVEL_SESSIONS", [&](int v) { app->LEVEL_SESSIONS(v); }, [&] { return app->LEVEL_SESSIONS(); }},
        {"CURRENT_CONTROLS", [&](int v) { app->CURRENT_CONTROLS(static_cast<VehicleControlType>(v)); },
         [&] { return static_cast<int>(app->CURRENT_CONTROLS()); }},
        {"GRAPHICS_QUALITY", [&](int v) { app->GRAPHICS_QUALITY(static_cast<QualityType>(v)); },
         [&] { return static_cast<int>(app->GRAPHICS_QUALITY()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.write(3);
        // The fallback -1 tells a missing key from a stored 3. The value written next, 1, differs
        // from 3, so a getter that remembered its last write would answer 3 and fail.
        EXPECT_EQ(t.store->getInt(c.key, -1), 3);
        t.store->setInt(c.key, 1);  // written behind the manager's back: seen at once
        EXPECT_EQ(c.read(), 1);
    }
}

TEST_F(AppDataTest, AStoredSchemeOutsideTheEnumerationIsAnsweredAsStored) {
    // The getter hands back whatever number is stored, without clamping it to a known scheme. A
    // caller that needs a real scheme has to ask IsKnownControlType, as 7 shows.
    t.store->setInt("CURRENT_CONTROLS", 7);
    EXPECT_EQ(static_cast<int>(app->CURRENT_CONTROLS()), 7);
    EXPECT_FALSE(game::IsKnownControlType(app->CURRENT_CONTROLS()));
    EXPECT_EQ(game::EngineQualityLevel(QualityType::LOW), 1);
    EXPECT_EQ(game::EngineQualityLevel(QualityType::MEDIUM), 3);
    EXPECT_EQ(game::EngineQualityLevel(QualityType::HIGH), 5);
    // Zero is none of the three named qualities, since those map to 1, 3 and 5, yet it still gets
    // an answer: level 0.
    EXPECT_EQ(game::EngineQualityLevel(static_cast<QualityType>(0)), 0);
}

TEST_F(AppDataTest, CoinWriteIsStoredBeforeAnyoneHearsOfItAndCarriesThePreviousBalance) {
    std::vector<std::pair<int, int>> heard;
    // The listener runs inside the setter call, so its check pins the order: store first, announce
    // second. A listener that reads the balance again therefore agrees with the `now` it was
    // given.
    app->coinsChanged.subscribe([&](int previous, int now) {
        EXPECT_EQ(t.store->getInt("COINS", -1), now) << "the store already holds the new balance";
        heard.emplace_back(previous, now);
    });
    app->COINS(1200);
    app->COINS(-3);  // the setter does no range check
    // Nothing was stored before the first write, so its previous balance is the default 500. The
    // second pair starts at 1200, which shows that the previous value is taken afresh for each
    // write.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{500, 1200}, {1200, -3}}));
}

// The top bar is told only while one is alive: with none, mid-destruction, or alive.
TEST_F(AppDataTest, CoinWriteIsSafeWhateverStateTheTopBarIsIn) {
    app->COINS(10);  // no top bar at all
    EXPECT_EQ(app->COINS(), 10);

    game::TopBar* bar = t.add<game::TopBar>("TopBar");
    // Without this check a bar that failed to register would turn the next write into the no-bar
    // case again, and the test would pass without covering a live bar.
    ASSERT_EQ(game::TopBar::Instance(t.world), bar);
    app->COINS(20);
    EXPECT_EQ(app->COINS(), 20);

    // A bar destroyed during a frame is gone for the rest of it, though not yet freed.
    struct WriteAfterTheBarGoes : engine::Component {
        AppDataManager* app = nullptr;
        // Starts as true so that an onUpdate that never ran fails the expectation after the step.
        bool sawBar = true;
        void onUpdate() override {
            // Destroying during an update only marks the object, but Instance stops answering it
            // at once. The coin write below thus happens while the bar is marked and its memory
            // still exists.
            if (auto* b = game::TopBar::Instance(world())) world().destroy(b->object());
            sawBar = game::TopBar::Instance(world()) != nullptr;
            app->COINS(30);
        }
    };
    auto* writer = t.add<WriteAfterTheBarGoes>("Writer", [&](WriteAfterTheBarGoes& w) { w.app = app; });
    t.world.step(0.02f);
    EXPECT_FALSE(writer->sawBar);
    EXPECT_EQ(game::TopBar::Instance(t.world), nullptr);
    EXPECT_EQ(app->COINS(), 30);
}

TEST_F(AppDataTest, ALiveTopBarCountsFromTheBalanceBeforeTheWriteToTheNewOne) {
    auto* bar = t.add<game::TopBar>("TopBar", [&](game::TopBar& b) {
        // The label is created as a child of the bar and wired in the setup callback, so it is in
        // place before the first step, when the bar fills it from the stored balance.
        b.text_coins.reset(&b.world().createObject("Text_Coins", &b.object()).addComponent<engine::ui::Text>());
    });
    t.world.step(0.0f);  // the bar starts on the stored balance
    engine::ui::Text* coins = bar->text_coins.get();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->text, "500");

    app->COINS(1200);
    t.world.step(0.0f);
    EXPECT_EQ(coins->text, "500") << "the count starts at the previous balance";
    // Half the duration must show some number between the ends, so it is compared against both.
    // The next step adds a full duration, 1.5 in total, which overshoots the end and must settle
    // on exactly 1,200.
    t.world.step(game::TopBar::kCoinCountSeconds / 2);
    EXPECT_NE(coins->text, "500");
    EXPECT_NE(coins->text, "1,200");
    t.world.step(game::TopBar::kCoinCountSeconds);
    EXPECT_EQ(coins->text, "1,200");
}

TEST_F(AppDataTest, AddCoinsStopsAtTheIntegerLimitsInsteadOfWrapping) {
    struct Case {
        int start;
        std::int64_t delta;
        int expected;
    };
    // The delta is 64 bits wide while the balance is an int. INT_MAX - 10 plus 100 would land 90
    // above the top and answers INT_MAX; INT_MIN + 5 minus 100 would land 95 below the bottom and
    // answers INT_MIN. The last row shows that a balance at the limit can still go down.
    const Case cases[] = {
        {500, 100, 600},
        {500, -500, 0},
        {100, -250, -150},  // no range check: callers check affordability
        {INT_MAX - 10, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 100000, INT_MAX},
        {INT_MIN + 5, -100, INT_MIN},
        {0, INT64_MAX, INT_MAX},
        {0, INT64_MIN, INT_MIN},
        {INT_MAX, -1, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        // Each start is put straight into the store, replacing the balance left by the row before.
        t.store->setInt("COINS", c.start);
        // The result says whether the balance was stored, not whether the whole delta was applied:
        // INT_MAX plus 100000 changes nothing and still answers true.
        EXPECT_TRUE(app->AddCoins(c.delta));
        EXPECT_EQ(app->COINS(), c.expected);
    }
}

TEST_F(AppDataTest, AddCoinsNotifiesLikeTheSetter) {
    // Zero differs from the expected 500, so a missing notification cannot pass.
    int previousHeard = 0;
    app->coinsChanged.subscribe([&](int previous, int) { previousHeard = previous; });
    app->AddCoins(250);
    EXPECT_EQ(previousHeard, 500);
    EXPECT_EQ(app->COINS(), 750);
}

// A store that refuses every write, as a full disk would.
struct RefusingStore : engine::MemoryStore {
protected:
    // A false from here means that the values were not kept. AddCoins passes that on as its own
    // result, and the balance reads 500 afterwards, so the refused value does not linger in memory
    // either.
    bool keep(const Values&) override { return false; }
};

TEST(AppDataStore, ACoinWriteTheStoreRefusesIsNotReportedAsDone) {
    datatest::DataTestWorld t;
    auto refusing = std::make_shared<RefusingStore>();
    // The refusing store takes over the world's preference service before the manager is added.
    // t.store still points at the earlier store, which is why the balance is read through the
    // manager.
    t.world.setService<engine::PreferenceStore>(refusing);
    auto* app = t.add<AppDataManager>("AppDataManager");
    EXPECT_FALSE(app->AddCoins(100));
    EXPECT_EQ(app->COINS(), 500);
}

// --- the app-wide singleton rule ---

TEST(AppDataSingleton, TheFirstCopyRegistersAndIsKept) {
    datatest::DataTestWorld t;
    auto* first = t.add<AppDataManager>("AppDataManager");
    EXPECT_EQ(AppDataManager::Instance(t.world), first);
    // This flag lets the manager outlive the scene that made it; the avatar manager's tests expect
    // the opposite.
    EXPECT_TRUE(first->object().keptAcrossLoads());
}

TEST(AppDataSingleton, ALaterCopyDestroysItsOwnObject) {
    datatest::DataTestWorld t;
    auto* first = t.add<AppDataManager>("First");
    t.add<AppDataManager>("Copy");
    EXPECT_EQ(AppDataManager::Instance(t.world), first);
    EXPECT_EQ(t.world.find("Copy"), nullptr);
    // Instance would still answer the first manager if an unregistered copy lingered, so the
    // components are counted as well.
    EXPECT_EQ(t.world.findComponents<AppDataManager>(true).size(), 1u);
}

TEST(AppDataSingleton, ACopyAddedOutsideAnyBatchAlsoGoesQuietly) {
    datatest::DataTestWorld t;
    auto* first = t.add<AppDataManager>("First");
    engine::SceneObject& copyObject = t.world.createObject("Copy");
    // The reference is taken before the component is added, because adding it destroys the object.
    // From then on `copyObject` may name a dead object, and only the Ref can be asked.
    engine::Ref<engine::SceneObject> copy(&copyObject);
    copyObject.addComponent<AppDataManager>();  // onCreate runs at once and sends the copy away
    EXPECT_FALSE(copy);
    EXPECT_EQ(AppDataManager::Instance(t.world), first);
}

TEST(AppDataSingleton, LoadingAgainASceneThatHoldsACopyKeepsOnlyTheFirstWithItsValues) {
    datatest::DataTestWorld t;
    // The builder runs on each load, so each load makes another manager, whose own onCreate has to
    // send it away once a first one stands.
    t.world.registerScene("Menu", [](engine::World& w) {
        auto& m = w.createObject("AppDataManager").addComponent<AppDataManager>();
        m.freeCurrencyReward = 1000;  // what the scene sets on every copy
    });
    t.world.loadSceneNow("Menu");
    AppDataManager* first = AppDataManager::Instance(t.world);
    ASSERT_NE(first, nullptr);
    // Both values differ from what a new copy carries, 1000 and FREE, so a replacement or a reset
    // of the first manager would show at the end.
    first->freeCurrencyReward = 42;
    first->currentGameMode = game::LevelType::HARD;
    t.world.step(0.02f);

    t.world.loadSceneNow("Menu");
    t.world.step(0.02f);
    // A third load checks that sending away one copy has not disturbed the registration that turns
    // away the next.
    t.world.loadSceneNow("Menu");
    t.world.step(0.02f);

    EXPECT_EQ(AppDataManager::Instance(t.world), first);
    EXPECT_EQ(t.world.findComponents<AppDataManager>(true).size(), 1u);
    EXPECT_EQ(first->freeCurrencyReward, 42);
    EXPECT_EQ(first->currentGameMode, game::LevelType::HARD);
}

TEST(AppDataSingleton, InstanceReadsEmptyOnceItsObjectIsDestroyed) {
    datatest::DataTestWorld t;
    auto* first = t.add<AppDataManager>("AppDataManager");
    // Outside a frame the place is free as soon as this call returns; the manager added below
    // could not register otherwise.
    t.world.destroy(first->object());
    EXPECT_EQ(AppDataManager::Instance(t.world), nullptr);
    // A new manager may then take the place.
    auto* next = t.add<AppDataManager>("Next");
    EXPECT_EQ(AppDataManager::Instance(t.world), next);
}

TEST(AppDataSingleton, InstanceReadsEmptyAsSoonAsTheObjectIsMarkedDuringAFrame) {
    datatest::DataTestWorld t;
    t.add<AppDataManager>("AppDataManager");
    struct Destroyer : engine::Component {
        // Points at a local of the test, which starts as false, so the outcome can be read after
        // the step and an update that never ran counts as a failure.
        bool* emptyAtOnce = nullptr;
        void onUpdate() override {
            // The null check makes any later update do nothing once the manager is gone.
            if (auto* app = AppDataManager::Instance(world())) {
                world().destroy(app->object());
                *emptyAtOnce = AppDataManager::Instance(world()) == nullptr;  // not yet freed, already gone
            }
        }
    };
    bool emptyAtOnce = false;
    t.add<Destroyer>("Destroyer", [&](Destroyer& d) { d.emptyAtOnce = &emptyAtOnce; });
    t.world.step(0.02f);
    EXPECT_TRUE(emptyAtOnce);
    EXPECT_EQ(AppDataManager::Instance(t.world), nullptr);
}

}  // namespace
