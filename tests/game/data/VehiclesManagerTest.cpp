/*
 * Checks how VehiclesManager keeps truck ownership and the current selection as integers in the
 * store. A fixture test first calls make(), which creates the manager with a generated list, and
 * then compares what the methods answer with the entries "Vehicle<i>Unlocked" and
 * "currentSelectedVehicle". A truck is known by its place in the manager's own list, so the tests
 * pass references into that list and use separate records only to show that they are refused.
 * Several calls also leave the index they worked out in currentVehicleNumber, which the tests read
 * back as a second result.
 */
#include "game/data/VehiclesManager.h"

#include "tests/game/data/DataTestWorld.h"

#include <gtest/gtest.h>

using game::Vehicle;
using game::VehicleList;
using game::VehiclesManager;

namespace {

// Every field follows from the index, so a test can rebuild a record by hand: i = 1 gives
// "Truck1", "Truck 1" and 1000. A count of 0 gives an empty list.
VehicleList makeTrucks(int count) {
    VehicleList list;
    for (int i = 0; i < count; ++i) {
        Vehicle v;
        v.vehiclePrefab = "Truck" + std::to_string(i);
        v.vehicleName = "Truck " + std::to_string(i);
        v.vehiclePrice = 1000 * i;
        list.add(std::move(v));
    }
    return list;
}

struct VehiclesTest : ::testing::Test {
    datatest::DataTestWorld t;
    VehiclesManager* vehicles = nullptr;
    // Must run before truck() or any use of vehicles, which is null until then. The list is filled
    // in the callback because the manager already stores the first truck's ownership while it is
    // being created.
    void make(int count) {
        vehicles =
            t.add<VehiclesManager>("VehiclesManager", [&](VehiclesManager& m) { m.vehicleList = makeTrucks(count); });
    }
    // Hands out the record inside the manager's list, not a copy, since an equal copy is answered
    // with index -1.
    Vehicle& truck(int i) { return vehicles->vehicleList[static_cast<std::size_t>(i)]; }
};

TEST(VehicleKeys, AreBuiltFromTheIndex) {
    EXPECT_EQ(VehiclesManager::UnlockedKey(0), "Vehicle0Unlocked");
    EXPECT_EQ(VehiclesManager::UnlockedKey(3), "Vehicle3Unlocked");
    EXPECT_STREQ(VehiclesManager::kCurrentSelectedVehicleKey, "currentSelectedVehicle");
}

TEST_F(VehiclesTest, AFreshInstallOwnsAndDrivesTheFirstTruckOnly) {
    make(4);
    EXPECT_EQ(t.store->getInt("Vehicle0Unlocked", 0), 1) << "stored on creation, before any frame";
    EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), &truck(0));
    EXPECT_TRUE(vehicles->IsVehicleUnlocked(truck(0)));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(vehicles->IsVehicleUnlocked(truck(i))) << i;
}

TEST_F(VehiclesTest, AnEmptyListOwnsNothingAndOffersNothing) {
    make(0);
    EXPECT_TRUE(t.store->entries().empty());
    EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), nullptr);
    // This record belongs to no list, and with no trucks there is no index to wrap round to, so
    // both directions answer null.
    Vehicle stray;
    EXPECT_EQ(vehicles->GetNextVehicle(stray), nullptr);
    EXPECT_EQ(vehicles->GetPreviousVehicle(stray), nullptr);
}

