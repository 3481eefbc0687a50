// The physics world against bare Bullet doing the same work: the proving ground with a truck
// driving circles at full lock and 50 crates kept awake. The bare world is built here from the
// same scene (the same shapes, masses, damping, groups, wheels and tuning), driven by the same law
// (gearbox, governor, steering) so both trucks circle at the same speed, and steps Bullet alone,
// so the cost of the engine's layer (transform sync, sweeps for the fast truck, write-back,
// contact pairs) shows next to the cost of Bullet itself.

#include "bench/BareBulletWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ScriptedControls.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/scenes/ProvingGround.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr int kCrates = 50;
constexpr int kSettle = 1500;  // steps before timing: both trucks have settled on their circle
// Shared by both worlds: the engine's truck gets it through ScriptedControls, and the bare vehicle
// takes its throttle from it.
const engine::DrivingInput kCircle{1.0f, 0.6f, 0.0f, false};

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// btQuaternion takes w last, so the fields are passed by name rather than by glm's own order.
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
            crate.transform().position = {150.0f + 2.0f * static_cast<float>(i % 5), 0.5f,
                                          -20.0f - 2.0f * static_cast<float>(row)};
            auto& rb = crate.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, 50.0f);
            rb.setSleepingAllowed(false);
            crate.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
        }
        physics = &engine::PhysicsWorld::install(world);
        for (int i = 0; i < kSettle; ++i) world.step(kDt);  // settled and circling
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
        Callback(const btVector3& f, const btVector3& t, const btCollisionObject* me)
            : ClosestRayResultCallback(f, t), self(me) {}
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

// Our truck's speed once it has circled long enough to settle (it creeps up for a minute of
// play), worked out once.
float oursSettledKmh() {
    static const float kmh = [] {
        EngineScene scene;
        for (int i = 0; i < 4000; ++i) scene.world.step(kDt);
        return scene.truck->getComponent<engine::VehiclePhysics>()->speedKmh();
    }();
    return kmh;
}

// What any driver of Bullet's raycast vehicle must do each step, done as the engine's truck does
// it: an automatic gearbox changing up near the end of each gear's band, the engine governed at
// its top speed, a steering lock that narrows with speed and turns at a finite rate, and bump
// stops at the end of each spring's travel. With
// the same law both trucks settle at the same speed on the same circle, so both worlds do the
// same work (a faster truck sweeps more ground and meets other contacts).
struct BareDriver {
    // The governor's band below the top speed, a share of it, as the engine's.
    static constexpr float kGovernorBand = 0.02f;

    std::vector<engine::WheelSetup> wheels;
    std::vector<float> ratios;
    float maxSpeed = 0, torque = 0, finalDrive = 0, rolling = 0;
    float maxSteer = 0, highSpeedSteer = 0, steerSpeed = 0;
    int gear = 1;
    float steerAngle = 0;
    // The speed to hold, km/h (0: none). On the same throttle the bare truck still settles a
    // little slower than ours (about 20 against 21 km/h), so its throttle is trimmed, slowly,
    // until it circles at our truck's speed: both then cover the same ground and meet the same
    // contacts.
    float holdKmh = 0;
    float trim = 0;

    BareDriver() = default;
    BareDriver(const engine::VehiclePhysics& v, float mass)
        : wheels(v.wheels()),
          ratios(v.gearRatios),
          maxSpeed(std::max(v.maxSpeed, 1.0f)),
          torque(v.engineTorque),
          finalDrive(v.finalDrive),
          rolling(v.rollingResistance * mass * 9.81f / static_cast<float>(std::max<std::size_t>(v.wheels().size(), 1))),
          maxSteer(v.maxSteerAngle),
          highSpeedSteer(v.highSpeedSteerAngle),
          steerSpeed(v.steerSpeed) {}

