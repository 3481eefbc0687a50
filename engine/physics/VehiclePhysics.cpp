#include "engine/physics/VehiclePhysics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kGravity = 9.81f;
constexpr float kKmh = 3.6f;
// The engine's pull fades over the last share of the top speed, so the truck settles at its
// limit instead of hunting around it.
constexpr float kGovernorBand = 0.02f;

// The wheels' rays see solid ground only: not the truck itself, and not trigger volumes (a wheel
// over a marker pad would otherwise lose the road).
struct WheelRaycaster : btVehicleRaycaster, physics_detail::RayFilter {
    btCollisionWorld& world;
    const btCollisionObject* self;
    WheelRaycaster(btCollisionWorld& w, const btCollisionObject* me) : world(w), self(me) {}

    bool accept(const btCollisionObject& co) const override { return &co != self && co.hasContactResponse(); }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const physics_detail::RayResult r = physics_detail::castRay(world, from, to, *this);
        if (!r.hit()) return nullptr;
        result.m_hitPointInWorld = r.point;
        result.m_hitNormalInWorld = r.normal;
        result.m_distFraction = r.fraction;
        return const_cast<btCollisionObject*>(r.object);
    }
};

}  // namespace

struct VehiclePhysics::Bullet {
    btDynamicsWorld* world = nullptr;
    btRigidBody* chassis = nullptr;
    glm::vec3 scale{1.0f};
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    ~Bullet() {
        if (world && vehicle) world->removeAction(vehicle.get());
    }
};

VehiclePhysics::VehiclePhysics() = default;

VehiclePhysics::~VehiclePhysics() = default;

VehiclePhysics* VehiclePhysics::firstIn(const World& world) { return world.findComponent<VehiclePhysics>(); }

void VehiclePhysics::onEnable() {
    physics_ = &PhysicsWorld::install(world());
    physics_->add(*this);
}

void VehiclePhysics::onDisable() {
    if (physics_) physics_->remove(*this);
    physics_ = nullptr;
}

void VehiclePhysics::addWheel(WheelSetup wheel) {
    wheels_.push_back(std::move(wheel));
    wheelsChanged_ = true;
}

void VehiclePhysics::clearWheels() {
    wheels_.clear();
    wheelsChanged_ = true;
}

RigidBody* VehiclePhysics::body() const { return object().getComponent<RigidBody>(); }

btRigidBody* VehiclePhysics::chassis() const { return bullet_ ? bullet_->chassis : nullptr; }

void VehiclePhysics::releaseVehicle() { bullet_.reset(); }

float VehiclePhysics::speedKmh() const {
    const RigidBody* rb = body();
    if (!rb) return 0.0f;
    // Along the road only: between steps the body's vertical velocity still holds the
    // suspension's push against gravity, which is no speed of the truck.
    const glm::vec3 v = rb->velocity();
    const glm::vec3 up = object().up();
    return glm::length(v - up * glm::dot(v, up)) * kKmh;
}

float VehiclePhysics::forwardSpeedKmh() const {
    const RigidBody* rb = body();
    return rb ? glm::dot(rb->velocity(), object().forward()) * kKmh : 0.0f;
}

void VehiclePhysics::setSpeedKmh(float kmh) {
    RigidBody* rb = body();
    if (!rb) return;
    rb->setVelocity(object().forward() * (kmh / kKmh));
    if (kmh == 0.0f) rb->setAngularVelocity(glm::vec3(0.0f));
}

void VehiclePhysics::gearUp() {
    if (currentGear < 1) currentGear = 1;
}

void VehiclePhysics::gearDown() { currentGear = -1; }

