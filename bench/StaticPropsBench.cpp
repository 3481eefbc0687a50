// A level full of props: N static boxes (kerbs, crates, posts) on a ground, with a handful of
// crates kept awake and tumbling among them, stepped by the physics world and by a bare Bullet
// world built from the same bodies (the same shapes, poses, groups and masks). The engine's own
// cost is the difference: what it pays per step for props that never move.

#include "bench/BareBulletWorld.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr int kMovers = 20;
constexpr int kWarmUp = 50;

// "name" followed by the number; appended, since GCC 12 at -O3 reports a false overlap in the
// concatenation of a literal and a temporary string.
std::string numbered(const char* name, int i) {
    std::string s(name);
    s.append(std::to_string(i));
    return s;
}

// Bullet's damping that matches a drag over one step, as the engine sets it.
float damping(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f / (1.0f + drag * kDt), 1.0f / kDt); }

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

struct PropsScene {
    engine::World world;
    engine::PhysicsWorld* physics = nullptr;

    explicit PropsScene(int props) {
        engine::log::silence();
        physics = &engine::PhysicsWorld::install(world);
        auto& ground = world.createObject("Ground");
        ground.transform().position = {0, -0.1f, 0};
        ground.addComponent<engine::Collider>(engine::ColliderShape::box({2000, 0.2f, 2000}));
        // Props under one level root, as a level's content is built.
        auto& level = world.createObject("Level");
        auto& group = world.createObject("Props", &level);
        const int side = 100;
        for (int i = 0; i < props; ++i) {
            auto& o = world.createObject(numbered("Prop", i), &group);
            const int row = i / side;  // a grid, row by row
            o.transform().position = {static_cast<float>(i % side) * 4.0f - 200.0f, 0.5f,
                                      static_cast<float>(row) * 4.0f - 200.0f};
            o.transform().rotation = glm::angleAxis(0.1f * static_cast<float>(i % 7), glm::vec3(0, 1, 0));
            o.addComponent<engine::Collider>(
                engine::ColliderShape::box({1.0f, 1.0f, 1.0f + 0.5f * static_cast<float>(i % 3)}));
        }
        for (int i = 0; i < kMovers; ++i) {
            auto& crate = world.createObject(numbered("Crate", i));
            crate.transform().position = {-200.0f + 4.0f * static_cast<float>(i) + 2.0f,
                                          3.0f + static_cast<float>(i % 4), -198.0f};
            auto& rb = crate.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, 50.0f);
            rb.setSleepingAllowed(false);
            rb.setVelocity({1.5f, 0.0f, 2.0f});
            crate.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
        }
        for (int i = 0; i < kWarmUp; ++i) physics->fixedStep(world, kDt);
    }
};

// The same bodies handed to Bullet directly.
struct BareProps : BareBulletWorld {
    explicit BareProps(int props) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The same treatment as the engine gives its resting static pieces.
        world.setForceUpdateAllAabbs(false);
        addStatic({2000, 0.2f, 2000}, {0, -0.1f, 0}, glm::quat(1, 0, 0, 0));
        const int side = 100;
        for (int i = 0; i < props; ++i) {
            const int row = i / side;  // a grid, row by row
            addStatic({1.0f, 1.0f, 1.0f + 0.5f * static_cast<float>(i % 3)},
                      {static_cast<float>(i % side) * 4.0f - 200.0f, 0.5f, static_cast<float>(row) * 4.0f - 200.0f},
                      glm::angleAxis(0.1f * static_cast<float>(i % 7), glm::vec3(0, 1, 0)));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* crate = shapes.back().get();
        for (int i = 0; i < kMovers; ++i) {
            btVector3 inertia;
            crate->calculateLocalInertia(50.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(50.0f, nullptr, crate, inertia);
            info.m_startWorldTransform = btTransform(
                btQuaternion::getIdentity(),
                btVector3(-200.0f + 4.0f * static_cast<float>(i) + 2.0f, 3.0f + static_cast<float>(i % 4), -198.0f));
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0.0f, damping(0.05f));
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(btVector3(1.5f, 0.0f, 2.0f));
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kWarmUp; ++i) step();
    }

    ~BareProps() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }

    void addStatic(const glm::vec3& size, const glm::vec3& at, const glm::quat& rotation) {
        shapes.push_back(std::make_unique<btBoxShape>(bt(size * 0.5f)));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shapes.back().get());
        obj->setWorldTransform(btTransform(bt(rotation), bt(at)));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
        obj->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(obj));
    }

    void step() { world.stepSimulation(kDt, 0, kDt); }
};

// Times `steps` calls of f, in seconds.
template <class F>
double timeSteps(int steps, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and the bare world in one run, alternating in small batches and taking turns to go first,
// so a change of machine load (other programs, the clock speed) meets both alike and neither
// always finds the caches warmed by the other. vs_bare is ours over bare across the whole run.
void BM_StaticProps_Engine(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    PropsScene scene(props);
    BareProps bare(props);
    double engineSeconds = 0.0, bareSeconds = 0.0;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto ours = [&] { return timeSteps(10, [&] { scene.physics->fixedStep(scene.world, kDt); }); };
        const auto theirs = [&] { return timeSteps(10, [&] { bare.step(); }); };
        double e = 0.0;
        if (oursFirst) {
            e = ours();
            bareSeconds += theirs();
        } else {
            bareSeconds += theirs();
            e = ours();
        }
        oursFirst = !oursFirst;
        engineSeconds += e;
        state.SetIterationTime(e / 10.0);
    }
    const double steps = 10.0 * static_cast<double>(state.iterations());
    state.counters["objects"] = scene.physics->collisionObjectCount();
    state.counters["bare_us"] = steps > 0 ? bareSeconds / steps * 1e6 : 0.0;
    state.counters["vs_bare"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_StaticProps_Engine)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StaticProps_BareBullet(benchmark::State& state) {
    BareProps bare(static_cast<int>(state.range(0)));
    for (auto _ : state) bare.step();
    state.counters["objects"] = bare.world.getNumCollisionObjects();
}
BENCHMARK(BM_StaticProps_BareBullet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
