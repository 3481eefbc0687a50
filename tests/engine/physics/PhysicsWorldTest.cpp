/*
 * Checks the physics layer that wraps Bullet: how it steps, which objects hear of a contact, what
 * happens when objects vanish in the middle of one, and what rays hit. A test builds a small
 * World, places pieces in it and lets fixed steps run, then reads what the ContactJournal or a
 * probe component recorded. The ray tests query straight after building the scene, with no step
 * between, so colliders have to be visible to rays as soon as they are added. Leaving a volume,
 * destroying from a handler and rays on large slabs are run as parameterised tables, one body of
 * checks for several cases.
 */
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace engine;
using namespace physicstest;

namespace {

// A body of three boxes, like a truck's body, cab and tank: one RigidBody on the root.
SceneObject& compoundBody(World& w, glm::vec3 position) {
    SceneObject& root = w.createObject("Body");
    root.transform().position = position;
    auto& rb = root.addComponent<RigidBody>(BodyType::Dynamic, 100.0f);
    rb.setUseGravity(false);
    // With boxes 1.4 long, the parts span z -2.2 to -0.8, -0.7 to 0.7 and 0.8 to 2.2. The 0.1 gaps
    // and these edges decide which parts the small volumes in the tests below touch, so moving an
    // offset changes their results.
    const glm::vec3 offsets[] = {{0, 0, -1.5f}, {0, 0, 0}, {0, 0, 1.5f}};
    int i = 0;
    for (glm::vec3 at : offsets) {
        // Parts are numbered in creation order, Part0 at z -1.5 up to Part2 at z 1.5; tests look
        // them up by these names.
        SceneObject& part = w.createObject("Part" + std::to_string(i++), &root);
        part.transform().position = at;
        part.addComponent<Collider>(ColliderShape::box({1, 1, 1.4f}));
    }
    return root;
}

}  // namespace

TEST(PhysicsWorld, InstallIsIdempotentAndMakesTheWorldAService) {
    World w;
    PhysicsWorld& a = PhysicsWorld::install(w);
    PhysicsWorld& b = PhysicsWorld::install(w);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(w.service<PhysicsWorld>(), &a);
}

TEST(PhysicsWorld, StepsBulletOncePerFixedStepWithTheFixedTimeStep) {
    World w;
    SceneObject& ball = box(w, "Ball", {0, 10, 0}, {1, 1, 1});
    // The service pointer is dereferenced unchecked, so a body must be placed first: nothing here
    // calls install, and creating the ball is what brings the physics world in.
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    w.step(0.05f);  // two fixed steps of 0.02 s, 0.01 s carried over
    EXPECT_EQ(physics.stepCount(), 2u);
    // Two steps of gravity give -9.81 * 0.04 = -0.392 m/s. One step or a variable 0.05 s step
    // would miss this by far more than the tolerance.
    EXPECT_NEAR(ball.getComponent<RigidBody>()->velocity().y, -9.81f * 0.04f, 1e-4f);
    EXPECT_LT(ball.transform().position.y, 10.0f);
    // The 0.01 s carried over plus this 0.01 s fills one more fixed step; without the carry the
    // count would stay at 2.
    w.step(0.01f);
    EXPECT_EQ(physics.stepCount(), 3u);
}

TEST(PhysicsWorld, NothingMovesWhileTheGameIsPaused) {
    World w;
    SceneObject& ball = box(w, "Ball", {0, 10, 0}, {1, 1, 1});
    w.time().timeScale = 0.0f;
    steps(w, 10);
    EXPECT_EQ(w.service<PhysicsWorld>()->stepCount(), 0u);
    // Compared exactly, because with no step run nothing may write the position at all, not even a
    // rounded copy.
    EXPECT_EQ(ball.transform().position.y, 10.0f);
}

