/*
 * Checks the truck templates and the way the built trucks drive: size, mass and power, garage
 * values, top speed, braking, turning, gears, walls, slopes, drops and kerbs. Most driving tests
 * use Drive, which builds the proving ground, places a truck, lets it settle and then steps the
 * world with a held input. Its run() watches a fixed time and its until() waits for a condition.
 * Limits come from the template or the vehicle where possible, so retuning a truck moves the
 * expectations with it. Simulated time depends on step counts alone, not on the speed of the
 * machine.
 */
#include "game/gameplay/TruckTemplates.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GearButton.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/data/ContentLoader.h"
#include "game/scenes/ProvingGround.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using game::ProvingGroundLayout;

namespace {

// 50 steps per second; the step counts in the loops below rely on it, for example 600 steps for 12
// s.
constexpr float kStep = 0.02f;

// A truck on the proving ground, settled on its wheels.
struct Drive {
    // Holds the objects that the three pointers below refer to, so they are valid as long as this
    // Drive is.
    World world;
    SceneObject* truck = nullptr;
    VehiclePhysics* vehicle = nullptr;
    RigidBody* body = nullptr;

    // Ends with half a second without input (25 steps), so a test starts with the wheels loaded
    // and not in the middle of a drop.
    explicit Drive(const std::string& name, glm::vec3 at = ProvingGroundLayout::kSpawn) {
        game::BuildProvingGround(world);
        truck = &game::BuildTruck(world, name, at);
        vehicle = truck->getComponent<VehiclePhysics>();
        body = truck->getComponent<RigidBody>();
        run(0.5f, {});
    }
    // Sets the input once and holds it for the whole time. The callback sees the state after each
    // step, and the input stays set when run() returns.
    void run(float seconds, DrivingInput input, const std::function<void()>& eachStep = {}) {
        vehicle->setInput(input);
        // Rounds because 0.5 / 0.02 may come out just below 25 in floating point, and plain
        // truncation would then lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
            world.step(kStep);
            if (eachStep) eachStep();
        }
    }
    // Steps until `done` or the time is up; returns the seconds it took, or -1.
    float until(float seconds, DrivingInput input, const std::function<bool()>& done) {
        vehicle->setInput(input);
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
            world.step(kStep);
            // Tested after the step, so a condition that already holds still takes one step and
            // returns 0.02. Success is therefore greater than 0, which is what the callers assert.
            if (done()) return static_cast<float>(i + 1) * kStep;
        }
        return -1.0f;
    }
    glm::vec3 position() const { return truck->worldPosition(); }
    float upright() const { return truck->up().y; }
    // How far the lowest wheel is drawn below a flat road at y = 0.
    float deepestWheel() const {
        float deepest = -1e9f;
        // The radius minus the height of the wheel's centre: radius 0.5 with its centre at 0.48 is
        // 0.02 inside the road, and at 0.6 it is -0.1, clear of it.
        for (const WheelSetup& w : vehicle->wheels())
            deepest = std::max(deepest, w.radius - w.visual->worldPosition().y);
        return deepest;
    }
};

// The fields are steering, throttle, brake and handbrake, in that order.
const DrivingInput kFullThrottle{0.0f, 1.0f, 0.0f, false};
const DrivingInput kFullBrake{0.0f, 0.0f, 1.0f, false};

// Facing -X gives atan2(1, 0), a quarter turn to the left. The result jumps between pi and -pi
// when the truck faces +Z, so code that adds up turns has to undo the jump.
float heading(const SceneObject& o) {
    const glm::vec3 f = o.forward();
    return std::atan2(-f.x, -f.z);  // 0 facing -Z, growing to the left
}

}  // namespace

TEST(TruckTemplates, SixTrucksRiseInSizeMassAndEngineFromFirstToLast) {
    const auto& all = game::TruckTemplates();
    ASSERT_EQ(all.size(), 6u);
    // Each truck is compared with the one before it, so two equal neighbours fail too. The first
    // has no neighbour and is only checked by name.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, "Truck" + std::to_string(i));
        if (i == 0) continue;
        EXPECT_GT(all[i].length, all[i - 1].length) << all[i].name;
        EXPECT_GT(all[i].mass, all[i - 1].mass) << all[i].name;
        EXPECT_GT(all[i].maxSpeed, all[i - 1].maxSpeed) << all[i].name;
        EXPECT_GT(all[i].engineTorque, all[i - 1].engineTorque) << all[i].name;
    }
}

