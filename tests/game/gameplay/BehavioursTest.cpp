// The small components of a level: cameras, arrows, spin, scrolling, self-destruction, the brake
// pedal's feedback, the truck's engine values, coins and the gauge.

#include "engine/core/NumberedName.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/data/Vehicle.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CoinsController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RayCastControllerScript.h"
#include "game/gameplay/SmallBehaviours.h"
#include "game/gameplay/TruckController.h"
#include "game/gameplay/TruckTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

// One step is a sixtieth of a second of real time, so the loop counts below are durations: 30
// steps are half a second, 120 are two seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Gives the turn about +Y in degrees from 0 up to 360, with 0 looking along -Z, so it matches the
// angle given to angleAxis. A turn of 200 degrees comes out of atan2 as -160 and is lifted by 360
// back to 200.
float HeadingOf(const engine::SceneObject& o) {
    const glm::vec3 f = o.forward();
    float h = glm::degrees(std::atan2(-f.x, -f.z));
    return h < 0 ? h + 360.0f : h;
}

// In the garage x starts from the camera's own turn, here 200; elsewhere it starts at -15 whatever
// way the camera faces. The target is turned to 360 - x, which gives the headings 160 and 15.
TEST(Behaviours, MoveCameraStartsAtItsValueAndTurnsByDrags) {
    for (bool garage : {false, true}) {
        engine::World w;
        auto& cam = w.createObject("Cam");
        cam.addComponent<engine::Camera>();
        cam.transform().rotation = glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0));
        auto& target = w.createObject("Truck");
        auto& mc = cam.addComponent<MoveCamera>();
        mc.target.reset(&target);
        mc.isGarage = garage;
        mc.canDrag = true;
        for (int i = 0; i < 30; ++i) w.step(kFrame);  // past the 0.3 s start
        EXPECT_NEAR(mc.x(), garage ? 200.0f : -15.0f, 0.01f) << garage;
        EXPECT_NEAR(HeadingOf(target), garage ? 160.0f : 15.0f, 0.01f) << garage;
        // One finger turns by 175 * 0.02 = 3.5 per pixel, so 10 pixels add 35.
        mc.Drag(1, true, 10.0f, 0.0f);  // +10 px with one finger: +35
        EXPECT_NEAR(mc.x(), (garage ? 200.0f : -15.0f) + 35.0f, 0.01f);
        const float x = mc.x();
        mc.Drag(1, false, 10.0f, 0.0f);  // a touch that did not move
        mc.Drag(3, true, 10.0f, 1.0f);   // three fingers
        EXPECT_FLOAT_EQ(mc.x(), x);
        // With two fingers the moved flag does not matter: it is false here and the view still
        // turns. The 10 pixel argument was 0, so the change comes from the last argument alone, 2
        // * 0.875 = 1.75.
        mc.Drag(2, false, 0.0f, 2.0f);  // two fingers: the pointer axis
        EXPECT_NEAR(mc.x(), x + 2.0f * 175.0f * 0.005f, 0.001f);
    }
}