TEST_F(VehiclesTest, BrowsingWrapsRoundAtBothEndsAndRecordsTheAnswer) {
    make(4);
    struct Case {
        int from;
        bool next;
        int expected;
    };
    const Case cases[] = {{0, false, 3}, {3, true, 0}, {1, true, 2}, {2, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        // No case expects -5, so a matching number afterwards was written by this very call and is
        // not left from the case before.
        vehicles->currentVehicleNumber = -5;
        Vehicle* got = c.next ? vehicles->GetNextVehicle(truck(c.from)) : vehicles->GetPreviousVehicle(truck(c.from));
        EXPECT_EQ(got, &truck(c.expected));
        EXPECT_EQ(vehicles->currentVehicleNumber, c.expected);
    }
}

TEST_F(VehiclesTest, OnlyAStoredOneCountsAsOwned) {
    make(3);
    // The 2 shows that ownership means exactly 1, not merely something other than zero. The answer
    // has to go from false to true and back, so it must be read from the store on each call.
    const std::pair<int, bool> cases[] = {{2, false}, {1, true}, {0, false}};
    for (const auto& [value, owned] : cases) {
        t.store->setInt("Vehicle2Unlocked", value);
        EXPECT_EQ(vehicles->IsVehicleUnlocked(truck(2)), owned) << value;
        EXPECT_EQ(vehicles->currentVehicleNumber, 2);
    }
}

TEST_F(VehiclesTest, UnlockingStoresOwnershipAndTakesNoCoins) {
    make(3);
    t.store->setInt("COINS", 100);
    vehicles->UnlockVehicle(truck(2));
    EXPECT_EQ(t.store->getInt("Vehicle2Unlocked", 0), 1);
    EXPECT_EQ(vehicles->currentVehicleNumber, 2);
    EXPECT_EQ(t.store->getInt("COINS", 0), 100);
}

TEST_F(VehiclesTest, SelectionIsStoredByIndexAndAnsweredWithTheSameRecord) {
    make(5);
    vehicles->SetCurrentSelectedVehicle(truck(3));  // ownership is not checked here
    EXPECT_EQ(t.store->getInt("currentSelectedVehicle", -1), 3);
    EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), &truck(3));
    EXPECT_EQ(vehicles->GetCurrentVehicleIndex(*vehicles->GetCurrentSelectedVehicle()), 3);
    EXPECT_EQ(vehicles->currentVehicleNumber, 3);
}

TEST_F(VehiclesTest, AStoredSelectionBeyondAShorterListDrivesTheFirstTruck) {
    make(3);
    // Three trucks have the indices 0 to 2, so 3 is the first one past the end, 17 lies far beyond
    // it and -1 lies below the start.
    for (int stored : {3, 17, -1}) {
        t.store->setInt("currentSelectedVehicle", stored);
        EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), &truck(0)) << stored;
    }
}

TEST_F(VehiclesTest, ATruckNotInTheListIsIndexMinusOneAndStoresNothing) {
    make(3);
    vehicles->SetCurrentSelectedVehicle(truck(1));
    // Taken once a valid selection is stored. Comparing all entries later catches an overwritten
    // selection as well as a new key built from -1.
    const auto before = t.store->entries();
    Vehicle lookAlike;
    lookAlike.vehiclePrefab = "Truck1";
    lookAlike.vehicleName = "Truck 1";
    lookAlike.vehiclePrice = 1000;
    EXPECT_EQ(vehicles->GetCurrentVehicleIndex(lookAlike), -1);
    EXPECT_EQ(vehicles->currentVehicleNumber, -1);
    EXPECT_FALSE(vehicles->IsVehicleUnlocked(lookAlike));
    vehicles->UnlockVehicle(lookAlike);
    vehicles->SetCurrentSelectedVehicle(lookAlike);
    EXPECT_EQ(t.store->entries(), before);
    EXPECT_EQ(vehicles->GetCurrentSelectedVehicle(), &truck(1));
}

TEST(VehiclesSingleton, ACopyGoesWithoutTouchingTheStoreAgainAndTheFirstIsKept) {
    datatest::DataTestWorld t;
    auto* first = t.add<VehiclesManager>("First", [](VehiclesManager& m) { m.vehicleList = makeTrucks(2); });
    // Creation stores 1 here, so a 5 that survives shows that the second manager did not write the
    // key.
    t.store->setInt("Vehicle0Unlocked", 5);
    t.add<VehiclesManager>("Copy", [](VehiclesManager& m) { m.vehicleList = makeTrucks(2); });
    EXPECT_EQ(VehiclesManager::Instance(t.world), first);
    EXPECT_EQ(t.world.find("Copy"), nullptr);
    EXPECT_EQ(t.store->getInt("Vehicle0Unlocked", 0), 5) << "the copy left before doing anything";
    EXPECT_TRUE(first->object().keptAcrossLoads());
    // From here on first points to a destroyed component; only Instance() may be asked, and it has
    // to answer null.
    t.world.destroy(first->object());
    EXPECT_EQ(VehiclesManager::Instance(t.world), nullptr);
}

}  // namespace