// The garage shows the catalogue's speed, torque, handling and brake as bars; each truck's
// physics is built from the same values, so a longer bar is a faster, stronger, better steering
// or better braking truck.
TEST(TruckTemplates, TheCatalogueCarriesTheValuesEachTemplateIsBuiltFrom) {
    game::ContentLoader loader(testsupport::sourceDir() / "content");
    const auto trucks = loader.loadVehicles();
    // Checked before the loop, because a catalogue that failed to load could otherwise leave few
    // or no rows to compare.
    ASSERT_TRUE(loader.ok());
    ASSERT_EQ(trucks.count(), 6);
    for (const game::Vehicle& v : trucks) {
        // Each catalogue row points to its template by name, so a renamed template is caught here
        // before any value is compared.
        const game::TruckTemplate* t = game::FindTruckTemplate(v.vehiclePrefab);
        ASSERT_NE(t, nullptr) << v.vehiclePrefab;
        EXPECT_FLOAT_EQ(v.steeringAngle, t->steeringAngle) << v.vehiclePrefab;
        EXPECT_FLOAT_EQ(v.brake, t->brake) << v.vehiclePrefab;
    }
}

TEST(TruckTemplates, EachGarageBarMovesThePhysicsItsWay) {
    // The values are compared between neighbouring trucks only, so their order matters and the
    // unit of mass does not.
    struct Built {
        float maxSpeed, pullPerTonne, lock, grip, brakePerTonne;
    };
    // The world ends with the call, and the truck with it, so the numbers are copied out and no
    // pointer is returned.
    auto build = [](const game::TruckTemplate& t) {
        World w;
        auto* v = game::BuildTruck(w, t.name, {0, 0, 0}).getComponent<VehiclePhysics>();
        // The braking force is counted once per wheel, so a truck with more axles gets credit for
        // them before its mass is divided out.
        const float wheels = static_cast<float>(v->wheels().size());
        // Torque through first gear and final drive, divided by the wheel radius, is the pull at
        // the road; divided by the mass it is the acceleration. Torque 1000, gears 4 and 3, radius
        // 0.5 and mass 8000 give 24000 / 8000 = 3.
        return Built{v->maxSpeed, v->engineTorque * v->gearRatios[0] * v->finalDrive / t.wheelRadius / t.mass,
                     v->maxSteerAngle, v->frictionSlip, v->brakeForce * wheels / t.mass};
    };
    const auto& all = game::TruckTemplates();
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Built a = build(all[i - 1]), b = build(all[i]);
        EXPECT_GT(b.maxSpeed, a.maxSpeed) << all[i].name;
        EXPECT_GT(b.pullPerTonne, a.pullPerTonne) << all[i].name << ": quicker off the line";
        EXPECT_GT(b.lock, a.lock) << all[i].name;
        EXPECT_GT(b.grip, a.grip) << all[i].name;
        EXPECT_GT(b.brakePerTonne, a.brakePerTonne) << all[i].name << ": stops sooner";
    }
}

TEST(TruckTemplates, ATruckCarriesThePartsTheGameLooksFor) {
    for (const auto& t : game::TruckTemplates()) {
        // A new world for each template, so the search by tag below cannot find the previous
        // truck.
        World w;
        SceneObject& truck = game::BuildTruck(w, t.name, {3, 0, 4});
        EXPECT_EQ(truck.name(), t.name);
        EXPECT_EQ(truck.tag(), "Player");
        EXPECT_EQ(w.findWithTag("Player"), &truck);
        SceneObject* carBody = truck.findChild("CarBody");
        ASSERT_NE(carBody, nullptr);
        EXPECT_EQ(carBody->tag(), "CarBody");
        EXPECT_NE(carBody->getComponent<Collider>(), nullptr);
        SceneObject* audio = truck.findChild("All Audio Sources");
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(audio->children().empty());
        ASSERT_NE(truck.findChild("RayProbe"), nullptr);
        auto* vehicle = truck.getComponent<VehiclePhysics>();
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->maxSpeed, t.maxSpeed);
        EXPECT_EQ(vehicle->engineTorque, t.engineTorque);
        // Two wheels per axle: a three-axle truck must report six.
        EXPECT_EQ(vehicle->wheels().size(), static_cast<std::size_t>(t.axles * 2));
        for (const WheelSetup& wheel : vehicle->wheels()) EXPECT_TRUE(wheel.visual) << t.name;
        auto* body = truck.getComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mass(), t.mass);
        EXPECT_EQ(body->drag(), game::kTruckDrag);
        // No step has run yet, so the position is exactly the one asked for and can be compared
        // without a tolerance.
        EXPECT_EQ(truck.worldPosition(), glm::vec3(3, 0, 4));
    }
}

TEST(TruckTemplates, AnUnknownTemplateStillGivesATruckAndSaysWhichNameWasWrong) {
    World w;
    // Has to exist before the truck is built, since the message is logged during the build.
    log::Capture capture;
    SceneObject& truck = game::BuildTruck(w, "Truck9", {0, 0, 0});
    // The fallback is the first template, and the truck carries that name instead of the unknown
    // one.
    EXPECT_EQ(truck.name(), "Truck0");
    EXPECT_TRUE(capture.contains("Truck9"));
}

