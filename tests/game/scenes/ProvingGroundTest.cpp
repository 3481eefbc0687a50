/*
 * Checks the proving ground scene and the physics the game builds on it: tags and triggers,
 * contact events, downward rays and a drive up the ramp. Each test makes its own World, builds the
 * ground in it, places a truck where needed and steps the world at 0.02 s. Objects are found by
 * the names in the shared layout, and positions are derived from its centres and sizes, so moving
 * a piece there moves the expectations with it. Trucks drive towards -Z, which is why the loops
 * wait for z to fall.
 */
#include "game/scenes/ProvingGround.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/gameplay/TruckTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using L = game::ProvingGroundLayout;

namespace {

// Records trigger events in the order they arrive, so a test can compare the whole sequence and
// catch repeats as well as gaps.
struct Journal : Component {
    std::vector<std::string> events;
    bool touchedByVehicleCollider = false;
    void onTriggerEnter(SceneObject& other) override {
        events.push_back("enter:" + other.name());
        // The contact is asked for inside the callback, while it is the current one, and may be
        // null. The flag is only ever raised, so a later contact with an untagged collider cannot
        // clear it.
        if (const ContactInfo* c = world().service<PhysicsWorld>()->currentContact())
            touchedByVehicleCollider = touchedByVehicleCollider || c->otherTouchesWithTag("Vehicle");
    }
    void onTriggerExit(SceneObject& other) override { events.push_back("exit:" + other.name()); }
};

// 50 steps make one second, so steps(w, 100) is two seconds.
void steps(World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(0.02f);
}

}  // namespace

TEST(ProvingGround, IsASceneWithGroundPadMarkerWallAndRamp) {
    World w;
    // This test goes through the scene registry as the game does; the others build the ground
    // straight into the world.
    game::RegisterProvingGround(w);
    ASSERT_TRUE(w.hasScene("ProvingGround"));
    w.loadSceneNow("ProvingGround");
    struct Expect {
        const char* name;
        const char* tag;
        bool trigger;
    };
    // The pad and the marker are triggers, which a truck passes through while events and rays
    // still notice them. The other five are solid.
    for (const Expect& e : {Expect{L::kGroundName, L::kGroundTag, false}, Expect{L::kPadName, L::kPadTag, true},
                            Expect{L::kMarkerName, L::kMarkerTag, true}, Expect{L::kWallName, L::kWallTag, false},
                            Expect{L::kRampName, L::kGroundTag, false}, Expect{L::kSlopeName, L::kGroundTag, false},
                            Expect{L::kKerbName, L::kGroundTag, false}}) {
        SceneObject* o = w.find(e.name);
        ASSERT_NE(o, nullptr) << e.name;
        EXPECT_EQ(o->tag(), e.tag) << e.name;
        ASSERT_NE(o->getComponent<Collider>(), nullptr) << e.name;
        EXPECT_EQ(o->getComponent<Collider>()->isTrigger(), e.trigger) << e.name;
    }
    EXPECT_NE(w.find("SpawnPoint"), nullptr);
}

TEST(ProvingGround, ATriggerPadEnteredOnceReportsOneEnterAndOneExit) {
    World w;
    game::BuildProvingGround(w);
    // Taking the pad's x puts the truck in line with it, so full throttle without steering crosses
    // it.
    SceneObject& truck = game::BuildTruck(w, "Truck2", {L::kPadCentre.x, 0, 0});
    auto& truckJournal = truck.addComponent<Journal>();
    auto& padJournal = w.find(L::kPadName)->addComponent<Journal>();
    auto& bodyJournal = truck.findChild("CarBody")->addComponent<Journal>();
    auto& vehicle = *truck.getComponent<VehiclePhysics>();
    vehicle.setInput({0, 1, 0, false});
    // Up to 30 s, ending 30 units beyond the pad so that the exit has been reported before the
    // journals are read.
    for (int i = 0; i < 1500 && truck.worldPosition().z > L::kPadCentre.z - 30.0f; ++i) w.step(0.02f);
    ASSERT_LT(truck.worldPosition().z, L::kPadCentre.z - 30.0f) << "the truck never drove through the pad";
    // Comparing the full list proves one pair per crossing: a truck with several colliders must
    // not report one pair for each of them.
    EXPECT_EQ(truckJournal.events, (std::vector<std::string>{"enter:TriggerPad", "exit:TriggerPad"}));
    EXPECT_EQ(padJournal.events, (std::vector<std::string>{"enter:Truck2", "exit:Truck2"}));
    EXPECT_TRUE(padJournal.touchedByVehicleCollider);  // what a coin asks of the truck's colliders
    EXPECT_TRUE(bodyJournal.events.empty());           // the truck is one body: its root is told
}

