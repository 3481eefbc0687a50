/*
 * Checks how a body responds to settings, to forces and to code that moves its object directly. A
 * test sets up one or two boxes, often without gravity so that the expected motion is simple
 * arithmetic, runs fixed steps and compares transform and velocity. Position flows both ways: a
 * step writes the body's motion into the transform, and a transform changed by code is taken up by
 * the body. Where a test switches between kinematic and dynamic, it checks that no old velocity
 * survives the change.
 */
#include "engine/physics/RigidBody.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace physicstest;

TEST(RigidBody, SwitchingToKinematicKeepsThePositionAndClearsTheVelocity) {
    World w;
    SceneObject& crate = box(w, "Crate", {0, 5, 0}, {1, 1, 1});
    auto& rb = *crate.getComponent<RigidBody>();
    rb.setVelocity({3, 0, 0});
    steps(w, 10);
    const glm::vec3 at = crate.transform().position;
    // 0.2 s at 3 m/s makes 0.6 m, so the body was really moving before it is frozen.
    ASSERT_GT(at.x, 0.5f);
    rb.setKinematic(true);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    steps(w, 20);
    // Compared exactly: gravity and the old velocity must not shift a kinematic body by even a
    // rounding error.
    EXPECT_EQ(crate.transform().position, at);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(rb.isKinematic());
}

TEST(RigidBody, SwitchingBackToDynamicStartsFromRestWhereItStands) {
    World w;
    SceneObject& crate = box(w, "Crate", {0, 5, 0}, {1, 1, 1});
    auto& rb = *crate.getComponent<RigidBody>();
    rb.setVelocity({3, 0, 0});
    steps(w, 10);
    rb.setKinematic(true);
    steps(w, 5);
    // Code moves the frozen body (a loading stop does), then lets it go within the same frame.
    crate.transform().position = {10, 5, 0};
    // The body has to take over the position set just before, with no step in between to pass it
    // on.
    rb.setKinematic(false);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    steps(w, 1);
    EXPECT_NEAR(crate.transform().position.x, 10.0f, 1e-5f);
    // The step updates the velocity first and then moves by it, so the first fall from rest is g *
    // dt * dt, about 0.0039 m. Leftover speed would show here and in x.
    EXPECT_NEAR(crate.transform().position.y, 5.0f - 9.81f * 0.02f * 0.02f, 1e-4f);  // falls afresh
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-5f);
}