TEST(TruckTemplates, ATruckSettlesOnAllItsWheelsAndStaysPut) {
    for (const auto& t : game::TruckTemplates()) {
        Drive d(t.name, {0, 0.3f, 0});  // spawned a little above the road, as a level does
        d.run(2.0f, {});
        EXPECT_EQ(d.vehicle->wheelsOnGround(), t.axles * 2) << t.name;
        // The truck's origin lies at road level, so a settled truck has y near 0 whatever its
        // wheel size.
        EXPECT_NEAR(d.position().y, 0.0f, 0.03f) << t.name;
        EXPECT_LT(d.vehicle->speedKmh(), 0.2f) << t.name;
        EXPECT_GT(d.upright(), 0.999f) << t.name;
    }
}

// Full throttle on the straight: the truck reaches its top speed within 5% and holds it there.
struct TopSpeedCase {
    const char* truck;
    float maxSpeed;  // 0: the template's own; else what the catalogue hands the truck
};

// Runs once for each truck and speed in the list below.
class TruckTopSpeed : public ::testing::TestWithParam<TopSpeedCase> {};

TEST_P(TruckTopSpeed, FullThrottleReachesTheMaximumSpeedAndHoldsIt) {
    Drive d(GetParam().truck);
    // Changed after the build and the settling, which shows that the vehicle follows the current
    // field and not a value fixed when it was built.
    if (GetParam().maxSpeed > 0.0f) d.vehicle->maxSpeed = GetParam().maxSpeed;
    const float top = d.vehicle->maxSpeed;
    // Waits for 95% because a truck nears its top speed ever more slowly and may not touch the
    // exact figure.
    const float took = d.until(45.0f, kFullThrottle, [&] { return d.vehicle->speedKmh() >= top * 0.95f; });
    ASSERT_GT(took, 0.0f) << "top speed never reached; at " << d.vehicle->speedKmh();
    float lowest = top, highest = 0.0f;
    d.run(5.0f, kFullThrottle, [&] {
        lowest = std::min(lowest, d.vehicle->speedKmh());
        highest = std::max(highest, d.vehicle->speedKmh());
    });
    // For a top speed of 60 the reading has to stay between 57 and 63 for the whole five seconds.
    EXPECT_GE(lowest, top * 0.95f);
    EXPECT_LE(highest, top * 1.05f);
    EXPECT_NEAR(d.position().x, 0.0f, 1.0f);  // straight down the road
    EXPECT_GT(d.upright(), 0.99f);
}

// The last two entries set a speed of their own, on trucks that also run with the template's
// speed.
INSTANTIATE_TEST_SUITE_P(Trucks, TruckTopSpeed,
                         ::testing::Values(TopSpeedCase{"Truck0", 0}, TopSpeedCase{"Truck1", 0},
                                           TopSpeedCase{"Truck2", 0}, TopSpeedCase{"Truck3", 0},
                                           TopSpeedCase{"Truck4", 0}, TopSpeedCase{"Truck5", 0},
                                           TopSpeedCase{"Truck2", 60.0f}, TopSpeedCase{"Truck5", 150.0f}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores and must be
                             // unique; the whole-number speed tells \"Truck2_0\" from
                             // \"Truck2_60\".
                             return std::string(info.param.truck) + "_" +
                                    std::to_string(static_cast<int>(info.param.maxSpeed));
                         });

TEST(TruckDriving, BrakingFromTopSpeedStopsTheTruckSoonerWithStrongerBrakes) {
    // Must run from weak to strong, because each stopping distance is compared with the one before
    // it.
    const float factors[] = {0.5f, 1.0f, 2.0f};
    // Larger than any real distance, so the first factor passes and sets the mark for the next.
    float previous = 1e9f;
    for (float factor : factors) {
        Drive d("Truck2");
        d.vehicle->brakeForce *= factor;
        const float top = d.vehicle->maxSpeed;
        // All three runs start braking at the same share of the same top speed, which makes the
        // distances comparable.
        ASSERT_GT(d.until(45.0f, kFullThrottle, [&] { return d.vehicle->speedKmh() >= top * 0.97f; }), 0.0f);
        const glm::vec3 from = d.position();
        const float took = d.until(30.0f, kFullBrake, [&] { return d.vehicle->speedKmh() < 0.5f; });
        ASSERT_GT(took, 0.0f) << "brake x" << factor << " never stopped the truck";
        const float distance = glm::length(d.position() - from);
        // Keeps the brake on for two more seconds to catch a truck that creeps after it has been
        // counted as stopped.
        d.run(2.0f, kFullBrake);
        EXPECT_LT(glm::length(d.position() - from) - distance, 0.2f) << "the stopped truck still rolls";
        EXPECT_LT(distance, previous) << "brake x" << factor;
        EXPECT_GT(d.upright(), 0.99f);
        previous = distance;
    }
}

// Full steering lock at 30 km/h: the truck turns round and stays on its wheels.
struct TurnCase {
    const char* truck;
    float steer;
};

