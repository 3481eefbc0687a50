/*
 * Checks who owns an avatar, how one is paid for and made current, and that one avatar manager
 * stands per scene. Buying is split in two: CanUserBuyItem compares both prices and takes the
 * coins through AppDataManager, then BuyAvatar makes the avatar current and unlocked without
 * charging, so a caller has to run them in that order. Ownership comes either from a price of 0,
 * for SOFT and HARD avatars, or from a stored 1 under the avatar's own key. The current avatar,
 * the unlocks, the coins and the gems all live in the world's preference store, which the tests
 * also read and write directly.
 */
#include "game/data/AvatarManager.h"

#include "engine/core/Log.h"
#include "game/data/AppDataManager.h"
#include "tests/game/data/DataTestWorld.h"

#include <gtest/gtest.h>

using game::AppDataManager;
using game::AvatarManager;
using game::UserAvatar;
using Buy = game::UserAvatar::BuyType;

namespace {

// Each entry is ID, way of buying and price, and the ID equals the position, which the lookup test
// relies on. The free WATCH entry 3 and the free HARD entry 4 are there because a price of 0 means
// ownership for one and not for the other.
std::vector<UserAvatar> catalogue() {
    return {
        {0, Buy::SOFT, 0}, {1, Buy::SOFT, 500}, {2, Buy::SOFT, 501},  {3, Buy::WATCH, 0},
        {4, Buy::HARD, 0}, {5, Buy::HARD, 20},  {6, Buy::WATCH, 300}, {7, Buy::SOFT, 1200},
    };
}

struct AvatarTest : ::testing::Test {
    datatest::DataTestWorld t;
    AppDataManager* app = t.add<AppDataManager>("AppDataManager");
    // The coin holder is not handed over here: the avatar manager finds it through the world, and
    // the AvatarPurchase test leaves it out on purpose.
    AvatarManager* avatars = t.add<AvatarManager>("AvatarManager", [](AvatarManager& m) { m.avatars = catalogue(); });
};

TEST(AvatarKeys, AreTheGamesOwn) {
    // The keys are spelled out instead of taken from the constants, because a changed spelling
    // would leave values already saved on a device unread.
    EXPECT_EQ(AvatarManager::UnlockedKey(7), "SG_ISAVATARUNLOCKED7");
    EXPECT_STREQ(AvatarManager::kCurrentAvatarKey, "SG_CURRENTAVATAR");
    EXPECT_STREQ(AvatarManager::kGemsKey, "SG_GEMS");
}

TEST_F(AvatarTest, TheCurrentAvatarStartsAtZeroAndIsStored) {
    EXPECT_EQ(avatars->GetCurrentAvatarID(), 0);
    // Avatar 5 is priced HARD and has no unlock key here, so setting the current avatar does not
    // ask whether it is owned. That check is up to the caller.
    avatars->SetCurrentAvatar(5);
    EXPECT_EQ(t.store->getInt("SG_CURRENTAVATAR", -1), 5);
    EXPECT_EQ(avatars->GetCurrentAvatarID(), 5);
}

TEST_F(AvatarTest, LookupAnswersTheCatalogueEntryOrNone) {
    ASSERT_NE(avatars->GetAvatar(5), nullptr);
    // Comparing addresses shows that the lookup points into the manager's own list. Changing that
    // list can therefore leave a pointer from GetAvatar dangling.
    EXPECT_EQ(avatars->GetAvatar(5), &avatars->avatars[5]);
    EXPECT_EQ(avatars->GetAvatar(99), nullptr);
}

TEST_F(AvatarTest, OwnershipOnAFreshInstall) {
    struct Case {
        int id;
        bool owned;
        const char* why;
    };
    // No unlock key is stored in this test, so each answer comes from type and price alone. An
    // unknown ID such as 99 is simply not owned.
    const Case cases[] = {
        {0, true, "SOFT at price 0 is free"},
        {4, true, "HARD at price 0 is free"},
        {3, false, "WATCH at price 0 is owned only through its key"},
        {1, false, "priced SOFT"},
        {5, false, "priced HARD"},
        {6, false, "priced WATCH"},
        {99, false, "not in the catalogue"},
    };
    for (const Case& c : cases) EXPECT_EQ(avatars->DoesUserOwnAvatar(c.id), c.owned) << c.why;
}

TEST_F(AvatarTest, OwnershipThroughTheStoredKeyCountsOnlyAOne) {
    // The rows reuse one key in turn, so the 2 after the 1 also shows that an unlock is not
    // remembered once the stored value changes.
    const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto& [value, owned] : cases) {
        t.store->setInt("SG_ISAVATARUNLOCKED3", value);  // the WATCH avatar
        EXPECT_EQ(avatars->DoesUserOwnAvatar(3), owned) << value;
    }
}

TEST_F(AvatarTest, BuyingWithCoinsChecksTheBalanceAndTakesThePriceOnlyOnSuccess) {
    struct Case {
        int storedCoins;  // -1: nothing stored (500)
        int storedGems;   // -1: nothing stored (0)
        int coins, gems;
        bool bought;
        int coinsAfter;
    };
    // A balance equal to the price is enough: 500 against 500 sells and leaves 0, while 501 is
    // refused and leaves 500. Both prices must be met, so 1000 coins do not help when 1 gem is
    // asked and none is held.
    const Case cases[] = {
        {-1, -1, 500, 0, true, 0},       {-1, -1, 501, 0, false, 500},
        {1000, -1, 100, 1, false, 1000},  // gems are compared
        {1000, 5, 100, 1, true, 900},     // and never taken
        {0, -1, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.gems) + " gems");
        // Each row gets an empty store, so -1 can stand for a key that was never written. The
        // managers live on through the swap and must look the store up again on each call.
        t.store = std::make_shared<engine::MemoryStore>();
        t.world.setService<engine::PreferenceStore>(t.store);
        if (c.storedCoins >= 0) t.store->setInt("COINS", c.storedCoins);
        if (c.storedGems >= 0) t.store->setInt("SG_GEMS", c.storedGems);
        // The capture has to be open before the purchase, since a refusal logs its line during
        // that call.
        engine::log::Capture log;
        EXPECT_EQ(avatars->CanUserBuyItem(c.coins, c.gems), c.bought);
        EXPECT_EQ(app->COINS(), c.coinsAfter);
        EXPECT_EQ(log.count("HH"), c.bought ? 0 : 1);
        // An absent gem count is written as -1 in the table and read as 0 here, hence the max.
        EXPECT_EQ(t.store->getInt("SG_GEMS", 0), std::max(c.storedGems, 0));
    }
}

