// The physics world against bare Bullet doing the same work: the proving ground with a truck
// driving circles at full lock and 50 crates kept awake. The bare world is built here from the
// same scene (the same shapes, masses, damping, groups, wheels and tuning) and steps Bullet alone,
// so the cost of the engine's layer (transform sync, sweeps for the fast truck, write-back,
// contact pairs) shows next to the cost of Bullet itself.

#include "bench/BareBulletWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ScriptedControls.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/scenes/ProvingGround.h"
#include "game/scenes/TruckTemplates.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr int kCrates = 50;
const engine::DrivingInput kCircle{1.0f, 0.6f, 0.0f, false};

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Bullet's damping that matches a drag over one step, as the engine sets it.
float damping(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f / (1.0f + drag * kDt), 1.0f / kDt); }

// The engine's scene: the proving ground, Truck2 and a yard of crates beside the straight.
struct EngineScene {
    engine::World world;
    engine::PhysicsWorld* physics;
    engine::SceneObject* truck;

    EngineScene() {
        engine::log::silence();
        game::BuildProvingGround(world);
        truck = &game::BuildTruck(world, "Truck2", {-150, 0, -150});
        truck->addComponent<engine::ScriptedControls>([](float) { return kCircle; });
        for (int i = 0; i < kCrates; ++i) {
            engine::SceneObject& crate = world.createObject("Crate" + std::to_string(i));
            const int row = i / 5;  // rows of five
            crate.transform().position = {150.0f + 2.0f * static_cast<float>(i % 5), 0.5f, -20.0f - 2.0f * static_cast<float>(row)};
            auto& rb = crate.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, 50.0f);
            rb.setSleepingAllowed(false);
            crate.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
        }
        physics = &engine::PhysicsWorld::install(world);
        for (int i = 0; i < 100; ++i) world.step(kDt);  // settled and circling
    }
};

// Bullet's own wheel rays, kept off the truck itself and off trigger volumes as any user of the
// raycast vehicle must (Bullet's default raycaster sees the chassis the rays start in).
struct BareRaycaster : btVehicleRaycaster {
    btCollisionWorld& world;
    const btCollisionObject* self = nullptr;
    explicit BareRaycaster(btCollisionWorld& w) : world(w) {}
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* self;
        Callback(const btVector3& f, const btVector3& t, const btCollisionObject* me) : ClosestRayResultCallback(f, t), self(me) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return co != self && co->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
        }
    };
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback cb(from, to, self);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