TEST(RigidBody, AKinematicBodyStillEntersAndLeavesVolumes) {
    World w;
    SceneObject& pad = volume(w, "Pad", {0, 0, 0}, {4, 2, 4});
    SceneObject& truck = box(w, "Truck", {10, 0, 0}, {2, 1, 2});
    truck.getComponent<RigidBody>()->setKinematic(true);
    auto& journal = pad.addComponent<ContactJournal>();
    auto& truckJournal = truck.addComponent<ContactJournal>();
    steps(w, 2);
    // Each jump of 10 m goes straight in or out, so the pad is noticed by where the truck stands
    // after the step and not by a path across it.
    truck.transform().position = {0, 0, 0};
    steps(w, 2);
    truck.transform().position = {-10, 0, 0};
    steps(w, 2);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"enter:Truck", "exit:Truck"}));
    EXPECT_EQ(truckJournal.events, (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
}

TEST(RigidBody, AKinematicBodyPushesDynamicOnes) {
    World w;
    SceneObject& pusher = box(w, "Pusher", {-2, 0, 0}, {1, 1, 1}, BodyType::Kinematic);
    SceneObject& crate = box(w, "Crate", {0, 0, 0}, {1, 1, 1});
    crate.getComponent<RigidBody>()->setUseGravity(false);
    auto& journal = crate.addComponent<ContactJournal>();
    for (int i = 0; i < 50; ++i) {
        // 0.05 m per step is 2.5 m/s. The gap between the faces is 1 m, so they meet after about
        // 20 steps and the remaining 30 push the crate.
        pusher.transform().position.x += 0.05f;
        w.step(0.02f);
    }
    EXPECT_GT(crate.transform().position.x, 0.3f);
    EXPECT_EQ(journal.count("begin:Pusher"), 1);
}

TEST(RigidBody, CodeThatMovesADynamicBodyCarriesItAlongWithItsVelocity) {
    World w;
    SceneObject& crate = box(w, "Crate", {0, 0, 0}, {1, 1, 1});
    auto& rb = *crate.getComponent<RigidBody>();
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    steps(w, 5);
    crate.transform().position = {0, 0, 50};
    steps(w, 1);
    EXPECT_NEAR(crate.transform().position.z, 50.0f, 1e-5f);
    // One step at 1 m/s, counted from the new x of 0; the distance covered before the move is
    // gone.
    EXPECT_NEAR(crate.transform().position.x, 0.02f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, AStaticColliderFollowsItsObject) {
    World w;
    SceneObject& pad = w.createObject("Pad");
    pad.setTag("Fuel");
    pad.addComponent<Collider>(ColliderShape::box({2, 0.2f, 2}));
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    steps(w, 1);
    pad.transform().position = {30, 0, 0};
    // The collider takes up its object's new place during a step, so one runs before the rays.
    steps(w, 1);
    // This world has no ground, so a hit here could only be the pad at its old place.
    EXPECT_FALSE(physics.raycastDown({0, 5, 0}));
    auto hit = physics.raycastDown({30, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Fuel");
    // The pad is 0.2 m thick around y = 0, which puts its top at 0.1.
    EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
}

// Drag as most engines define it: every step divides the velocity by 1 + drag * dt.
class RigidBodyDrag : public ::testing::TestWithParam<float> {};

TEST_P(RigidBodyDrag, SlowsTheBodyAndRestoringItRestoresTheBehaviour) {
    const float drag = GetParam();
    World w;
    SceneObject& crate = box(w, "Crate", {0, 0, 0}, {1, 1, 1});
    auto& rb = *crate.getComponent<RigidBody>();
    rb.setUseGravity(false);
    // A heavily slowed body could otherwise fall asleep and spoil the comparison.
    rb.setSleepingAllowed(false);
    rb.setVelocity({10, 0, 0});
    const float before = rb.drag();
    EXPECT_EQ(before, 0.0f);
    rb.setDrag(drag);
    EXPECT_EQ(rb.drag(), drag);
    steps(w, 50);
    // Fifty divisions in one second: a drag of 0.5 leaves 10 / 1.01^50, about 6.08 m/s, and a drag
    // of 7 only about 0.014 m/s.
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f + drag * 0.02f, -50.0f), 1e-3f);
    rb.setDrag(before);
    rb.setVelocity({10, 0, 0});
    steps(w, 50);
    EXPECT_NEAR(rb.velocity().x, 10.0f, 1e-4f);
}

// Zero checks that no hidden damping acts; the others cover light and strong drag.
INSTANTIATE_TEST_SUITE_P(Drags, RigidBodyDrag, ::testing::Values(0.0f, 0.5f, 7.0f));

TEST(RigidBody, TurnsAboutItsCentreOfMass) {
    World w;
    SceneObject& bar = box(w, "Bar", {0, 0, 0}, {0.5f, 2, 0.5f});
    auto& rb = *bar.getComponent<RigidBody>();
    rb.setUseGravity(false);
    // Damping would leave the bar short of the half turn.
    rb.setAngularDrag(0.0f);
    rb.setCenterOfMass({0, -1, 0});
    rb.setAngularVelocity({0, 0, 3.14159265f});  // half a turn per second
    steps(w, 50);
    // The object's origin, a metre above the centre, is now a metre below it.
    EXPECT_NEAR(bar.transform().position.y, -2.0f, 0.02f);
    EXPECT_NEAR(bar.transform().position.x, 0.0f, 0.02f);
}

TEST(RigidBody, AFrozenBodyDoesNotTurn) {
    World w;
    SceneObject& crate = box(w, "Crate", {0, 0, 0}, {1, 1, 1});
    auto& rb = *crate.getComponent<RigidBody>();
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    rb.setAngularVelocity({0, 2, 0});
    // The body weighs 1 kg, so an impulse of 2 gives 2 m/s.
    rb.addImpulse({0, 0, 2});
    steps(w, 20);
    // The absolute value is used because a quaternion and its negative stand for the same
    // rotation.
    EXPECT_NEAR(std::abs(crate.transform().rotation.w), 1.0f, 1e-6f);
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f);  // moves, but keeps its heading
}

TEST(RigidBody, ABodyMayFallAsleepUnlessTold) {
    World w;
    ground(w);
    SceneObject& a = box(w, "A", {0, 0.5f, 0}, {1, 1, 1});
    SceneObject& b = box(w, "B", {3, 0.5f, 0}, {1, 1, 1});
    b.getComponent<RigidBody>()->setSleepingAllowed(false);
    // Both crates start at rest on the ground, apart from each other, so 4 s pass without
    // disturbance and the setting is the only difference.
    steps(w, 200);
    EXPECT_TRUE(a.getComponent<RigidBody>()->isSleeping());
    EXPECT_FALSE(b.getComponent<RigidBody>()->isSleeping());
}