// Runs once for each truck and steering direction in the list below.
class TruckFullLock : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TruckFullLock, TurnsWithoutAFlip) {
    Drive d(GetParam().truck, {-200, 0, 0});  // open ground
    ASSERT_GT(d.until(20.0f, kFullThrottle, [&] { return d.vehicle->speedKmh() >= 30.0f; }), 0.0f);
    float turned = 0.0f, last = heading(*d.truck), lowestUp = 1.0f;
    float slowest = 1e9f;
    for (int i = 0; i < 600; ++i) {  // 12 s, holding 30 km/h
        // Full throttle below 30 km/h and none above it holds the speed close to 30 without using
        // the brake.
        DrivingInput in{GetParam().steer, d.vehicle->speedKmh() < 30.0f ? 1.0f : 0.0f, 0.0f, false};
        d.vehicle->setInput(in);
        d.world.step(kStep);
        const float h = heading(*d.truck);
        float dh = h - last;
        // Undoes the jump at half a turn: from 3.1 to -3.1 is a difference of -6.2, and adding a
        // full turn gives the real change of about 0.083. Without this the sum could not grow past
        // one turn.
        if (dh > 3.14159265f) dh -= 6.2831853f;
        if (dh < -3.14159265f) dh += 6.2831853f;
        // Keeps its sign. Right lock gives a negative sum and left lock a positive one, and
        // multiplying by minus the steering makes both positive for the check at the end.
        turned += dh;
        last = h;
        lowestUp = std::min(lowestUp, d.upright());
        // Leaves out the first two seconds, when the truck is still losing speed as it enters the
        // turn.
        if (i > 100) slowest = std::min(slowest, d.vehicle->speedKmh());
    }
    EXPECT_GT(lowestUp, 0.95f) << "the truck leaned over";
    // One wheel may be off the ground at the end; two would mean that the truck is tipping.
    EXPECT_GE(d.vehicle->wheelsOnGround(), static_cast<int>(d.vehicle->wheels().size()) - 1);
    EXPECT_GT(slowest, 25.0f);
    // Right steering turns clockwise seen from above, that is to a lower heading.
    EXPECT_GT(-GetParam().steer * turned, glm::radians(360.0f)) << "turned " << glm::degrees(turned) << " degrees";
}

// Takes the first and last templates, the two ends of the size range, in both directions.
INSTANTIATE_TEST_SUITE_P(Trucks, TruckFullLock,
                         ::testing::Values(TurnCase{"Truck0", 1.0f}, TurnCase{"Truck0", -1.0f},
                                           TurnCase{"Truck5", 1.0f}, TurnCase{"Truck5", -1.0f}),
                         [](const auto& info) {
                             return std::string(info.param.truck) + (info.param.steer > 0 ? "_Right" : "_Left");
                         });

TEST(TruckDriving, AStoppedEngineGivesNoDrive) {
    Drive d("Truck3");
    d.vehicle->stopEngine();
    EXPECT_FALSE(d.vehicle->engineRunning());
    const glm::vec3 from = d.position();
    // The throttle is held down the whole time, so any movement would be drive from a stopped
    // engine.
    d.run(5.0f, kFullThrottle);
    EXPECT_LT(glm::length(d.position() - from), 0.05f);
    EXPECT_LT(d.vehicle->speedKmh(), 0.5f);
    // Starting again on the same vehicle shows that a stop is not permanent.
    d.vehicle->startEngine();
    d.run(3.0f, kFullThrottle);
    EXPECT_GT(d.vehicle->speedKmh(), 10.0f);
}

TEST(TruckDriving, AnEngineStoppedAtSpeedLetsTheTruckRollOutButNotPull) {
    Drive d("Truck1");
    d.run(10.0f, kFullThrottle);
    const float before = d.vehicle->speedKmh();
    d.vehicle->stopEngine();
    d.run(3.0f, kFullThrottle);
    EXPECT_LT(d.vehicle->speedKmh(), before);
    // The lower bound tells rolling out from braking: from 50 km/h the truck must still do more
    // than 25 after three seconds.
    EXPECT_GT(d.vehicle->speedKmh(), 0.5f * before);  // a heavy truck coasts on
}