// The same bodies in a bare Bullet world.
struct BareScene : BareBulletWorld {
    std::unique_ptr<btCompoundShape> truckShape;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    explicit BareScene(EngineScene& scene) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (engine::SceneObject* o : scene.world.objects()) {
            auto* c = o->getComponent<engine::Collider>();
            if (!c || c->attachedBody()) continue;
            const glm::vec3 half = c->shape().size * o->worldScale() * 0.5f;
            shapes.push_back(std::make_unique<btBoxShape>(bt(half)));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shapes.back().get());
            obj->setWorldTransform(btTransform(bt(o->worldRotation()), bt(o->worldPosition())));
            obj->setFriction(c->friction());
            if (c->isTrigger()) {
                obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                world.addCollisionObject(obj.get(), btBroadphaseProxy::SensorTrigger,
                                         btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter);
            } else {
                obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
            }
            statics.push_back(std::move(obj));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* crateShape = shapes.back().get();
        for (engine::SceneObject* o : scene.world.objects()) {
            auto* rb = o->getComponent<engine::RigidBody>();
            if (!rb || o == scene.truck) continue;
            btVector3 inertia;
            crateShape->calculateLocalInertia(rb->mass(), inertia);
            btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, crateShape, inertia);
            info.m_startWorldTransform = btTransform(bt(o->worldRotation()), bt(o->worldPosition()));
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        addTruck(*scene.truck);
        for (int i = 0; i < 100; ++i) step();
    }

    ~BareScene() {
        if (vehicle) world.removeAction(vehicle.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }

    void addTruck(engine::SceneObject& truck) {
        auto* rb = truck.getComponent<engine::RigidBody>();
        auto* v = truck.getComponent<engine::VehiclePhysics>();
        const glm::vec3 com = rb->centerOfMass();
        const btTransform frame(bt(truck.worldRotation()), bt(truck.worldPosition() + truck.worldRotation() * com));
        truckShape = std::make_unique<btCompoundShape>();
        for (engine::SceneObject* part : truck.children()) {
            auto* c = part->getComponent<engine::Collider>();
            if (!c) continue;
            const engine::ColliderShape& s = c->shape();
            if (s.type == engine::ShapeType::Box)
                shapes.push_back(std::make_unique<btBoxShape>(bt(s.size * 0.5f)));
            else
                shapes.push_back(std::make_unique<btCylinderShape>(btVector3(s.radius, s.height * 0.5f, s.radius)));
            const btTransform at(bt(part->worldRotation()),
                                 bt(part->worldPosition() + part->worldRotation() * c->center()));
            truckShape->addChildShape(frame.inverse() * at, shapes.back().get());
        }
        btVector3 inertia;
        truckShape->calculateLocalInertia(rb->mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, truckShape.get(), inertia);
        info.m_startWorldTransform = frame;
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());

        auto rays = std::make_unique<BareRaycaster>(world);
        rays->self = body.get();
        raycaster = std::move(rays);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const int n = static_cast<int>(v->wheels().size());
        const float critical = 2.0f * std::sqrt(v->suspensionStiffness * static_cast<float>(n)) / static_cast<float>(n);
        int driven = 0;
        for (const engine::WheelSetup& w : v->wheels()) {
            btWheelInfo& info2 = vehicle->addWheel(bt(w.position - com), btVector3(0, -1, 0), btVector3(1, 0, 0),
                                                   v->suspensionRestLength, w.radius, tuning, w.steered);
            info2.m_suspensionStiffness = v->suspensionStiffness;
            info2.m_wheelsDampingCompression = v->dampingCompression * critical;
            info2.m_wheelsDampingRelaxation = v->dampingRelaxation * critical;
            info2.m_frictionSlip = v->frictionSlip;
            info2.m_rollInfluence = v->rollInfluence;
            info2.m_maxSuspensionForce = 4.0f * rb->mass() * 9.81f / static_cast<float>(n);
            info2.m_maxSuspensionTravelCm = v->suspensionTravel * 100.0f;
            driven += w.driven ? 1 : 0;
        }
        const float radius = v->wheels().back().radius;
        const float pull = v->engineTorque * v->gearRatios[0] * v->finalDrive / radius * kCircle.throttle / static_cast<float>(driven);
        for (int i = 0; i < n; ++i) {
            const engine::WheelSetup& w = v->wheels()[static_cast<std::size_t>(i)];
            vehicle->applyEngineForce(w.driven ? pull : 0.0f, i);
            vehicle->setBrake(w.driven ? 0.0f : v->rollingResistance * rb->mass() * 9.81f / static_cast<float>(n) * kDt, i);
            if (w.steered) vehicle->setSteeringValue(-glm::radians(v->maxSteerAngle * 0.8f), i);
        }
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
    }

    void step() { world.stepSimulation(kDt, 0, kDt); }
};

void BM_PhysicsStep_Engine(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.physics->fixedStep(scene.world, kDt);
    state.counters["bodies"] = scene.physics->collisionObjectCount();
    state.counters["truck_kmh"] = scene.truck->getComponent<engine::VehiclePhysics>()->speedKmh();
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    EngineScene scene;
    BareScene bare(scene);
    for (auto _ : state) bare.step();
    state.counters["bodies"] = bare.world.getNumCollisionObjects();
    state.counters["truck_kmh"] = std::abs(bare.vehicle->getCurrentSpeedKmHour());
}
BENCHMARK(BM_PhysicsStep_BareBullet)->Unit(benchmark::kMicrosecond);

// One second of play: 50 frames of the whole frame loop, each one physics step with the truck's
// controls, contacts and the rest of the world's work.
void BM_DrivingSecond_Engine(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) scene.world.step(kDt);
}
BENCHMARK(BM_DrivingSecond_Engine)->Unit(benchmark::kMicrosecond);

void BM_DrivingSecond_BareBullet(benchmark::State& state) {
    EngineScene scene;
    BareScene bare(scene);
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) bare.step();
}
BENCHMARK(BM_DrivingSecond_BareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