// Real finger events through the frame loop: each finger's movement is measured from its own
// last place, so a second finger far away adds nothing but its own movement.
TEST(Behaviours, MoveCameraMeasuresEachFingerFromItsOwnLastPlace) {
    // The expected changes are 35 for one finger and 0.875 per pixel for two, which makes 0.875
    // and -2.625.
    const struct {
        const char* what;
        int fingers;     // down before the move
        float moveBy;    // pixels the last finger moves
        float expected;  // change of x
    } cases[] = {
        {"one finger", 1, 10.0f, 10.0f * 175.0f * 0.02f},
        {"two fingers, one moves 1 px", 2, 1.0f, 1.0f * 175.0f * 0.005f},
        {"two fingers, one moves -3 px", 2, -3.0f, -3.0f * 175.0f * 0.005f},
    };
    for (const auto& c : cases) {
        engine::World w;
        auto& cam = w.createObject("Cam");
        cam.addComponent<engine::Camera>();
        auto& target = w.createObject("Truck");
        auto& mc = cam.addComponent<MoveCamera>();
        mc.target.reset(&target);
        mc.canDrag = true;
        // Lets the start phase pass first, so that x rests at -15 before a finger goes down.
        for (int i = 0; i < 30; ++i) w.step(kFrame);
        // The fingers stand 436 pixels apart. Measuring one finger from the other's place would
        // add about 436 * 0.875 = 381 to x, far outside the tolerance.
        const float xs[] = {600.0f, 1036.0f};
        // The fingers go down in a frame of their own, so each has a last place before the move is
        // measured.
        for (int f = 0; f < c.fingers; ++f) w.input().pushPointer({f, engine::PointerPhase::Down, {xs[f], 400.0f}});
        w.step(kFrame);
        const float before = mc.x();
        EXPECT_NEAR(before, -15.0f, 1e-3f) << c.what << ": fingers going down turn nothing";
        // The first finger down is the one that moves: the other one's place lies 436 px away.
        w.input().pushPointer({0, engine::PointerPhase::Move, {xs[0] + c.moveBy, 400.0f}});
        w.step(kFrame);
        EXPECT_NEAR(mc.x() - before, c.expected, 1e-3f) << c.what;
        // The heading is 360 - x brought into one turn. The extra 720 keeps the value positive,
        // because fmod keeps the sign of its first argument: x = 20 gives 1060, and so 340.
        EXPECT_NEAR(HeadingOf(target), std::fmod(360.0f - mc.x() + 720.0f, 360.0f), 0.01f) << c.what;
        // A second move goes on from where the finger now is.
        w.input().pushPointer({0, engine::PointerPhase::Move, {xs[0] + 2.0f * c.moveBy, 400.0f}});
        w.step(kFrame);
        // Counted from before the first move. If the second move were measured from where the
        // finger went down, the total would be three times the expected change instead of twice.
        EXPECT_NEAR(mc.x() - before, 2.0f * c.expected, 1e-3f) << c.what;
    }
}

// canDrag is left at its default here. The 40 frames run past the 0.3 s start, when a draggable
// view would have turned the target to 15 degrees.
TEST(Behaviours, MoveCameraWithoutDragKeepsTheTargetsRotation) {
    engine::World w;
    auto& cam = w.createObject("Cam");
    cam.addComponent<engine::Camera>();
    auto& target = w.createObject("Truck");
    target.transform().rotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
    cam.addComponent<MoveCamera>().target.reset(&target);
    for (int i = 0; i < 40; ++i) w.step(kFrame);
    EXPECT_NEAR(HeadingOf(target), 70.0f, 0.01f);
}

// The camera stands at the origin and the truck at +X, a quarter turn away from the first view.
// The test never sets the vehicle; the component has to find it by its "Player" tag, even though
// the truck appears a frame later.
TEST(Behaviours, CameraFollowTurnsTowardThePlayerWithoutMovingOrOvershooting) {
    engine::World w;
    auto& cam = w.createObject("Cam");
    cam.addComponent<engine::Camera>();
    auto& follow = cam.addComponent<CameraFollow>();
    w.step(kFrame);  // no player yet: nothing happens, and it keeps looking
    auto& truck = w.createObject("Truck");
    truck.setTag("Player");
    truck.transform().position = {10, 0, 0};
    // The view turns in game time: paused, it stands still.
    w.step(kFrame);
    // Taken after one frame with the truck present, when turning may already have begun. The 30
    // paused frames must not add to it.
    const glm::vec3 facing = cam.forward();
    w.time().timeScale = 0.0f;
    for (int i = 0; i < 30; ++i) w.step(kFrame);
    EXPECT_NEAR(glm::length(cam.forward() - facing), 0.0f, 1e-6f) << "the view turned while the game was paused";
    w.time().timeScale = 1.0f;
    // No angle can exceed 180, so the first comparison passes. After that the angle may not grow,
    // and a view that swung past the truck would show up as a growing angle.
    float last = 180.0f;
    for (int i = 0; i < 120; ++i) {
        w.step(kFrame);
        const glm::vec3 to = glm::normalize(truck.worldPosition() - cam.worldPosition());
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
        // and the comparison below would fail. The clamp prevents that.
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(cam.forward(), to), -1.0f, 1.0f)));
        EXPECT_LE(angle, last + 1e-3f);
        last = angle;
    }
    EXPECT_LT(last, 0.5f);
    EXPECT_EQ(follow.vehicle.get(), &truck);
    EXPECT_EQ(cam.worldPosition(), glm::vec3(0));
}

