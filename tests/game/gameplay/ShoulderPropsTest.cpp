// What stands beside the road: a lamp post or a cone the truck clips falls over, rolls to a stop,
// and the truck drives on; solid things (a crate, a hurdle) still stop it; posts nobody hits sleep.

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ScriptedControls.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/TruckTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace game;

namespace {

constexpr float kPropZ = -45.0f;  // the truck starts at z = 0 and drives north (-Z) towards it

// A straight road north with one thing standing in the middle of it.
LevelFile RoadWith(const LevelBox* prop, const LevelBox* hurdle) {
    LevelFile f;
    f.path = "levels/test/shoulder.json";
    f.name = "Shoulder";
    f.place = "city";
    f.groundSize = {120.0f, 300.0f};
    f.spawn.position = {0, 0, 0};
    f.totalPathNumber = 1;
    LevelPoint finish;
    finish.pose.position = {0, 0, -130.0f};
    f.points.push_back(finish);
    f.instructionText = {"Finish"};
    LevelRoad road;
    road.from = {0, 20};
    road.to = {0, -140};
    road.width = 12.0f;
    f.roads.push_back(road);
    if (prop) f.props.push_back(*prop);
    if (hurdle) f.hurdles.push_back(*hurdle);
    return f;
}

struct Drive {
    bool passed = false;       // the truck's middle got 10 m beyond the prop
    float speedBefore = 0.0f;  // km/h, 10 m before the prop
    float slowest = 1e9f;      // km/h, from 10 m before the prop until it passed or gave up
    float tiltDegrees = 0.0f;  // of the prop's up axis from the vertical, at the end
    bool cameToRest = false;   // a knocked-down prop was asleep within 12 s of the truck passing
};

bool IsProp(const engine::SceneObject& o) {
    for (const char* kind : {"lamp", "cone", "crate", "sign", "snowpole"})
        if (o.name().rfind(kind, 0) == 0) return true;
    return false;
}

float TiltDegrees(const engine::SceneObject& o) {
    const glm::vec3 up = o.worldRotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

// Drives the truck at a steady 30 km/h straight at the prop, for at most 14 s of game time.
Drive DriveInto(const LevelFile& f) {
    engine::World world;
    world.random().seed(5);
    world.registerScene("Shoulder", [&f](engine::World& w) { BuildLevelContent(w, f); });
    world.loadSceneNow("Shoulder");
    engine::SceneObject& truck = BuildTruck(world, "Truck0", f.spawn.position);
    auto* vp = truck.getComponent<engine::VehiclePhysics>();
    EXPECT_NE(vp, nullptr);
    if (!vp) return {};
    bool stop = false;
    truck.addComponent<engine::ScriptedControls>([vp, &stop](float) {
        engine::DrivingInput in;
        in.throttle = !stop && vp->speedKmh() < 30.0f ? 1.0f : 0.0f;
        in.brake = stop ? 1.0f : 0.0f;
        return in;
    });
    Drive d;
    for (int i = 0; i < 60 * 14 && !d.passed; ++i) {
        world.step(1.0f / 60.0f);
        const float z = truck.worldPosition().z;
        if (z > kPropZ + 10.0f)
            d.speedBefore = vp->speedKmh();
        else
            d.slowest = std::min(d.slowest, vp->speedKmh());
        d.passed = z < kPropZ - 10.0f;
    }
    engine::SceneObject* prop = nullptr;
    for (engine::SceneObject* o : world.objects())
        if (IsProp(*o)) prop = o;
    if (!prop) return d;
    d.tiltDegrees = TiltDegrees(*prop);
    auto* body = prop->getComponent<engine::RigidBody>();
    stop = true;
    for (int i = 0; i < 60 * 12 && d.passed && body && !d.cameToRest; ++i) {
        world.step(1.0f / 60.0f);
        d.cameToRest = body->isSleeping();
    }
    return d;
}

LevelBox Prop(const char* kind) {
    LevelBox b;
    b.kind = kind;
    b.pose.position = {0.4f, 0, kPropZ};
    return b;
}

TEST(ShoulderProps, ALampPostOrConeHitAtThirtyFallsAndTheTruckDrivesOn) {
    for (const char* kind : {"lamp", "cone"}) {
        const LevelBox prop = Prop(kind);
        const Drive d = DriveInto(RoadWith(&prop, nullptr));
        EXPECT_GT(d.speedBefore, 27.0f) << kind << ": the truck came at about 30 km/h";
        EXPECT_TRUE(d.passed) << kind << ": the truck got past it";
        EXPECT_GT(d.slowest, 0.6f * d.speedBefore) << kind << ": it kept most of its speed";
        EXPECT_GT(d.tiltDegrees, 30.0f) << kind << ": it was knocked over";
        EXPECT_TRUE(d.cameToRest) << kind << ": it rolled to a stop and fell asleep";
    }
}

// A street of posts far out in a level, each turned its own way, stands still and sleeps: it costs
// the physics nothing until the truck hits one.
TEST(ShoulderProps, PostsStandingFarFromTheOriginSleepUpright) {
    LevelFile f = RoadWith(nullptr, nullptr);
    f.groundSize = {400.0f, 400.0f};
    const char* kinds[] = {"lamp", "cone", "sign", "snowpole"};
    for (int i = 0; i < 12; ++i) {
        LevelBox b;
        b.kind = kinds[i % 4];
        b.pose.position = {110.4f + 3.0f * static_cast<float>(i), 0, -111.6f};
        b.pose.heading = 17.0f + 29.0f * static_cast<float>(i);
        f.props.push_back(b);
    }
    engine::World world;
    world.registerScene("Street", [&f](engine::World& w) { BuildLevelContent(w, f); });
    world.loadSceneNow("Street");
    for (int i = 0; i < 60 * 6; ++i) world.step(1.0f / 60.0f);
    int seen = 0;
    for (engine::SceneObject* o : world.objects()) {
        auto* body = o->getComponent<engine::RigidBody>();
        if (!IsProp(*o) || !body) continue;
        ++seen;
        EXPECT_TRUE(body->isSleeping()) << o->name();
        EXPECT_LT(TiltDegrees(*o), 1.0f) << o->name();
    }
    EXPECT_EQ(seen, 12);
}

TEST(ShoulderProps, SolidPropsAndHurdlesStillStopTheTruck) {
    const LevelBox crate = Prop("crate");
    LevelBox hurdle;
    hurdle.pose.position = {0, 0, kPropZ};
    hurdle.size = {6.0f, 1.2f, 1.0f};
    const struct {
        const char* what;
        LevelFile file;
    } cases[] = {
        {"a crate", RoadWith(&crate, nullptr)},
        {"a hurdle", RoadWith(nullptr, &hurdle)},
    };
    for (const auto& c : cases) {
        const Drive d = DriveInto(c.file);
        EXPECT_FALSE(d.passed) << c.what;
        EXPECT_LT(d.slowest, 5.0f) << c.what << ": the truck was stopped";
    }
}

}  // namespace