TEST_F(AvatarTest, TheCoinsAreTakenThroughTheCoinHolderSoTheTopBarHears) {
    std::vector<std::pair<int, int>> heard;
    app->coinsChanged.subscribe([&](int before, int now) { heard.emplace_back(before, now); });
    // 500 - 120 = 380. A payment written straight to the store would give the same balance but
    // leave `heard` empty.
    ASSERT_TRUE(avatars->CanUserBuyItem(120, 0));
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{500, 380}}));
}

TEST_F(AvatarTest, APurchaseMakesTheAvatarCurrentAndOwned) {
    t.store->setInt("COINS", 5000);
    // The reference points into the catalogue, so the list must not change before the last use of
    // `seven`.
    const UserAvatar& seven = *avatars->GetAvatar(7);
    ASSERT_FALSE(avatars->DoesUserOwnAvatar(7));
    ASSERT_TRUE(avatars->CanUserBuyItem(seven.price, 0));
    avatars->BuyAvatar(seven.ID, seven.price, 0);  // takes no payment itself
    EXPECT_EQ(avatars->GetCurrentAvatarID(), 7);
    EXPECT_TRUE(avatars->DoesUserOwnAvatar(7));
    // 5000 - 1200 = 3800. Had BuyAvatar charged the price it is given as well, 2600 would be left.
    EXPECT_EQ(app->COINS(), 3800);
}

TEST_F(AvatarTest, UnlockingLeavesTheCurrentAvatarAlone) {
    // Avatar 1 is neither the default 0 nor the unlocked 3, so both a reset and a switch would
    // show.
    avatars->SetCurrentAvatar(1);
    avatars->UnlockAvatar(3);
    EXPECT_TRUE(avatars->DoesUserOwnAvatar(3));
    EXPECT_EQ(avatars->GetCurrentAvatarID(), 1);
}

TEST(AvatarPurchase, WithoutACoinHolderNothingIsSold) {
    datatest::DataTestWorld t;
    auto* avatars = t.add<AvatarManager>("AvatarManager", [](AvatarManager& m) { m.avatars = catalogue(); });
    // The price of 100 is below the 500 a fresh store answers for, so the refusal comes from the
    // missing coin holder alone. The check below makes sure the attempt wrote nothing.
    EXPECT_FALSE(avatars->CanUserBuyItem(100, 0));
    EXPECT_FALSE(t.store->hasKey("COINS"));
}

// --- one per scene ---

TEST(AvatarManagerRule, ASecondManagerGoesAndTheFirstStays) {
    datatest::DataTestWorld t;
    auto* first = t.add<AvatarManager>("First");
    t.add<AvatarManager>("Second");
    EXPECT_EQ(AvatarManager::Instance(t.world), first);
    EXPECT_NE(t.world.find("First"), nullptr);
    EXPECT_EQ(t.world.find("Second"), nullptr);
}

TEST(AvatarManagerRule, TwoManagersBuiltInOneBatchLeaveExactlyOne) {
    datatest::DataTestWorld t;
    // Both managers are added within one instantiate call. They must neither remove each other nor
    // both stay: the one created first, A, wins.
    t.world.instantiate([](engine::World& w) {
        w.createObject("A").addComponent<AvatarManager>();
        w.createObject("B").addComponent<AvatarManager>();
    });
    EXPECT_EQ(t.world.findComponents<AvatarManager>(true).size(), 1u);
    ASSERT_NE(AvatarManager::Instance(t.world), nullptr);
    EXPECT_EQ(AvatarManager::Instance(t.world)->object().name(), "A");
}

TEST(AvatarManagerRule, EachSceneCarriesItsOwnManager) {
    datatest::DataTestWorld t;
    t.world.registerScene("Menu",
                          [](engine::World& w) { w.createObject("AvatarManager").addComponent<AvatarManager>(); });
    t.world.loadSceneNow("Menu");
    AvatarManager* first = AvatarManager::Instance(t.world);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->object().keptAcrossLoads());
    // The Ref empties itself when its component is destroyed, while the raw pointer `first` would
    // dangle after the next load.
    engine::Ref<AvatarManager> firstRef(first);
    t.world.loadSceneNow("Menu");
    EXPECT_FALSE(firstRef) << "the old scene's manager went with its scene";
    // The new scene's manager must be able to register although the old one held the place until
    // this same load.
    ASSERT_NE(AvatarManager::Instance(t.world), nullptr);
    EXPECT_EQ(t.world.findComponents<AvatarManager>(true).size(), 1u);
}

TEST(AvatarManagerRule, InstanceReadsEmptyOnceItsObjectIsDestroyed) {
    datatest::DataTestWorld t;
    auto* m = t.add<AvatarManager>("AvatarManager");
    t.world.destroy(m->object());
    EXPECT_EQ(AvatarManager::Instance(t.world), nullptr);
}

}  // namespace