TEST(Behaviours, ArrowSignLightsOneAfterAnotherInRealTime) {
    engine::World w;
    w.time().timeScale = 0.0f;  // blinking goes on while the game stands still
    auto& sign = w.createObject("Sign");
    auto& arrows = sign.addComponent<ArrowAnimator>();
    // The arrows are children of the sign and start out lit, which is why the first count seen is
    // 3.
    for (int i = 0; i < 3; ++i) arrows.arrowObjects.emplace_back(&w.createObject(engine::numberedName("A", i), &sign));
    auto lit = [&] {
        int n = 0;
        for (auto& a : arrows.arrowObjects) n += a->activeSelf() ? 1 : 0;
        return n;
    };
    std::vector<int> seen;
    for (int i = 0; i < 50; ++i) {
        w.step(kFrame);
        // Only changes are recorded. How long each state lasts is left open, as long as five
        // changes fit into the 50 frames, about 0.83 s.
        if (seen.empty() || seen.back() != lit()) seen.push_back(lit());
    }
    // All dark, then one, two, three, and dark again.
    const std::vector<int> want{3, 0, 1, 2, 3, 0};
    // Has to stop the test when too few states were seen, because the next line reads six elements
    // from seen.
    ASSERT_GE(seen.size(), want.size());
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), want);
}

// One frame with a direction of length 1 turns the object by 10 degrees.
TEST(Behaviours, RotatorTurnsPerFrameAndDestroyerWaitsItsTime) {
    engine::World w;
    auto& spin = w.createObject("Spin");
    auto& r = spin.addComponent<ObjectRotator>();
    r.direction = {0, 1, 0};
    w.step(kFrame);
    EXPECT_NEAR(HeadingOf(spin), 10.0f, 0.01f);

    auto& gone = w.createObject("Gone");
    gone.addComponent<ObjectDestroyer>();
    // The Ref turns false once the object is destroyed, so it can still be asked when the plain
    // reference may no longer be used. After 110 frames, 1.83 s, the object must be there; after
    // 130, 2.17 s, it must be gone.
    engine::Ref<engine::SceneObject> ref(&gone);
    for (int i = 0; i < 110; ++i) w.step(kFrame);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 20; ++i) w.step(kFrame);
    EXPECT_FALSE(ref) << "gone two seconds after it started";
}