TEST(PhysicsWorld, ACompoundBodyEntersAndLeavesAVolumeOnceWhateverItsShapes) {
    World w;
    // The pad reaches z -2 to 2 and the body 2.2 either side of its centre, so they overlap while
    // the centre goes from 4.2 to -4.2. The three parts come in and go out at different times, yet
    // only the first entry and the last exit may be reported.
    SceneObject& body = compoundBody(w, {0, 0, 10});
    SceneObject& pad = volume(w, "Pad", {0, 0, 0}, {4, 2, 4});
    auto& bodyJournal = body.addComponent<ContactJournal>();
    auto& padJournal = pad.addComponent<ContactJournal>();
    auto& partJournal = body.findChild("Part1")->addComponent<ContactJournal>();
    body.getComponent<RigidBody>()->setVelocity({0, 0, -5});
    steps(w, 200);  // 20 m: through the pad and out
    // Asserted first: if the body had not cleared the pad, a missing exit in the journals would
    // say nothing about contact counting.
    ASSERT_LT(body.transform().position.z, -5.0f);
    EXPECT_EQ(bodyJournal.events, (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
    EXPECT_EQ(padJournal.events, (std::vector<std::string>{"enter:Body", "exit:Body"}));
    // Contacts go to the object that holds the RigidBody, not to the child whose collider touched.
    EXPECT_TRUE(partJournal.events.empty());
}

TEST(PhysicsWorld, ACollisionBeginsOnceWhileTheBodiesStayInTouch) {
    World w;
    SceneObject& g = ground(w);
    SceneObject& crate = box(w, "Crate", {0, 2, 0}, {1, 1, 1});
    auto& crateJournal = crate.addComponent<ContactJournal>();
    auto& groundJournal = g.addComponent<ContactJournal>();
    steps(w, 300);  // falls, lands and rests
    EXPECT_EQ(crateJournal.events, (std::vector<std::string>{"begin:Ground"}));
    EXPECT_EQ(groundJournal.events, (std::vector<std::string>{"begin:Crate"}));
    // A crate 1 m high resting on ground whose top is at y 0 has its centre at 0.5. This proves it
    // really landed, so the single begin covers a long rest and not a brief touch.
    EXPECT_NEAR(crate.transform().position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, TheContactBeingDeliveredNamesTheTouchingCollider) {
    World w;
    SceneObject& body = compoundBody(w, {0, 0, 0});
    // The pad spans z -1.9 to -1.1, within Part0's -2.2 to -0.8 and clear of Part1, which starts
    // at -0.7. The handler is given the body's root, so only the contact can tell which part it
    // was.
    SceneObject& pad = volume(w, "Pad", {0, 0, -1.5f}, {0.8f, 0.8f, 0.8f});  // inside Part0 only
    struct Probe : Component {
        std::string collider;
        void onTriggerEnter(SceneObject&) override {
            if (const ContactInfo* c = world().service<PhysicsWorld>()->currentContact())
                collider = c->otherCollider->name();
        }
    };
    auto& probe = pad.addComponent<Probe>();
    steps(w, 1);
    EXPECT_EQ(probe.collider, "Part0");
    // The current contact exists only while a handler is being called; after the step it is null
    // again, so handlers must copy what they want to keep, as the probe does with the name.
    EXPECT_EQ(w.service<PhysicsWorld>()->currentContact(), nullptr);
    (void)body;
}

TEST(PhysicsWorld, TheContactListsEveryTouchingColliderOfABody) {
    World w;
    SceneObject& body = compoundBody(w, {0, 0, 0});
    // Only one of the two touched parts carries the tag, so the tag query has to look through the
    // whole list of colliders and not just the root.
    body.findChild("Part1")->setTag("Vehicle");
    // The coin spans z 0.5 to 1.0: it overlaps Part1 up to 0.7 and Part2 from 0.8.
    SceneObject& pad = volume(w, "Coin", {0, 0, 0.75f}, {0.5f, 0.5f, 0.5f});  // between Part1 and Part2
    struct Probe : Component {
        std::vector<std::string> colliders;
        bool vehicle = false;
        void onTriggerEnter(SceneObject&) override {
            const ContactInfo* c = world().service<PhysicsWorld>()->currentContact();
            for (SceneObject* o : c->otherColliders) colliders.push_back(o->name());
            vehicle = c->otherTouchesWithTag("Vehicle");
        }
    };
    auto& probe = pad.addComponent<Probe>();
    steps(w, 1);
    EXPECT_EQ(probe.colliders, (std::vector<std::string>{"Part1", "Part2"}));
    EXPECT_TRUE(probe.vehicle);
}

TEST(PhysicsWorld, ContactsArriveInTheOrderTheObjectsMetThePhysicsWorld) {
    World w;
    SceneObject& pad = volume(w, "Pad", {0, 0, 0}, {10, 2, 10});
    // The names are deliberately out of alphabetical order, and all three boxes enter in the same
    // step. Sorting by name, or following the order in which Bullet happens to list pairs, would
    // not reliably give C, A, B.
    for (const char* name : {"C", "A", "B"})
        box(w, name, {0, 0, 0}, {1, 1, 1}).getComponent<RigidBody>()->setUseGravity(false);
    auto& journal = pad.addComponent<ContactJournal>();
    steps(w, 1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"enter:C", "enter:A", "enter:B"}));
}

// What happens to a body sitting in a volume, and what the volume is told.
struct LeaveCase {
    const char* name;
    // Run between two steps, never from inside a contact handler.
    std::function<void(World&, SceneObject& body)> act;
    // True when the act takes the body's collision object out of Bullet altogether, which lowers
    // the object count by one; false when the object stays and only its contact with the volume
    // ends.
    bool leavesBulletWorld = true;
};

class PhysicsWorldLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(PhysicsWorldLeave, TheVolumeIsToldTheBodyLeft) {
    World w;
    SceneObject& pad = volume(w, "Pad", {0, 0, 0}, {4, 2, 4});
    SceneObject& body = box(w, "Body", {0, 0, 0}, {1, 1, 1});
    body.getComponent<RigidBody>()->setUseGravity(false);
    auto& journal = pad.addComponent<ContactJournal>();
    steps(w, 2);
    // Stops here unless the body is known to be inside, since an exit means nothing without the
    // enter before it.
    ASSERT_EQ(journal.events, (std::vector<std::string>{"enter:Body"}));
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    const int before = physics.collisionObjectCount();
    GetParam().act(w, body);
    steps(w, 2);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"enter:Body", "exit:Body"}));
    // The pad and the body make 2 before the act, so 1 is expected after switching off or
    // destroying, and still 2 in the other cases.
    EXPECT_EQ(physics.collisionObjectCount(), before - (GetParam().leavesBulletWorld ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsWorldLeave,
    ::testing::Values(
        LeaveCase{"SwitchedOff", [](World&, SceneObject& b) { b.setActive(false); }},
        LeaveCase{"Destroyed", [](World& w, SceneObject& b) { w.destroy(b); }},
        // The body stays, without a shape.
        LeaveCase{"ColliderOff", [](World&, SceneObject& b) { b.getComponent<Collider>()->setEnabled(false); }, false},
        // The collider stays, as a static piece, which volumes do not report.
        LeaveCase{"BodyOff", [](World&, SceneObject& b) { b.getComponent<RigidBody>()->setEnabled(false); }, false},
        LeaveCase{"MovedAway",
                  [](World&, SceneObject& b) {
                      // The pad reaches only 2 m from its centre, so this is well outside. Writing
                      // the transform has to carry the Bullet body along, or the overlap would
                      // never end.
                      b.transform().position = {50, 0, 0};
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, ABodyComesBackIntoTheWorldWhenSwitchedOnAgain) {
    World w;
    ground(w);
    SceneObject& crate = box(w, "Crate", {0, 3, 0}, {1, 1, 1});
    steps(w, 1);
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    EXPECT_EQ(physics.collisionObjectCount(), 2);
    crate.setActive(false);
    // No step has run since the switch: the object leaves Bullet at once, not at the next step.
    EXPECT_EQ(physics.collisionObjectCount(), 1);
    crate.setActive(true);
    steps(w, 200);
    EXPECT_EQ(physics.collisionObjectCount(), 2);
    EXPECT_NEAR(crate.transform().position.y, 0.5f, 0.05f);  // fell onto the ground again
}

// Handlers that destroy objects while contacts are being delivered.
struct DestroyCase {
    const char* name;
    // Self is the crate carrying the handler, other is the pad or ground it touches. The last flag
    // picks a solid collision instead of a trigger volume.
    bool destroySelf, destroyOther, onCollision;
};

class PhysicsWorldDestroyInHandler : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(PhysicsWorldDestroyInHandler, IsSafeAndTheRestStillHearOfIt) {
    const DestroyCase c = GetParam();
    struct Destroyer : Component {
        DestroyCase c;
        // Points at a counter in the test body, because the component itself may be destroyed
        // before the count is read.
        int* calls;
        Destroyer(DestroyCase k, int* n) : c(k), calls(n) {}
        void act(SceneObject& other) {
            ++*calls;
            if (c.destroyOther) world().destroy(other);
            // The query that follows still calls world() on this component, so the destroyed
            // object has to stay usable until its handler returns.
            if (c.destroySelf) world().destroy(object());
            // Queries from inside a handler are fine too.
            world().service<PhysicsWorld>()->raycastDown({0, 10, 0});
        }
        // Each handler ignores the kind of contact its case is not about, so a call count of 1
        // also proves that the right kind arrived.
        void onTriggerEnter(SceneObject& other) override {
            if (!c.onCollision) act(other);
        }
        void onCollisionBegin(SceneObject& other) override {
            if (c.onCollision) act(other);
        }
    };
    World w;
    SceneObject& target = c.onCollision ? ground(w) : volume(w, "Pad", {0, 0, 0}, {4, 2, 4});
    auto& targetJournal = target.addComponent<ContactJournal>();
    // At 0.5 the crate starts just touching the ground, and gravity presses it on; at 0 it starts
    // inside the pad and floats there without gravity. Either way the contact is there in the
    // first step.
    SceneObject& crate = box(w, "Crate", {0, c.onCollision ? 0.5f : 0.0f, 0}, {1, 1, 1});
    crate.getComponent<RigidBody>()->setUseGravity(c.onCollision);
    int calls = 0;  // the destroyer may be gone when it is read
    crate.addComponent<Destroyer>(c, &calls);
    auto& crateJournal = crate.addComponent<ContactJournal>();  // told after the destroyer acted
    // Plain references would dangle once an object is destroyed; a Ref turns false instead, which
    // is what the checks below read.
    Ref<SceneObject> crateRef(&crate), targetRef(&target);
    steps(w, 1);
    EXPECT_EQ(calls, 1);
    (void)crateJournal;
    (void)targetJournal;
    steps(w, 10);
    // Ten more steps must not deliver the same contact again, neither to a surviving crate nor for
    // a destroyed one.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bool(crateRef), !c.destroySelf);
    EXPECT_EQ(bool(targetRef), !c.destroyOther);
    // One Bullet object for each survivor: 1 when only one side is destroyed, 0 when both are.
    const int left = (c.destroySelf ? 0 : 1) + (c.destroyOther ? 0 : 1);
    EXPECT_EQ(w.service<PhysicsWorld>()->collisionObjectCount(), left);
    if (!c.destroySelf) {
        auto* j = crateRef->getComponent<ContactJournal>();
        const std::string other = c.onCollision ? "Ground" : "Pad";
        EXPECT_EQ(j->count(c.onCollision ? "begin:" + other : "enter:" + other), 1);
        // A volume that is destroyed still counts as left, so the survivor gets a matching exit.
        // Only triggers are checked for this; no end of a collision is expected here.
        if (c.destroyOther && !c.onCollision) {
            EXPECT_EQ(j->count("exit:Pad"), 1);
        }
    }
    if (!c.destroyOther) {
        auto* j = targetRef->getComponent<ContactJournal>();
        // The second side hears of the contact even when the first destroyed itself over it.
        EXPECT_EQ(j->count(c.onCollision ? "begin:Crate" : "enter:Crate"), 1);
        if (c.destroySelf && !c.onCollision) {
            EXPECT_EQ(j->count("exit:Crate"), 1);
        }
    }
}

// The flags in each row read destroySelf, destroyOther, onCollision. Three ways of destroying
// times two kinds of contact give the six rows.
INSTANTIATE_TEST_SUITE_P(
    Handlers, PhysicsWorldDestroyInHandler,
    ::testing::Values(DestroyCase{"TriggerOther", false, true, false}, DestroyCase{"TriggerSelf", true, false, false},
                      DestroyCase{"TriggerBoth", true, true, false}, DestroyCase{"CollisionOther", false, true, true},
                      DestroyCase{"CollisionSelf", true, false, true}, DestroyCase{"CollisionBoth", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, ARayFromAboveATaggedPadReportsItsTagAndDistance) {
    World w;
    ground(w);
    SceneObject& pad = w.createObject("Marker");
    pad.setTag("Load");
    // The pad is 0.1 thick and centred at 0.05, so its top lies at 0.1 and a ray from 12 travels
    // 11.9. The ray starts off the pad's centre but inside its 3 m square.
    pad.transform().position = {5, 0.05f, -3};
    pad.addComponent<Collider>(ColliderShape::box({3, 0.1f, 3}));
    auto hit = w.service<PhysicsWorld>()->raycastDown({5.5f, 12.0f, -3.2f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &pad);
    EXPECT_EQ(hit->tag, "Load");
    EXPECT_NEAR(hit->distance, 12.0f - 0.1f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    auto road = w.service<PhysicsWorld>()->raycastDown({20, 12, 0});
    ASSERT_TRUE(road);
    EXPECT_EQ(road->tag, "Road");
    EXPECT_NEAR(road->distance, 12.0f, 1e-3f);
}

TEST(PhysicsWorld, ARayIgnoresTheCallersOwnCollidersButNotOthers) {
    World w;
    ground(w);
    SceneObject& body = compoundBody(w, {0, 3, 0});
    SceneObject* part = body.findChild("Part1");
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    auto own = physics.raycastDown({0, 10, 0});
    ASSERT_TRUE(own);
    EXPECT_EQ(own->object, part);  // the compound's child that was hit
    // The ignored object is the root, while the colliders sit on its children: ignoring a body has
    // to cover all the parts below it.
    auto past = physics.raycastDown({0, 10, 0}, PhysicsWorld::kDefaultRayLength, &body);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->tag, "Road");
    EXPECT_NEAR(past->distance, 10.0f, 1e-3f);
}

TEST(PhysicsWorld, ARayIsLongButFinite) {
    World w;
    ground(w);
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    EXPECT_TRUE(physics.raycastDown({0, 9000, 0}));
    // The default length therefore lies between 9000 and 20000; the next line shows that the same
    // start does hit when given a longer ray.
    EXPECT_FALSE(physics.raycastDown({0, 20000, 0}));
    EXPECT_TRUE(physics.raycastDown({0, 20000, 0}, 30000.0f));
    EXPECT_FALSE(physics.raycastDown({500, 10, 0}));  // beside the ground: nothing below
}

TEST(PhysicsWorld, ARayHitsTriggerVolumesUnlessAskedNotTo) {
    World w;
    ground(w);
    // The volume's top is at y 2, above the road, so it is the first thing on the ray's way down.
    volume(w, "Finish", {0, 1, 0}, {4, 2, 4});
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    EXPECT_EQ(physics.raycastDown({0, 10, 0})->tag, "Finish");
    RayOptions solidOnly;
    solidOnly.hitTriggers = false;
    EXPECT_EQ(physics.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, solidOnly)->tag, "Road");
}

TEST(PhysicsWorld, ARayAskedForStaticPiecesPassesMovingBodies) {
    World w;
    ground(w);
    box(w, "Crate", {0, 3, 0}, {2, 2, 2}, BodyType::Kinematic);
    box(w, "Ball", {0, 6, 0}, {1, 1, 1}, BodyType::Kinematic);
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    EXPECT_EQ(physics.raycastDown({0, 10, 0})->object->name(), "Ball");
    RayOptions scenery;
    // Kinematic bodies count as moving here, so the ray passes the ball and then the crate before
    // it meets the road.
    scenery.staticOnly = true;
    EXPECT_EQ(physics.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, scenery)->tag, "Road");
}

TEST(PhysicsWorld, ASightOnlyPieceIsSeenOnlyByTheRaysThatAskAndStopsNothing) {
    World w;
    ground(w);
    SceneObject& crown = w.createObject("Crown");
    crown.setTag("Crown");
    crown.transform().position = {0, 4, 0};
    crown.addComponent<Collider>(ColliderShape::box({4, 2, 4})).setSightOnly(true);
    auto& journal = box(w, "Falling", {0, 8, 0}, {1, 1, 1}).addComponent<ContactJournal>();
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    // The falling box starts at y 8, right in the ray's path, so it is ignored here and in the
    // sight ray below; otherwise it would be the first hit.
    EXPECT_EQ(physics.raycastDown({0, 10, 0}, 100.0f, w.find("Falling"))->tag, "Road") << "a plain ray passes through";
    RayOptions sight;
    sight.hitTriggers = false;
    sight.hitSightOnly = true;
    sight.ignore = w.find("Falling");
    const auto seen = physics.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, sight);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->tag, "Crown");
    // The crown is 2 high and centred at 4, so its top is at 5, and a ray from 10 meets it after 5
    // m.
    EXPECT_NEAR(seen->distance, 5.0f, 1e-3f);
    // A body falls through it to the ground, and nobody hears of it.
    steps(w, 150);
    EXPECT_NEAR(w.find("Falling")->worldPosition().y, 0.5f, 0.05f);
    EXPECT_EQ(journal.count("enter:Crown"), 0);
    EXPECT_EQ(journal.count("begin:Crown"), 0);
}

TEST(PhysicsWorld, ARaySeesAnObjectSwitchedOffNoMore) {
    World w;
    ground(w);
    SceneObject& pad = volume(w, "Load", {0, 0.05f, 0}, {3, 0.1f, 3});
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    EXPECT_EQ(physics.raycastDown({0, 10, 0})->tag, "Load");
    // Switching the collider off must take effect for the very next ray, without a step.
    pad.getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(physics.raycastDown({0, 10, 0})->tag, "Road");
}

// Bullet's own ray test drifts by tenths of a metre on slabs this size; wheels would feel a
// rippled road and parking probes the wrong distance.
class PhysicsWorldLargeGround : public ::testing::TestWithParam<float> {};

TEST_P(PhysicsWorldLargeGround, ARayMeetsALargeSlabExactly) {
    const float size = GetParam();
    World w;
    ground(w, size);
    PhysicsWorld& physics = PhysicsWorld::install(w);
    for (int i = 0; i < 50; ++i) {
        // The points scatter over the slab but stay within 0.45 of its size from the centre, short
        // of the edge at 0.5. Heights run from 1.0 to 1.4, for example 1.2 at i = 7, so a 2 m ray
        // always reaches.
        const glm::vec3 from{size * 0.45f * std::sin(0.7f * i), 1.0f + 0.1f * static_cast<float>(i % 5),
                             size * 0.45f * std::cos(1.3f * i)};
        auto hit = physics.raycastDown(from, 2.0f);
        ASSERT_TRUE(hit) << "missed at " << from.x << ", " << from.z;
        // The slab's top is at y 0, so the distance equals the starting height. The tolerance is
        // the same for 10 m and 5000 m, so the error may not grow with size.
        EXPECT_NEAR(hit->distance, from.y, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhysicsWorldLargeGround, ::testing::Values(10.0f, 1000.0f, 5000.0f));

namespace {

// Scenery of every kind a sight line meets: a triangle mesh of two walls, a box, a post, a
// sight-only crown, a trigger volume and a body that moves.
void sightScenery(World& w) {
    ground(w);
    auto walls = std::make_shared<TriangleMesh>();
    for (float x : {-6.0f, 7.0f}) {
        // Index of this wall's first vertex, 0 for the first and 4 for the second, so the
        // triangles of the second wall do not point back at the first: it gets 4, 5, 6 and 4, 6,
        // 7.
        const auto base = static_cast<std::uint32_t>(walls->vertices.size());
        for (glm::vec3 v : {glm::vec3(x, 0, -10), glm::vec3(x, 0, 10), glm::vec3(x, 6, 10), glm::vec3(x, 6, -10)})
            walls->vertices.push_back(v);
        walls->indices.insert(walls->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    w.createObject("Walls").addComponent<Collider>(ColliderShape::triangles(walls));
    SceneObject& block = w.createObject("Block");
    block.transform().position = {2, 2, -6};
    // Turned so that its sides are not aligned with the axes and a ray's hit depends on the
    // rotation.
    block.transform().rotation = glm::angleAxis(0.4f, glm::vec3(0, 1, 0));
    block.addComponent<Collider>(ColliderShape::box({3, 4, 2}));
    SceneObject& post = w.createObject("Post");
    post.transform().position = {-3, 3, 5};
    post.addComponent<Collider>(ColliderShape::cylinder(0.3f, 6.0f));
    SceneObject& crown = w.createObject("Crown");
    crown.transform().position = {3, 5, 4};
    crown.addComponent<Collider>(ColliderShape::box({3, 2, 3})).setSightOnly(true);
    volume(w, "Finish", {0, 1, 0}, {2, 2, 2});
    box(w, "Crate", {-2, 1, -3}, {1, 1, 1}, BodyType::Kinematic);
}

// Two misses count as the same, a hit and a miss do not. Floats are compared exactly on purpose:
// the bundle must give the very same answer, not a close one.
bool sameHit(const std::optional<RayHit>& a, const std::optional<RayHit>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a ||
           (a->object == b->object && a->distance == b->distance && a->point == b->point && a->normal == b->normal);
}

}  // namespace

// A bundle of rays from one origin answers each ray exactly as a ray of its own would, for every
// kind of query, among rays that hit each kind of piece, miss everything or are no ray at all.
TEST(PhysicsWorld, RaysCastAsABundleAnswerAsEachRayAlone) {
    World w;
    sightScenery(w);
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    RayOptions plain, sight, solid;
    // Sight sees static and sight-only pieces but no triggers; solid sees moving bodies except the
    // crate, and neither triggers nor the crown; plain keeps the defaults.
    sight.hitTriggers = false;
    sight.staticOnly = true;
    sight.hitSightOnly = true;
    solid.hitTriggers = false;
    solid.ignore = w.find("Crate");
    int hits = 0, rays = 0;
    for (const glm::vec3 origin : {glm::vec3(0, 2, 0), glm::vec3(1, 4, -1), glm::vec3(-1, 0.5f, 2)}) {
        for (const RayOptions* options : {&plain, &sight, &solid}) {
            // A fan of 20 directions all round, some up and some down, of lengths from 2 to 30 m,
            // and one that is no ray at all.
            std::vector<RayQuery> fan;
            for (int i = 0; i < 20; ++i) {
                const float a = 0.7f * static_cast<float>(i);
                const glm::vec3 dir(std::cos(a), 0.6f * std::sin(1.3f * a), std::sin(a));
                // Directions are scaled by 1.0 to 2.9 and so are not unit length: both kinds of
                // query must treat that length alike, or distances would differ.
                fan.push_back({dir * (1.0f + 0.1f * static_cast<float>(i)), 2.0f + 1.5f * static_cast<float>(i)});
            }
            fan.push_back({glm::vec3(0.0f), 5.0f});
            // One slot for each ray, in the order of the fan; the comparison below pairs them by
            // index.
            std::vector<std::optional<RayHit>> bundle(fan.size());
            physics.raycasts(origin, fan, bundle, *options);
            for (std::size_t i = 0; i < fan.size(); ++i) {
                const auto alone = physics.raycast(origin, fan[i].direction, fan[i].maxDistance, *options);
                EXPECT_TRUE(sameHit(bundle[i], alone)) << "ray " << i << " from " << origin.x << "," << origin.y;
                hits += alone ? 1 : 0;
                ++rays;
            }
        }
    }
    // The table reaches both answers plenty of times.
    EXPECT_GT(hits, rays / 4);
    // Three origins, three option sets and 21 rays make 189, so hits must lie between 48 and 141.
    // Without these bounds a scene where everything misses would pass the comparison and prove
    // nothing.
    EXPECT_LT(hits, rays - rays / 4);
}
