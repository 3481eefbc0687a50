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
// Engine braking fades out over the last few km/h, so a truck in gear comes to rest smoothly.
constexpr float kEngineBrakeFade = 3.0f;
// A bump stop pushes a wheel back out of the ground over a few steps, not in one jolt.
constexpr float kBumpStopRecovery = 0.3f;
constexpr float kBumpStopMaxPush = 1.0f;  // m/s
constexpr int kBumpStopIterations = 4;
// The most a hit on a wall sends the truck back, m/s, and the most it rocks it, rad/s.
constexpr float kMaxBounce = 1.5f;
constexpr float kMaxShake = 0.5f;

// The wheels' rays see solid ground only: not the truck itself, and not trigger volumes (a wheel
// over a marker pad would otherwise lose the road).
// The wheels' rays. Bullet casts them one by one, each through the whole broadphase; they all lie
// in a few metres around the truck, so the first of a step gathers what lies in the box around all
// of them (from the wheels' places, which Bullet sets for every wheel before its first ray) and
// each ray is tested against that list alone, with the same nearest hit.
struct WheelRaycaster : btVehicleRaycaster, physics_detail::RayFilter {
    btCollisionWorld& world;
    const btCollisionObject* self;
    const btRaycastVehicle* vehicle = nullptr;
    // Cleared before each step and once every wheel has cast: things may have moved since.
    bool gathered = false;
    int cast = 0;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    std::vector<const btCollisionObject*> candidates;
    WheelRaycaster(btCollisionWorld& w, const btCollisionObject* me) : world(w), self(me) {}

    bool accept(const btCollisionObject& co) const override { return &co != self && co.hasContactResponse(); }

    void forget() {
        gathered = false;
        cast = 0;
    }