TEST(Behaviours, TilesScrollByScaledTime) {
    engine::World w;
    auto& o = w.createObject("Belt");
    auto& rend = o.addComponent<engine::MeshRenderer>();
    auto& tiles = o.addComponent<MaterialTilesRotator>();
    tiles.offset_X = 1.0f;
    for (int i = 0; i < 60; ++i) w.step(kFrame);
    // An offset of 1 scrolls half a texture unit per second. The tolerance of 0.02 is worth about
    // two frames of 0.0083 each, so the exact frame in which scrolling begins does not matter.
    EXPECT_NEAR(rend.textureOffset.x, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(rend.textureOffset.y, 0.0f);
    w.time().timeScale = 0.0f;
    const float x = rend.textureOffset.x;
    for (int i = 0; i < 30; ++i) w.step(kFrame);
    EXPECT_FLOAT_EQ(rend.textureOffset.x, x);
}

TEST(Behaviours, TheBrakeReleaseGivesBackTheStartingDragOnceTheTruckExists) {
    engine::World w;
    engine::PhysicsWorld::install(w);
    auto& gm = w.createObject("GameManager").addComponent<GameManager>();
    auto& pedal = w.createObject("Pedal").addComponent<BrakeController>();
    w.step(kFrame);  // the pedal's first frame comes before the truck
    engine::SceneObject& truck = BuildTruck(w, "Truck0", {0, 0, 0});
    gm.vehicle.reset(&truck);
    // Gives the pedal time to notice the truck that the GameManager now holds and to record its
    // drag. This must happen before the drag is changed below, or 7 would be taken for the
    // starting value.
    for (int i = 0; i < 40; ++i) w.step(kFrame);
    EXPECT_FLOAT_EQ(pedal.originalDrag(), kTruckDrag);
    truck.getComponent<engine::RigidBody>()->setDrag(7.0f);  // a hurdle crash
    // The body has a drag of 7 at the moment of pressing, so the release must write back the
    // recorded starting drag and not the one found when the pedal went down.
    pedal.OnPointerDown();
    pedal.OnPointerUp();
    EXPECT_FLOAT_EQ(truck.getComponent<engine::RigidBody>()->drag(), kTruckDrag);
}

TEST(Behaviours, TheTruckRecordsEngineValuesReachTheTruckWhenAllowed) {
    engine::World w;
    for (bool allowed : {true, false}) {
        // Both passes build a "Truck2" in the same world, so the checks go through the returned
        // reference; a search by name could find the other truck.
        engine::SceneObject& truck = BuildTruck(w, "Truck2", {0, 0, 0});
        Vehicle record;
        record.canEngineBehaviourChange = allowed;
        record.engineSpeed = 77.0f;
        record.engineTorque = 1234.0f;
        // The record's values replace the truck's only if canEngineBehaviourChange is set;
        // otherwise the truck keeps those of its template.
        TruckController::ApplyEngineValues(&record, truck);
        auto* vp = truck.getComponent<engine::VehiclePhysics>();
        EXPECT_FLOAT_EQ(vp->maxSpeed, allowed ? 77.0f : FindTruckTemplate("Truck2")->maxSpeed);
        EXPECT_FLOAT_EQ(vp->engineTorque, allowed ? 1234.0f : FindTruckTemplate("Truck2")->engineTorque);
    }
}

// The gauge on a finish pad: 72 aligned frames win; turned 25 degrees it holds; the road empties it.
TEST(Behaviours, TheGaugeFillsOnlyWhileAlignedAndHoldsWhileTurnedAway) {
    engine::World w;
    engine::PhysicsWorld::install(w);
    auto& gm = w.createObject("GameManager").addComponent<GameManager>();
    auto& barObj = w.createObject("Gauge");
    auto& bar = barObj.addComponent<engine::ui::Image>();
    gm.pickFillBar.reset(&bar);
    auto& road = w.createObject("Road");
    // As full sizes, the road's top lies at y = 0 and the pad fills y from 0 to 0.06, so a look
    // down from 1.5 meets the pad first. The pad is 4 wide and ends at x = 2, which leaves only
    // road at x = 10.
    road.addComponent<engine::Collider>(engine::ColliderShape::box({50, 0.2f, 50}));
    road.transform().position = {0, -0.1f, 0};
    auto& pad = w.createObject("FinishPad");
    pad.setTag("Finish");
    pad.addComponent<engine::Collider>(engine::ColliderShape::box({4, 0.06f, 8}));
    pad.transform().position = {0, 0.03f, 0};
    auto& probeOwner = w.createObject("Truck");
    probeOwner.transform().position = {0, 1.5f, 0};
    auto& probe = probeOwner.addComponent<RayCastControllerScript>();
    // Each aligned frame adds 0.014, so 40 of them give 0.56: partly full, with room to show both
    // holding and emptying.
    for (int i = 0; i < 40; ++i) w.step(kFrame);
    EXPECT_NEAR(probe.fillAmount(), 40 * 0.014f, 1e-3f);
    EXPECT_TRUE(barObj.activeSelf());
    probeOwner.transform().rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 1, 0));
    for (int i = 0; i < 30; ++i) w.step(kFrame);
    EXPECT_NEAR(probe.fillAmount(), 40 * 0.014f, 1e-3f) << "turned away, it holds";
    probeOwner.transform().rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    w.step(kFrame);
    EXPECT_NEAR(probe.fillAmount(), 40 * 0.014f, 1e-3f) << "facing the other way never fills";
    gm.PauseGame();
    probeOwner.transform().rotation = glm::quat(1, 0, 0, 0);
    // If paused frames counted, these 40 would bring the gauge to 80 * 0.014 = 1.12 and win the
    // level.
    for (int i = 0; i < 40; ++i) w.step(kFrame);
    EXPECT_FALSE(gm.isLevelComplete) << "behind the pause screen a parked truck does not win";
    gm.ResumeGame();
    // Off the pad onto the road: the gauge empties and hides.
    probeOwner.transform().position = {10, 1.5f, 0};
    // A single frame on the road takes the gauge from 0.56 to 0, so it empties at once. The count
    // of 72 below depends on this fresh start.
    w.step(kFrame);
    EXPECT_FLOAT_EQ(probe.fillAmount(), 0.0f);
    EXPECT_FALSE(barObj.activeSelf());
    probeOwner.transform().position = {0, 1.5f, 0};
    // 71 frames give 0.994, just short of full; the 72nd gives 1.008 and completes the level.
    for (int i = 0; i < 71; ++i) w.step(kFrame);
    EXPECT_FALSE(gm.isLevelComplete);
    w.step(kFrame);
    EXPECT_TRUE(gm.isLevelComplete) << "the 72nd aligned frame wins";
}

}  // namespace