    void drive(btRaycastVehicle& vehicle, const engine::DrivingInput& in, float dt) {
        const btRigidBody& body = *vehicle.getRigidBody();
        const btVector3 forward = body.getWorldTransform().getBasis() * btVector3(0, 0, -1);
        const float kmh = body.getLinearVelocity().dot(forward) * 3.6f;
        const int top = static_cast<int>(ratios.size());
        const float share = std::max(kmh, 0.0f) / maxSpeed;
        const float band = 1.0f / static_cast<float>(top);
        if (gear < top && share > band * static_cast<float>(gear) * 0.95f)
            ++gear;
        else if (gear > 1 && share < band * static_cast<float>(gear - 1) * 0.85f)
            --gear;

        int driven = 0;
        float radius = 0.5f;
        for (const engine::WheelSetup& w : wheels)
            if (w.driven) ++driven, radius = w.radius;
        const float governor = std::clamp((maxSpeed - kmh) / std::max(kGovernorBand * maxSpeed, 0.1f), 0.0f, 1.0f);
        float throttle = in.throttle;
        if (holdKmh > 0) {
            const float shortBy = holdKmh - kmh;
            trim = std::clamp(trim + shortBy * 0.05f * dt, -in.throttle, 1.0f - in.throttle);
            throttle = std::clamp(in.throttle + trim + 0.05f * shortBy, 0.0f, 1.0f);
        }
        const float pull = torque * ratios[static_cast<std::size_t>(gear - 1)] * finalDrive / radius * throttle *
                           governor / static_cast<float>(std::max(driven, 1));

        const float lock = maxSteer + (highSpeedSteer - maxSteer) * std::clamp(std::abs(kmh) / maxSpeed, 0.0f, 1.0f);
        steerAngle += std::clamp(in.steer * lock - steerAngle, -steerSpeed * dt, steerSpeed * dt);
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const engine::WheelSetup& w = wheels[static_cast<std::size_t>(i)];
            const float force = w.driven ? pull : 0.0f;
            vehicle.applyEngineForce(force, i);
            vehicle.setBrake(force == 0.0f ? rolling * dt : 0.0f, i);
            if (w.steered) vehicle.setSteeringValue(-glm::radians(steerAngle), i);
        }
    }

    // After the step: a wheel pressed past its travel takes the load as a hard contact, as the
    // engine's bump stops do (the outer wheels on this circle reach them), so the truck leans
    // as far as ours and not onto its belly.
    static void stopAtBumpStops(btRaycastVehicle& vehicle, float dt) {
        constexpr float kRecovery = 0.3f, kMaxPush = 1.0f;
        constexpr int kPasses = 4;
        btRigidBody& body = *vehicle.getRigidBody();
        const btVector3 centre = body.getCenterOfMassPosition();
        std::vector<float> pushed(static_cast<std::size_t>(vehicle.getNumWheels()), 0.0f);
        for (int pass = 0; pass < kPasses; ++pass) {
            bool any = false;
            for (int i = 0; i < vehicle.getNumWheels(); ++i) {
                const btWheelInfo& w = vehicle.getWheelInfo(i);
                const btWheelInfo::RaycastInfo& ray = w.m_raycastInfo;
                if (!ray.m_isInContact) continue;
                const float reach = (ray.m_contactPointWS - ray.m_hardPointWS).dot(ray.m_wheelDirectionWS);
                const float depth =
                    w.getSuspensionRestLength() - w.m_maxSuspensionTravelCm * 0.01f + w.m_wheelsRadius - reach;
                if (depth <= 0.0f) continue;
                const btVector3 at = ray.m_contactPointWS - centre;
                const float into = body.getVelocityInLocalPoint(at).dot(ray.m_contactNormalWS);
                const float denom = body.computeImpulseDenominator(ray.m_contactPointWS, ray.m_contactNormalWS);
                if (denom <= 0.0f) continue;
                float& sum = pushed[static_cast<std::size_t>(i)];
                const float total = std::max(sum + (std::min(kRecovery * depth / dt, kMaxPush) - into) / denom, 0.0f);
                if (total != sum) {
                    body.applyImpulse(ray.m_contactNormalWS * (total - sum), at);
                    any = true;
                }
                sum = total;
            }
            if (!any) break;
        }
    }
};