TEST(ProvingGround, ARayFromAboveTheTaggedMarkerReportsItsTagAndDistance) {
    World w;
    game::BuildProvingGround(w);
    PhysicsWorld& physics = PhysicsWorld::install(w);
    const float top = L::kMarkerCentre.y + L::kMarkerSize.y * 0.5f;
    // The sideways offset of 0.5 and -1 checks that the ray hits the marker's surface away from
    // its centre too.
    auto hit = physics.raycastDown(L::kMarkerCentre + glm::vec3(0.5f, 20.0f, -1.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, L::kMarkerTag);
    EXPECT_EQ(hit->object, w.find(L::kMarkerName));
    // The ray starts 20 above the centre and stops at the top face: a marker 0.4 thick would give
    // 20 - 0.2 = 19.8.
    EXPECT_NEAR(hit->distance, L::kMarkerCentre.y + 20.0f - top, 1e-3f);
}

TEST(ProvingGround, ATrucksProbeOverTheMarkerSeesTheMarkerNotTheTruck) {
    World w;
    game::BuildProvingGround(w);
    SceneObject& truck = game::BuildTruck(w, "Truck3", {L::kMarkerCentre.x, 0.3f, L::kMarkerCentre.z});
    steps(w, 100);  // settled on the marker
    PhysicsWorld& physics = PhysicsWorld::install(w);
    const float top = L::kMarkerCentre.y + L::kMarkerSize.y * 0.5f;
    const glm::vec3 probe = truck.findChild("RayProbe")->worldPosition();
    // The probe is part of the truck, so the truck is passed as the object to ignore.
    auto hit = physics.raycastDown(probe, PhysicsWorld::kDefaultRayLength, &truck);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, L::kMarkerTag);
    EXPECT_NEAR(hit->distance, probe.y - top, 1e-3f);
    // From above the truck, only the ignore keeps the truck's own colliders out of the way.
    const glm::vec3 above = truck.worldPosition() + glm::vec3(0, 10, 0);
    EXPECT_EQ(physics.raycastDown(above)->object->root(), &truck);
    EXPECT_EQ(physics.raycastDown(above, PhysicsWorld::kDefaultRayLength, &truck)->tag, L::kMarkerTag);
}

TEST(ProvingGround, ATruckDrivesUpTheRamp) {
    World w;
    game::BuildProvingGround(w);
    SceneObject& truck = game::BuildTruck(w, "Truck1", {L::kRampCentre.x, 0, 0});
    truck.getComponent<VehiclePhysics>()->setInput({0, 1, 0, false});
    // The up vector has length 1, so its y starts at the largest possible value and falls as the
    // truck tilts.
    float highest = 0.0f, lowestUp = 1.0f;
    for (int i = 0; i < 700 && truck.worldPosition().z > L::kRampCentre.z - 10.0f; ++i) {
        w.step(0.02f);
        highest = std::max(highest, truck.worldPosition().y);
        lowestUp = std::min(lowestUp, truck.up().y);
    }
    EXPECT_GT(highest, 2.0f);
    // 0.9 allows about 26 degrees of tilt, room for the ramp's slope but not for a roll.
    EXPECT_GT(lowestUp, 0.9f);
}