namespace {

// The tag is put on the truck's part that carries the collider, and flies says whether touching
// that part must send the coin off.
struct CoinCase {
    const char* tag;
    bool flies;
};

// A route coin flies off and counts only for the truck's colliders tagged "Vehicle".
TEST(Behaviours, ARouteCoinCountsOnlyForTheTrucksVehicleColliders) {
    for (const CoinCase& c : {CoinCase{"Vehicle", true}, CoinCase{"CarBody", false}}) {
        SCOPED_TRACE(c.tag);
        engine::World w;
        engine::PhysicsWorld::install(w);
        auto& gm = w.createObject("GameManager").addComponent<GameManager>();
        auto& coin = w.createObject("Coin");
        coin.transform().position = {0, 1.6f, 0};
        coin.addComponent<engine::Collider>(engine::ColliderShape::cylinder(1.4f, 3.0f), true);
        auto& cc = coin.addComponent<CoinsController>();
        // A body falls through the coin.
        auto& body = w.createObject("Truck");
        body.transform().position = {0, 6, 0};
        body.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, 100.0f);
        // The collider sits on a child, and only the child is tagged. The body's own object stays
        // untagged, so the coin has to go by the collider that touched it.
        auto& part = w.createObject("Part", &body);
        part.setTag(c.tag);
        part.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
        // The part falls from 6 to the coin at 1.6, which takes about 0.95 s under ordinary
        // gravity, so 1.5 s is enough. It overlaps the coin for several frames and must still
        // start no more than one flight.
        for (int i = 0; i < 90; ++i) w.step(kFrame);
        EXPECT_EQ(cc.flights(), c.flies ? 1 : 0);
        // Another 250 frames, a little over four seconds, let the flight end before the count and
        // the coin's state are read. One coin is worth 10.
        for (int i = 0; i < 60 * 4 + 10; ++i) w.step(kFrame);
        EXPECT_EQ(gm.collectedCoin, c.flies ? 10 : 0);
        EXPECT_EQ(coin.activeSelf(), !c.flies);
    }
}

TEST(Behaviours, AnInterfaceCoinFliesToItsTargetInRealTimeAndShowsIt) {
    engine::World w;
    w.time().timeScale = 0.0f;
    auto& target = w.createObject("Counter");
    target.transform().position = {100, 50, 0};
    // Hidden at first, so that finding it active later shows that the coin's arrival switched it
    // on.
    target.setActive(false);
    auto& coin = w.createObject("FlyingCoin");
    // The coin stays inactive until its target is set, so the animation cannot begin without one.
    coin.setActive(false);
    coin.addComponent<CoinAnimation>().target.reset(&target);
    coin.setActive(true);
    for (int i = 0; i < 40; ++i) w.step(kFrame);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_NEAR(coin.transform().position.x, 100.0f, 1e-3f);
}

}  // namespace