// The same bodies in a bare Bullet world.
struct BareScene : BareBulletWorld {
    BareDriver driver;
    // Members are destroyed in reverse order, so the vehicle goes before the raycaster it uses.
    // All three go before the bodies in the base class.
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
        for (int i = 0; i < kSettle; ++i) step();
    }

    // The bodies and statics are declared after the world and so die before it, which would leave
    // the world with dangling pointers. The vehicle comes out first, since it acts on the truck's
    // body.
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
        for (const engine::WheelSetup& w : v->wheels()) {
            btWheelInfo& info2 = vehicle->addWheel(bt(w.position - com), btVector3(0, -1, 0), btVector3(1, 0, 0),
                                                   v->suspensionRestLength, w.radius, tuning, w.steered);
            info2.m_suspensionStiffness = v->suspensionStiffness;
            info2.m_wheelsDampingCompression = v->dampingCompression * critical;
            info2.m_wheelsDampingRelaxation = v->dampingRelaxation * critical;
            info2.m_frictionSlip = v->frictionSlip * w.grip;
            info2.m_rollInfluence = v->rollInfluence;
            info2.m_maxSuspensionForce = v->maxSuspensionForce > 0.0f
                                             ? v->maxSuspensionForce
                                             : 4.0f * rb->mass() * 9.81f / static_cast<float>(n);
            info2.m_maxSuspensionTravelCm = v->suspensionTravel * 100.0f;
        }
        driver = BareDriver(*v, rb->mass());
        driver.holdKmh = oursSettledKmh();
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
    }

    void step() {
        driver.drive(*vehicle, kCircle, kDt);
        world.stepSimulation(kDt, 0, kDt);
        BareDriver::stopAtBumpStops(*vehicle, kDt);
    }
};

// Times fixedStep alone, without the rest of the frame loop. Building and settling the scene
// happen before the timed loop.
void BM_PhysicsStep_Engine(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.physics->fixedStep(scene.world, kDt);
    state.counters["bodies"] = scene.physics->collisionObjectCount();
    state.counters["truck_kmh"] = scene.truck->getComponent<engine::VehiclePhysics>()->speedKmh();
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond);

// The bare truck's speed beside ours after as many more steps: the two should agree.
void reportSpeeds(benchmark::State& state, EngineScene& scene, BareScene& bare, long steps) {
    for (long i = 0; i < steps; ++i) scene.world.step(kDt);
    state.counters["truck_kmh"] = std::abs(bare.vehicle->getCurrentSpeedKmHour());
    state.counters["ours_kmh"] = scene.truck->getComponent<engine::VehiclePhysics>()->speedKmh();
}

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    EngineScene scene;
    BareScene bare(scene);
    for (auto _ : state) bare.step();
    state.counters["bodies"] = bare.world.getNumCollisionObjects();
    reportSpeeds(state, scene, bare, kSettle + static_cast<long>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep_BareBullet)->Unit(benchmark::kMicrosecond);

// One second of play: 50 frames of the whole frame loop, each one physics step with the truck's
// controls, contacts and the rest of the world's work.
void BM_DrivingSecond_Engine(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) scene.world.step(kDt);
    state.counters["truck_kmh"] = scene.truck->getComponent<engine::VehiclePhysics>()->speedKmh();
}
BENCHMARK(BM_DrivingSecond_Engine)->Unit(benchmark::kMicrosecond);

void BM_DrivingSecond_BareBullet(benchmark::State& state) {
    EngineScene scene;
    BareScene bare(scene);
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) bare.step();
    reportSpeeds(state, scene, bare, kSettle + 50 * static_cast<long>(state.iterations()));
}
BENCHMARK(BM_DrivingSecond_BareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