int VehiclePhysics::wheelsOnGround() const {
    if (!bullet_) return 0;
    int n = 0;
    for (int i = 0; i < bullet_->vehicle->getNumWheels(); ++i)
        if (bullet_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

bool VehiclePhysics::ensureVehicle(PhysicsWorld& physics, RigidBody& rb) {
    btRigidBody* body = rb.bulletBody();
    const glm::vec3 scale = object().worldScale();
    if (!body || rb.type() != BodyType::Dynamic || wheels_.empty()) {
        releaseVehicle();
        return false;
    }
    const bool sameScale = bullet_ && glm::length(bullet_->scale - scale) < 1e-5f;
    if (bullet_ && bullet_->chassis == body && sameScale && !wheelsChanged_) return true;
    releaseVehicle();
    wheelsChanged_ = false;
    rb.setSleepingAllowed(false);

    auto b = std::make_unique<Bullet>();
    b->world = &physics.bulletWorld();
    b->chassis = body;
    b->scale = scale;
    b->raycaster = std::make_unique<WheelRaycaster>(physics.bulletWorld(), body);
    btRaycastVehicle::btVehicleTuning tuning;
    b->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, b->raycaster.get());
    b->vehicle->setCoordinateSystem(0, 1, 2);
    // Wheels hang down the object's -Y and roll about its X axis, so that a positive engine force
    // drives the truck along its forward, -Z.
    const float size = std::max({scale.x, scale.y, scale.z});
    const glm::vec3 com = rb.centerOfMass() * scale;
    for (const WheelSetup& w : wheels_) {
        b->vehicle->addWheel(toBt(w.position * scale - com), btVector3(0, -1, 0), btVector3(1, 0, 0),
                             suspensionRestLength * size, w.radius * size, tuning, w.steered);
    }
    b->world->addAction(b->vehicle.get());
    bullet_ = std::move(b);
    spin_.assign(wheels_.size(), 0.0f);
    return true;
}

void VehiclePhysics::applyTuning(float mass) {
    btRaycastVehicle& v = *bullet_->vehicle;
    const int n = v.getNumWheels();
    const float k = std::max(suspensionStiffness, 0.1f);
    // Bullet's damping is per kilogram too: the whole truck is critically damped at 2 sqrt(n k).
    const float critical = 2.0f * std::sqrt(k * static_cast<float>(n)) / static_cast<float>(n);
    const float maxForce =
        maxSuspensionForce > 0.0f ? maxSuspensionForce : 4.0f * mass * kGravity / static_cast<float>(std::max(n, 1));
    for (int i = 0; i < n; ++i) {
        btWheelInfo& w = v.getWheelInfo(i);
        w.m_suspensionStiffness = k;
        w.m_wheelsDampingCompression = dampingCompression * critical;
        w.m_wheelsDampingRelaxation = dampingRelaxation * critical;
        w.m_frictionSlip = frictionSlip;
        w.m_rollInfluence = rollInfluence;
        w.m_maxSuspensionForce = maxForce;
        w.m_maxSuspensionTravelCm = suspensionTravel * 100.0f * std::max(bullet_->scale.y, 0.01f);
    }
}

void VehiclePhysics::shiftGears(float forwardKmh) {
    if (currentGear < 1 || gearRatios.empty()) return;
    const int top = static_cast<int>(gearRatios.size());
    currentGear = std::min(currentGear, top);
    const float share = std::max(forwardKmh, 0.0f) / std::max(maxSpeed, 1.0f);
    const float step = 1.0f / static_cast<float>(top);
    // Up near the end of a gear's band, down well inside the band below, so it does not hunt.
    if (currentGear < top && share > step * static_cast<float>(currentGear) * 0.95f) ++currentGear;
    else if (currentGear > 1 && share < step * static_cast<float>(currentGear - 1) * 0.85f) --currentGear;
}

void VehiclePhysics::drive(RigidBody& rb, float dt) {
    btRaycastVehicle& v = *bullet_->vehicle;
    const int n = v.getNumWheels();
    const DrivingInput in = input_;
    const float mass = std::max(rb.mass(), 1.0f);
    const float forwardKmh = forwardSpeedKmh();
    const float speed = std::abs(forwardKmh);
    if (engineRunning_) shiftGears(forwardKmh);

    // Pull of the engine through the current gear, spread over the driven wheels.
    int driven = 0;
    for (const WheelSetup& w : wheels_) driven += w.driven ? 1 : 0;
    float pull = 0.0f;
    const bool braking = in.brake > 0.01f || in.handbrake;
    if (engineRunning_ && currentGear != 0 && driven > 0 && !braking && in.throttle > 0.0f) {
        const bool reverse = currentGear < 0;
        const std::size_t gear = static_cast<std::size_t>(std::max(currentGear, 1) - 1);
        const float ratio = reverse ? reverseRatio : gearRatios.empty() ? 1.0f : gearRatios[std::min(gear, gearRatios.size() - 1)];
        const float limit = reverse ? std::min(reverseMaxSpeed, maxSpeed) : maxSpeed;
        const float along = reverse ? -forwardKmh : forwardKmh;
        const float governor = std::clamp((limit - along) / std::max(kGovernorBand * limit, 0.1f), 0.0f, 1.0f);
        float radius = 0.5f;
        for (const WheelSetup& w : wheels_)
            if (w.driven) radius = w.radius;
        radius *= std::max(bullet_->scale.y, 0.01f);
        pull = engineTorque * ratio * finalDrive / radius * in.throttle * governor / static_cast<float>(driven);
        if (reverse) pull = -pull;
    }

    const float rolling = rollingResistance * mass * kGravity / static_cast<float>(std::max(n, 1));
    for (int i = 0; i < n; ++i) {
        const WheelSetup& w = wheels_[static_cast<std::size_t>(i)];
        const float force = w.driven ? pull : 0.0f;
        float brake = in.brake * brakeForce;
        if (in.handbrake && w.handbrake) brake += handbrakeForce;
        // Bullet ignores a wheel's brake while it drives; a wheel that neither drives nor brakes
        // still rolls against resistance.
        if (force == 0.0f && brake == 0.0f) brake = rolling;
        v.applyEngineForce(force, i);
        // Bullet takes the brake as the most impulse a wheel may take in one step.
        v.setBrake(brake * dt, i);
    }

    // Steering narrows with speed, and the wheels turn at a finite rate.
    const float share = std::clamp(speed / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    const float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * share;
    const float target = in.steer * lock;
    const float stepAngle = steerSpeed * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -stepAngle, stepAngle);
    for (int i = 0; i < n; ++i)
        if (wheels_[static_cast<std::size_t>(i)].steered) v.setSteeringValue(-glm::radians(steerAngle_), i);
}

void VehiclePhysics::beforeStep(PhysicsWorld& physics, float dt) {
    RigidBody* rb = body();
    if (!rb || !rb->isActiveAndEnabled()) {
        releaseVehicle();
        return;
    }
    if (!ensureVehicle(physics, *rb)) return;
    lastDt_ = dt;
    applyTuning(std::max(rb->mass(), 1.0f));
    drive(*rb, dt);
}

void VehiclePhysics::afterStep() {
    if (!bullet_) return;
    btRaycastVehicle& v = *bullet_->vehicle;
    const glm::quat bodyRot = object().worldRotation();
    const float forward = forwardSpeedKmh() / kKmh;
    // The wheel's pose from the chassis as it stands after the step. (Bullet's own wheel
    // transform update would also clear the wheels' ground contact.)
    const btTransform& chassisPose = bullet_->chassis->getCenterOfMassTransform();
    for (int i = 0; i < v.getNumWheels() && static_cast<std::size_t>(i) < wheels_.size(); ++i) {
        const btWheelInfo& info = v.getWheelInfo(i);
        float& spin = spin_[static_cast<std::size_t>(i)];
        spin = std::fmod(spin - forward * lastDt_ / std::max(info.m_wheelsRadius, 0.01f), 2.0f * glm::pi<float>());
        SceneObject* visual = wheels_[static_cast<std::size_t>(i)].visual.get();
        if (!visual) continue;
        const btVector3 hardPoint = chassisPose * info.m_chassisConnectionPointCS;
        const btVector3 down = chassisPose.getBasis() * info.m_wheelDirectionCS;
        visual->setWorldPosition(toGlm(hardPoint + down * info.m_raycastInfo.m_suspensionLength));
        visual->setWorldRotation(bodyRot * glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
                                 glm::angleAxis(spin, glm::vec3(1, 0, 0)));
    }
}

}  // namespace engine