    void gather() {
        gathered = true;
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            const btVector3& from = w.m_raycastInfo.m_hardPointWS;
            const btVector3 to =
                from + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
            if (i == 0) lo = hi = from;
            lo.setMin(from);
            hi.setMax(from);
            lo.setMin(to);
            hi.setMax(to);
        }
        const btVector3 margin(btScalar(0.01), btScalar(0.01), btScalar(0.01));
        lo -= margin;
        hi += margin;
        physics_detail::gatherRayCandidates(world, lo, hi, *this, candidates);
    }

    bool inBox(const btVector3& p) const {
        return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() &&
               p.z() <= hi.z();
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        if (!gathered && vehicle && vehicle->getNumWheels() > 0) gather();
        // A ray outside the box (never met: Bullet's rays are the ones gathered for) goes the long way.
        const physics_detail::RayResult r = gathered && inBox(from) && inBox(to)
                                                ? physics_detail::castRayAmong(world, candidates, from, to, *this)
                                                : physics_detail::castRay(world, from, to, *this);
        if (vehicle && ++cast >= vehicle->getNumWheels()) forget();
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

float VehiclePhysics::speedKmh() const { return held_ ? 0.0f : movingKmh(); }

float VehiclePhysics::movingKmh() const {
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

void VehiclePhysics::gearDown() {
    // A gearbox would grind: reverse waits until the truck has nearly stopped.
    if (forwardSpeedKmh() > reverseEngageSpeed) return;
    currentGear = -1;
}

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
    b->raycaster->vehicle = b->vehicle.get();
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
        w.m_frictionSlip = frictionSlip * wheels_[static_cast<std::size_t>(i)].grip;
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
    if (currentGear < top && share > step * static_cast<float>(currentGear) * 0.95f)
        ++currentGear;
    else if (currentGear > 1 && share < step * static_cast<float>(currentGear - 1) * 0.85f)
        --currentGear;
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
        const float ratio = reverse              ? reverseRatio
                            : gearRatios.empty() ? 1.0f
                                                 : gearRatios[std::min(gear, gearRatios.size() - 1)];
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

    // With the throttle off in gear, the engine holds the truck back through the driven wheels.
    float engineBrake = 0.0f;
    if (engineRunning_ && currentGear != 0 && driven > 0 && !braking && in.throttle <= 0.0f)
        engineBrake =
            engineBraking * mass * kGravity / static_cast<float>(driven) * std::min(speed / kEngineBrakeFade, 1.0f);

    const float rolling = rollingResistance * mass * kGravity / static_cast<float>(std::max(n, 1));
    const bool sliding = movingKmh() > holdSpeed;
    for (int i = 0; i < n; ++i) {
        const WheelSetup& w = wheels_[static_cast<std::size_t>(i)];
        btWheelInfo& info = v.getWheelInfo(i);
        const float force = w.driven ? pull : 0.0f;
        float brake = in.brake * brakeForce;
        const bool locked = in.handbrake && w.handbrake;
        if (locked) brake += handbrakeForce;
        // Bullet counts a braking wheel's impulse at half against its grip, so a wheel would brake
        // harder than a locked tyre can: no wheel takes more than a locked tyre on its load.
        if (brake > 0.0f) brake = std::min(brake, lockedGrip * std::max(info.m_wheelsSuspensionForce, 0.0f));
        if (w.driven && brake == 0.0f) brake = engineBrake;
        // Bullet ignores a wheel's brake while it drives; a wheel that neither drives nor brakes
        // still rolls against resistance.
        if (force == 0.0f && brake == 0.0f) brake = rolling;
        v.applyEngineForce(force, i);
        // Bullet takes the brake as the most impulse a wheel may take in one step.
        v.setBrake(brake * dt, i);
        // Locked wheels slide: they keep only part of their sideways grip, so the rear steps out.
        if (locked && sliding) info.m_frictionSlip *= handbrakeSideGrip;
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

bool VehiclePhysics::wantsHold() const {
    const int n = bullet_->vehicle->getNumWheels();
    const bool braked = input_.brake > 0.1f || input_.handbrake;
    return braked && wheelsOnGround() * 2 >= n && movingKmh() < holdSpeed;
}

glm::vec3 VehiclePhysics::groundNormal() const {
    btVector3 sum(0, 0, 0);
    const btRaycastVehicle& v = *bullet_->vehicle;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        if (w.m_raycastInfo.m_isInContact) sum += w.m_raycastInfo.m_contactNormalWS;
    }
    if (sum.length2() < 1e-8f) return object().up();
    return toGlm(sum.normalized());
}

// Gravity moves a body in every step before the wheels' friction can cancel it, so a braked
// truck creeps down a slope a little each step. Held, the ground takes the slope's pull instead.
void VehiclePhysics::holdAgainstGravity(float mass) {
    btRigidBody& b = *bullet_->chassis;
    const glm::vec3 n = groundNormal();
    const glm::vec3 g = toGlm(bullet_->world->getGravity());
    const glm::vec3 along = g - n * glm::dot(g, n);
    // Steeper than a locked tyre can hold, the truck slides.
    if (glm::length(along) > lockedGrip * std::abs(glm::dot(g, n))) {
        held_ = false;
        return;
    }
    b.applyCentralForce(toBt(-along * mass));
    const glm::vec3 vel = toGlm(b.getLinearVelocity());
    b.setLinearVelocity(toBt(n * glm::dot(vel, n)));
    const glm::vec3 spin = toGlm(b.getAngularVelocity());
    b.setAngularVelocity(toBt(spin - n * glm::dot(spin, n)));
}

// Each suspension ends in a bump stop: a wheel whose ray finds the ground nearer than the spring
// can compress takes the load as a hard contact, so a landing ends on the wheels.
void VehiclePhysics::stopAtBumpStops() {
    btRaycastVehicle& v = *bullet_->vehicle;
    btRigidBody& b = *bullet_->chassis;
    const int n = v.getNumWheels();
    const btVector3 centre = b.getCenterOfMassPosition();
    float pushed[16] = {};
    const int count = std::min(n, 16);
    for (int pass = 0; pass < kBumpStopIterations; ++pass) {
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const btWheelInfo& w = v.getWheelInfo(i);
            const btWheelInfo::RaycastInfo& ray = w.m_raycastInfo;
            if (!ray.m_isInContact) continue;
            const float reach = (ray.m_contactPointWS - ray.m_hardPointWS).dot(ray.m_wheelDirectionWS);
            const float shortest = w.getSuspensionRestLength() - w.m_maxSuspensionTravelCm * 0.01f + w.m_wheelsRadius;
            const float depth = shortest - reach;
            if (depth <= 0.0f) continue;
            const btVector3 normal = ray.m_contactNormalWS;
            const btVector3 at = ray.m_contactPointWS - centre;
            const float into = b.getVelocityInLocalPoint(at).dot(normal);
            const float wanted = std::min(kBumpStopRecovery * depth / std::max(lastDt_, 1e-4f), kBumpStopMaxPush);
            const float denom = b.computeImpulseDenominator(ray.m_contactPointWS, normal);
            if (denom <= 0.0f) continue;
            const float total = std::max(pushed[i] + (wanted - into) / denom, 0.0f);
            const float impulse = total - pushed[i];
            pushed[i] = total;
            if (impulse != 0.0f) {
                b.applyImpulse(normal * impulse, at);
                any = true;
            }
        }
        if (!any) break;
    }
}

// A wall stops the truck in one step, which reads as a glitch: a crash gives a small bounce
// back and rocks the truck.
void VehiclePhysics::detectCrash() {
    btRigidBody& b = *bullet_->chassis;
    const glm::vec3 after = toGlm(b.getLinearVelocity());
    const glm::vec3 up = object().up();
    glm::vec3 lost = after - velocityBefore_;
    lost -= up * glm::dot(lost, up);
    const float drop = glm::length(lost);
    if (drop * kKmh < crashSpeedDrop || glm::dot(lost, velocityBefore_) >= 0.0f) return;
    lastCrashKmh_ = drop * kKmh;
    ++crashCount_;
    const glm::vec3 away = lost / drop;
    b.setLinearVelocity(toBt(after + away * std::min(drop * crashBounce, kMaxBounce)));
    const glm::vec3 axis = glm::cross(up, away);
    b.setAngularVelocity(b.getAngularVelocity() + toBt(axis * std::min(drop * 0.02f, kMaxShake)));
}

// Where the gear puts the engine: the gearbox changes up near the top of each gear's band of the
// top speed, so within gear g the engine runs from where the change up left it to the top.
float VehiclePhysics::revsTarget() const {
    const float throttle = input_.throttle;
    const bool braking = input_.brake > 0.01f || input_.handbrake;
    const float along = forwardSpeedKmh();
    float geared = 0.0f;
    if (currentGear < 0) {
        geared = -along / std::max(std::min(reverseMaxSpeed, maxSpeed), 1.0f);
    } else if (currentGear > 0) {
        const float top = static_cast<float>(std::max<std::size_t>(gearRatios.size(), 1));
        const float band = std::max(maxSpeed, 1.0f) / top;
        geared = along / (band * static_cast<float>(std::min(currentGear, static_cast<int>(top))));
    }
    geared = std::clamp(geared, 0.0f, 1.0f);
    // Out of gear, or with the clutch slipping as a standing truck pulls away, the throttle revs
    // the engine on its own.
    const float free = currentGear == 0 ? throttle : (braking ? 0.0f : throttle * launchRevs);
    return std::max(geared, free);
}

void VehiclePhysics::followEngine(float dt) {
    if (!engineRunning_) {
        revs_ = 0.0f;
        return;
    }
    const float follow = revsResponse > 0.0f ? 1.0f - std::exp(-dt / revsResponse) : 1.0f;
    revs_ += (revsTarget() - revs_) * follow;
}

void VehiclePhysics::beforeStep(PhysicsWorld& physics, float dt) {
    RigidBody* rb = body();
    if (!rb || !rb->isActiveAndEnabled()) {
        releaseVehicle();
        held_ = false;
        wheelSlip_ = 0.0f;
        return;
    }
    if (!ensureVehicle(physics, *rb)) {
        held_ = false;
        wheelSlip_ = 0.0f;
        return;
    }
    lastDt_ = dt;
    bullet_->raycaster->forget();
    followEngine(dt);
    const float mass = std::max(rb->mass(), 1.0f);
    applyTuning(mass);
    drive(*rb, dt);
    held_ = wantsHold();
    if (held_) holdAgainstGravity(mass);
    velocityBefore_ = toGlm(bullet_->chassis->getLinearVelocity());
}

void VehiclePhysics::afterStep() {
    if (!bullet_) return;
    btRaycastVehicle& v = *bullet_->vehicle;
    stopAtBumpStops();
    detectCrash();
    // Bullet scales a wheel's skid figure down from 1 as the impulse it asks of its tyre goes past
    // what the tyre's grip allows.
    wheelSlip_ = 0.0f;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const btWheelInfo& info = v.getWheelInfo(i);
        if (info.m_raycastInfo.m_isInContact)
            wheelSlip_ = std::max(wheelSlip_, std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f));
    }
    if (held_) {
        // Still held: what the wheels left of a slide is taken out, so the truck reads 0 km/h.
        btRigidBody& b = *bullet_->chassis;
        const glm::vec3 n = groundNormal();
        const glm::vec3 vel = toGlm(b.getLinearVelocity());
        b.setLinearVelocity(toBt(n * glm::dot(vel, n)));
    }
    const glm::quat bodyRot = object().worldRotation();
    const float forward = forwardSpeedKmh() / kKmh;
    // The wheel's pose from the chassis as it stands after the step. (Bullet's own wheel
    // transform update would also clear the wheels' ground contact.)
    const btTransform& chassisPose = bullet_->chassis->getCenterOfMassTransform();
    // The wheels share a parent, which placing them does not move: its inverse is worked out
    // once, not once per wheel (the same sums SceneObject::setWorldPosition and
    // setWorldRotation do, so the same bits).
    const SceneObject* frameOf = nullptr;
    glm::mat4 toLocal(1.0f);
    glm::quat toLocalRotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < v.getNumWheels() && static_cast<std::size_t>(i) < wheels_.size(); ++i) {
        const btWheelInfo& info = v.getWheelInfo(i);
        float& spin = spin_[static_cast<std::size_t>(i)];
        spin = std::fmod(spin - forward * lastDt_ / std::max(info.m_wheelsRadius, 0.01f), 2.0f * glm::pi<float>());
        SceneObject* visual = wheels_[static_cast<std::size_t>(i)].visual.get();
        if (!visual) continue;
        const btVector3 hardPoint = chassisPose * info.m_chassisConnectionPointCS;
        const btVector3 down = chassisPose.getBasis() * info.m_wheelDirectionCS;
        // Bullet keeps the suspension within its travel even where that puts the wheel inside
        // the ground; the wheel is drawn standing on what its ray hit.
        float length = info.m_raycastInfo.m_suspensionLength;
        if (info.m_raycastInfo.m_isInContact) {
            const float reach = (info.m_raycastInfo.m_contactPointWS - hardPoint).dot(down);
            length = std::min(length, reach - info.m_wheelsRadius);
        }
        const glm::vec3 at = toGlm(hardPoint + down * length);
        const glm::quat turned =
            bodyRot * glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) * glm::angleAxis(spin, glm::vec3(1, 0, 0));
        const SceneObject* parent = visual->parent();
        if (!parent) {
            visual->setWorldPosition(at);
            visual->setWorldRotation(turned);
            continue;
        }
        if (parent != frameOf) {
            frameOf = parent;
            toLocal = glm::inverse(parent->worldMatrix());
            toLocalRotation = glm::inverse(parent->worldRotation());
        }
        visual->transform().position = glm::vec3(toLocal * glm::vec4(at, 1.0f));
        visual->transform().rotation = toLocalRotation * turned;
    }
}

}  // namespace engine