TEST(TruckDriving, ReverseDrivesBackwardsAtReversingSpeedAndDriveGoesForwardAgain) {
    Drive d("Truck2");
    // Nothing hands the truck to the lever, yet moving it changes the gear of the truck in the
    // same world.
    GearButton& lever = d.world.createObject("GearButton").addComponent<GearButton>();
    // Works at once because the truck has just settled; the lever refuses reverse at speed, as a
    // later test shows.
    lever.gearDown();
    EXPECT_TRUE(lever.inReverse());
    EXPECT_EQ(d.vehicle->currentGear, -1);
    const glm::vec3 from = d.position();
    // Taken before the drive, so the dot product below measures the movement along the original
    // direction; a negative value is backwards.
    const glm::vec3 forward = d.truck->forward();
    float fastest = 0.0f;
    d.run(6.0f, kFullThrottle, [&] { fastest = std::max(fastest, d.vehicle->speedKmh()); });
    // forwardSpeedKmh() has a sign and is negative in reverse, while speedKmh() gives the size of
    // the speed, as used for the limit.
    EXPECT_LT(d.vehicle->forwardSpeedKmh(), -5.0f);
    EXPECT_LT(glm::dot(d.position() - from, forward), -5.0f);
    EXPECT_LE(fastest, d.vehicle->reverseMaxSpeed * 1.05f);
    lever.gearUp();
    EXPECT_FALSE(lever.inReverse());
    // One push moves from -1 to 1 without stopping in neutral.
    EXPECT_EQ(d.vehicle->currentGear, 1);
    // Eight seconds, because the truck first has to lose its backward speed before it can gain any
    // forwards.
    d.run(8.0f, kFullThrottle);
    EXPECT_GT(d.vehicle->forwardSpeedKmh(), 10.0f);
}

TEST(TruckDriving, NeutralGivesNoDriveUntilTheLeverIsPushedUp) {
    Drive d("Truck2");
    d.vehicle->currentGear = 0;  // as the loading cut scene leaves it
    d.run(3.0f, kFullThrottle);
    EXPECT_LT(d.vehicle->speedKmh(), 0.5f);
    // The lever is pulled before it is pushed up, and the drive that follows shows that neutral
    // has been left.
    d.vehicle->gearDown();
    d.vehicle->gearUp();
    d.run(3.0f, kFullThrottle);
    EXPECT_GT(d.vehicle->forwardSpeedKmh(), 5.0f);
}

TEST(TruckDriving, SettingTheSpeedToZeroStopsTheTruckDead) {
    Drive d("Truck4");
    d.run(8.0f, kFullThrottle);
    ASSERT_GT(d.vehicle->speedKmh(), 20.0f);
    d.vehicle->setSpeedKmh(0.0f);
    // Read before any step, so the call itself must clear the speed.
    EXPECT_LT(d.vehicle->speedKmh(), 0.01f);
    // One more second without input would show any motion left over in the wheels or the body
    // pushing the truck on.
    d.run(1.0f, {});
    EXPECT_LT(d.vehicle->speedKmh(), 0.5f);
}

// Takes a template name and runs for the first and the last truck.
class TruckWall : public ::testing::TestWithParam<const char*> {};

TEST_P(TruckWall, AThinWallIsNotPassedAtMaximumSpeed) {
    using L = ProvingGroundLayout;
    // Starts 40 units in front of the wall on its +Z side, facing it.
    Drive d(GetParam(), {L::kWallCentre.x, 0, L::kWallCentre.z + 40.0f});
    const auto* t = game::FindTruckTemplate(GetParam());
    // The side away from the truck: a wall centred at z = -50 and 1 thick has it at -50.5.
    const float farFace = L::kWallCentre.z - L::kWallSize.z * 0.5f;
    // At 90 km/h a truck covers 0.5 units in one step, so a thin wall could be jumped between two
    // steps if only end positions were tested.
    d.vehicle->setSpeedKmh(d.vehicle->maxSpeed);
    float deepest = 1e9f;  // the truck's nose, along -Z
    // The nose is half a length ahead of the centre, towards lower z: centre 10 and length 8 put
    // it at 6. The minimum is kept over all steps, so a nose that went through and came back is
    // still caught.
    d.run(4.0f, kFullThrottle, [&] { deepest = std::min(deepest, d.position().z - t->length * 0.5f); });
    EXPECT_GT(deepest, farFace) << "the nose went through the wall";
    EXPECT_GT(d.position().z, L::kWallCentre.z);
    // The throttle is still down, so this also shows that the wall keeps holding the truck.
    EXPECT_LT(d.vehicle->speedKmh(), d.vehicle->maxSpeed * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckWall, ::testing::Values("Truck0", "Truck5"));

TEST(TruckDriving, DragSlowsTheTruckAndRestoringItRestoresTheBehaviour) {
    Drive d("Truck2");
    const float original = d.body->drag();
    // Drives for eight seconds, notes the speed and then brakes to rest, so that each of the three
    // sprints starts from a standstill and can be compared.
    auto sprint = [&] {
        d.run(8.0f, kFullThrottle);
        const float v = d.vehicle->speedKmh();
        d.until(30.0f, kFullBrake, [&] { return d.vehicle->speedKmh() < 0.05f; });
        d.run(1.0f, kFullBrake);
        return v;
    };
    const float free = sprint();
    d.body->setDrag(7.0f);  // a hurdle crash
    const float held = sprint();
    d.body->setDrag(original);  // the brake pedal let go
    const float again = sprint();
    EXPECT_GT(free, 40.0f);
    // With a free speed of 60 the held truck has to stay below 6.
    EXPECT_LT(held, free * 0.1f);
    // A tolerance of 2% leaves room for small differences in the starting position, not for drag
    // left behind.
    EXPECT_NEAR(again, free, free * 0.02f);
}

TEST(TruckDriving, PausingFreezesTheTruckWhereItIsAndResumingStartsFromRest) {
    Drive d("Truck3");
    d.run(6.0f, kFullThrottle);
    // A kinematic body is not moved by forces, so the throttle below must have no effect.
    d.body->setKinematic(true);
    const glm::vec3 at = d.position();
    d.run(2.0f, kFullThrottle);
    // Compared exactly: while paused the position may not drift at all.
    EXPECT_EQ(d.position(), at);
    EXPECT_LT(d.vehicle->speedKmh(), 0.01f);
    d.body->setKinematic(false);
    // Five steps without input, to show that the speed from before the pause does not come back.
    d.run(0.1f, {});
    EXPECT_LT(d.vehicle->speedKmh(), 1.0f);
    EXPECT_NEAR(d.position().z, at.z, 0.05f);
    d.run(3.0f, kFullThrottle);
    EXPECT_GT(d.vehicle->speedKmh(), 10.0f);
}

TEST(TruckDriving, GrowingTheTruckAtLevelStartKeepsItOnItsWheels) {
    Drive d("Truck1");
    for (int i = 1; i <= 25; ++i) {  // 0.5 s to 1.2 times its size, as a level start tweens it
        // Grows in equal parts, from 1.008 at i = 1 to 1.2 at i = 25.
        const float s = 1.0f + 0.2f * static_cast<float>(i) / 25.0f;
        d.truck->transform().scale = glm::vec3(s);
        // Steps after each change, so the wheels and suspension have to follow the growth little
        // by little.
        d.world.step(kStep);
    }
    d.run(2.0f, {});
    // Truck1 has two axles, so all its wheels are down.
    EXPECT_EQ(d.vehicle->wheelsOnGround(), 4);
    EXPECT_GT(d.upright(), 0.999f);
    EXPECT_NEAR(d.position().y, 0.0f, 0.05f);
    d.run(4.0f, kFullThrottle);
    EXPECT_GT(d.vehicle->speedKmh(), 15.0f);
}

// Parked on the 20 degree slope with the brake or the handbrake, facing up it or across it: the
// truck stays where it is and reads 0 km/h.
struct SlopeCase {
    const char* truck;
    float yaw;  // 0 faces up the slope, 90 across it
    bool handbrake;
};

// Runs once for each truck, direction and brake in the list below.
class TruckOnSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(TruckOnSlope, HoldsStillWithTheBrakes) {
    const SlopeCase& c = GetParam();
    const glm::quat rot = game::SlopeRotation(c.yaw);
    // Exactly one of the two brakes is applied, so neither can hide a failure of the other.
    const DrivingInput held{0.0f, 0.0f, c.handbrake ? 0.0f : 1.0f, c.handbrake};
    // Built by hand because Drive places its truck without a rotation.
    World world;
    game::BuildProvingGround(world);
    // The 0.05 lift is turned with the slope, so the truck starts that far off the surface along
    // its normal, with all wheels equally close.
    SceneObject& truck =
        game::BuildTruck(world, c.truck, game::SlopeSurfaceCentre() + rot * glm::vec3(0, 0.05f, 0), rot);
    auto* vehicle = truck.getComponent<VehiclePhysics>();
    vehicle->setInput(held);
    // Two seconds to settle; the position is noted afterwards, so the suspension's sag is not
    // taken for sliding.
    for (int i = 0; i < 100; ++i) world.step(kStep);
    const glm::vec3 from = truck.worldPosition();
    float fastest = 0.0f;
    for (int i = 0; i < 500; ++i) {  // 10 s
        world.step(kStep);
        fastest = std::max(fastest, vehicle->speedKmh());
    }
    EXPECT_LT(glm::length(truck.worldPosition() - from), 0.05f);
    // Exactly zero, not merely small: a parked truck may not show a flickering speed.
    EXPECT_EQ(fastest, 0.0f);
    EXPECT_EQ(vehicle->wheelsOnGround(), static_cast<int>(vehicle->wheels().size()));
    // The release is tried only with the truck facing up the slope, where its wheels can roll
    // down; across it they point sideways to the fall.
    if (c.yaw != 0.0f) return;
    // Let go, it rolls away: the hold is the brakes', not the slope's.
    vehicle->setInput({});
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_GT(glm::length(truck.worldPosition() - from), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckOnSlope,
                         ::testing::Values(SlopeCase{"Truck0", 0, false}, SlopeCase{"Truck0", 0, true},
                                           SlopeCase{"Truck0", 90, false}, SlopeCase{"Truck5", 0, false},
                                           SlopeCase{"Truck5", 0, true}, SlopeCase{"Truck5", 90, true}),
                         [](const auto& info) {
                             return std::string(info.param.truck) + (info.param.yaw > 0 ? "_Across" : "_Up") +
                                    (info.param.handbrake ? "_Handbrake" : "_Brake");
                         });

// Dropped onto the road: no wheel is ever drawn inside it, the truck comes down on its wheels
// (never on its belly) and a three-axle truck lands level.
struct DropCase {
    const char* truck;
    float height;
};

// Runs once for each truck and height in the list below.
class TruckDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(TruckDrop, LandsOnItsWheelsWithNoWheelInTheRoad) {
    Drive d(GetParam().truck, {-200.0f, GetParam().height, 0.0f});
    // Each extreme starts beyond any real value on its own side, so the first sample replaces it.
    // The steepness starts at 0 because its sign is dropped.
    float deepest = -1e9f, lowest = 1e9f, steepest = 0.0f;
    d.run(3.0f, {}, [&] {
        deepest = std::max(deepest, d.deepestWheel());
        lowest = std::min(lowest, d.position().y);
        // The y of the forward vector is the sine of the pitch; without its sign, nose up and nose
        // down count alike.
        steepest = std::max(steepest, std::abs(d.truck->forward().y));
    });
    EXPECT_LT(deepest, 0.01f) << "a wheel was drawn inside the road";
    EXPECT_GT(lowest, -0.5f) << "the suspension bottomed out onto the belly";
    // One degree is a sine of about 0.0175.
    EXPECT_LT(glm::degrees(std::asin(steepest)), 1.0f) << "landed nose or tail first";
    EXPECT_EQ(d.vehicle->wheelsOnGround(), static_cast<int>(d.vehicle->wheels().size()));
    EXPECT_GT(d.upright(), 0.999f);
    EXPECT_NEAR(d.position().y, 0.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckDrop,
                         ::testing::Values(DropCase{"Truck0", 1.0f}, DropCase{"Truck0", 2.0f}, DropCase{"Truck2", 1.0f},
                                           DropCase{"Truck5", 1.0f}, DropCase{"Truck5", 2.0f}),
                         [](const auto& info) {
                             return std::string(info.param.truck) + "_" +
                                    std::to_string(static_cast<int>(info.param.height)) + "m";
                         });

TEST(TruckDriving, OffTheRampTheTruckLandsOnItsWheels) {
    using L = ProvingGroundLayout;
    // Half the ramp's length reaches its near edge, and 40 more units are the run-up: a ramp 20
    // long puts the start 50 from its centre.
    Drive d("Truck3", {L::kRampCentre.x, 0, L::kRampCentre.z + L::kRampSize.z * 0.5f + 40.0f});
    ASSERT_GT(d.until(30.0f, kFullThrottle, [&] { return d.vehicle->speedKmh() >= 60.0f; }), 0.0f);
    float lowestUp = 1.0f, deepest = -1e9f;
    // Coasts with no input, so the landing is not helped or upset by the throttle.
    d.run(5.0f, {}, [&] {
        lowestUp = std::min(lowestUp, d.upright());
        // deepestWheel() assumes a road at y = 0, so it is sampled only well past the ramp, whose
        // far edge is half a length from its centre.
        if (d.position().z < L::kRampCentre.z - L::kRampSize.z) deepest = std::max(deepest, d.deepestWheel());
    });
    EXPECT_LT(d.position().z, L::kRampCentre.z - L::kRampSize.z * 0.5f) << "it went over the ramp";
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_LT(deepest, 0.01f);
    // Truck3 has three axles, so all six wheels must be down again.
    EXPECT_EQ(d.vehicle->wheelsOnGround(), 6);
}

TEST(TruckDriving, OverAKerbTheWheelsFollowTheGround) {
    using L = ProvingGroundLayout;
    for (const char* name : {"Truck0", "Truck5"}) {
        Drive d(name, {L::kKerbCentre.x, 0, L::kKerbCentre.z + L::kKerbSize.z * 0.5f + 30.0f});
        const int wheels = static_cast<int>(d.vehicle->wheels().size());
        int airborne = 0;
        float highest = 0.0f;
        // 800 steps, or 16 s, enough to reach the kerb at about 20 km/h and clear it.
        for (int i = 0; i < 50 * 16; ++i) {
            d.vehicle->setInput({0, d.vehicle->speedKmh() < 20.0f ? 1.0f : 0.0f, 0, false});
            d.world.step(kStep);
            // Counts steps in which at least one wheel is off the ground, not the number of
            // wheels.
            if (d.vehicle->wheelsOnGround() < wheels) ++airborne;
            highest = std::max(highest, d.position().y);
        }
        // Together with the height check below, this proves that the kerb was met; a truck that
        // stopped short would pass the wheel check for nothing.
        EXPECT_LT(d.position().z, L::kKerbCentre.z - L::kKerbSize.z * 0.5f - 5.0f) << name << " crossed the kerb";
        EXPECT_GT(highest, 0.05f) << name << " rode up on it";
        EXPECT_LE(airborne, 1) << name << ": a wheel hung in the air for " << airborne << " steps";
    }
}

TEST(TruckDriving, TheLeverEngagesReverseOnlyNearAStandstill) {
    Drive d("Truck2");
    GearButton& lever = d.world.createObject("GearButton").addComponent<GearButton>();
    ASSERT_GT(d.until(20.0f, kFullThrottle, [&] { return d.vehicle->speedKmh() >= 20.0f; }), 0.0f);
    // Pulling the lever at 20 km/h must be ignored, with a forward gear still engaged.
    lever.gearDown();
    EXPECT_FALSE(lever.inReverse()) << "reverse at 20 km/h";
    EXPECT_GT(d.vehicle->currentGear, 0);
    // Brakes to below 3 km/h and not to a full stop, so reverse has to engage while the truck may
    // still be rolling.
    ASSERT_GT(d.until(20.0f, kFullBrake, [&] { return d.vehicle->speedKmh() < 3.0f; }), 0.0f);
    lever.gearDown();
    EXPECT_TRUE(lever.inReverse());
    d.run(8.0f, kFullThrottle);
    EXPECT_LT(d.vehicle->forwardSpeedKmh(), -5.0f);
}

// At one and a half times its top speed (off a hill, say) the truck still meets the wall as a
// crash: it stops short of the far face, bounces back a little and is told of the hit.
class TruckWallFast : public ::testing::TestWithParam<const char*> {};

TEST_P(TruckWallFast, AThinWallIsNotPassedAtOneAndAHalfTimesTheTopSpeed) {
    using L = ProvingGroundLayout;
    Drive d(GetParam(), {L::kWallCentre.x, 0, L::kWallCentre.z + 60.0f});
    const auto* t = game::FindTruckTemplate(GetParam());
    const float farFace = L::kWallCentre.z - L::kWallSize.z * 0.5f;
    // A truck with a top speed of 90 starts at 135 km/h and covers 0.75 units in each step.
    d.vehicle->setSpeedKmh(d.vehicle->maxSpeed * 1.5f);
    float deepest = 1e9f, back = 0.0f, hit = 0.0f;
    // No throttle here, since it would push against the bounce that is being measured.
    d.run(3.0f, {}, [&] {
        deepest = std::min(deepest, d.position().z - t->length * 0.5f);
        // Forward speed is negative while the truck rolls back, so the sign is turned; moving
        // forwards leaves the maximum at 0.
        back = std::max(back, -d.vehicle->forwardSpeedKmh());
        // Keeps the strongest hit, because a later, lighter touch could replace the last reading.
        hit = std::max(hit, d.vehicle->lastCrashKmh());
    });
    EXPECT_GT(deepest, farFace) << "the nose went through the wall";
    EXPECT_GT(d.position().z, L::kWallCentre.z);
    EXPECT_GE(d.vehicle->crashCount(), 1);
    EXPECT_GT(hit, d.vehicle->maxSpeed * 0.5f);
    EXPECT_GT(back, 0.5f) << "no bounce";
    EXPECT_LT(back, 15.0f) << "a small bounce";
    EXPECT_GT(d.upright(), 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckWallFast, ::testing::Values("Truck0", "Truck2", "Truck5"));

// Thrown into full lock just under 35 km/h on flat ground, every truck may slide but stays on
// its wheels.
TEST(TruckDriving, FullLockJustUnder35NeverRollsATruckOver) {
    for (const auto& t : game::TruckTemplates()) {
        for (float steer : {1.0f, -1.0f}) {
            Drive d(t.name, {-200, 0, 0});
            // Sets the speed directly, so light and heavy trucks enter the turn equally fast and
            // without a run-up.
            d.vehicle->setSpeedKmh(34.0f);
            float lowestUp = 1.0f;
            // More than any truck's wheel count, so the first sample replaces it.
            int fewestWheels = 99;
            for (int i = 0; i < 400; ++i) {
                d.vehicle->setInput({steer, d.vehicle->speedKmh() < 34.0f ? 1.0f : 0.0f, 0.0f, false});
                d.world.step(kStep);
                lowestUp = std::min(lowestUp, d.upright());
                // Skips about the first second, while the truck is thrown into the turn; its tilt
                // is watched from the first step.
                if (i > 50) fewestWheels = std::min(fewestWheels, d.vehicle->wheelsOnGround());
            }
            EXPECT_GT(lowestUp, 0.95f) << t.name << " steer " << steer;
            // At most one wheel may lift: a three-axle truck must keep five of its six on the
            // ground.
            EXPECT_GE(fewestWheels, t.axles * 2 - 1) << t.name << " steer " << steer << ": lifted its wheels";
        }
    }
}
