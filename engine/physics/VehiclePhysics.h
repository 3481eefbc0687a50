#pragma once
// The truck's car controller: an engine with an automatic gearbox, brakes, a handbrake and
// speed-sensitive steering, on Bullet's raycast vehicle. It sits beside the RigidBody of the
// truck's root; the body's colliders are the truck's shape, and the wheels are rays with springs.
//
// It drives where its input tells it (setInput), whoever sets that: the on-screen driving
// controls, a test's script or the autopilot.
//
// Gears: -1 is reverse, 0 neutral, 1 and up the forward gears, which the gearbox changes by itself
// while in drive. The dashboard's gear lever moves between drive (gearUp) and reverse (gearDown);
// reverse engages only near standstill.
//
// Beyond Bullet's own model it keeps a truck honest where the raycast vehicle is not: a braked
// wheel takes no more than a locked tyre would, the engine brakes in gear when the throttle is
// off, a braked truck below walking speed is held where it stands (on slopes too), each
// suspension ends in a hard bump stop (so a hard landing ends on the wheels, not on the belly),
// a wheel is drawn no lower than the ground its ray hit, and a hit on a wall gives a small bounce
// and a shake.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/DrivingInput.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btRigidBody;

namespace engine {

class PhysicsWorld;
class RigidBody;
class SceneObject;
class World;

struct WheelSetup {
    glm::vec3 position{0.0f};  // top of the suspension, in the vehicle object's own frame
    float radius = 0.5f;
    bool steered = false;
    bool driven = false;
    bool handbrake = false;
    float grip = 1.0f;        // times the vehicle's tyre grip (frictionSlip)
    Ref<SceneObject> visual;  // shown turning and spinning with the wheel, if set
};

class VehiclePhysics : public Component {
public:
    VehiclePhysics();
    ~VehiclePhysics() override;

    // The vehicle that controls with no target of their own drive: the first one in the world.
    static VehiclePhysics* firstIn(const World& world);

    // Engine and gearbox.
    float maxSpeed = 100.0f;       // km/h: the engine drives the truck no faster
    float engineTorque = 2000.0f;  // N·m
    int currentGear = 1;           // -1 reverse, 0 neutral, 1.. forward
    std::vector<float> gearRatios{2.6f, 1.9f, 1.45f, 1.15f, 1.0f};
    float reverseRatio = 2.6f;
    float finalDrive = 2.2f;
    float reverseMaxSpeed = 13.5f;    // km/h
    float reverseEngageSpeed = 5.0f;  // km/h: moving forward faster, the lever stays in drive
    float engineBraking = 0.07f;      // share of the weight the engine holds back in gear, throttle off

    // Brakes: forces per wheel at a full pedal.
    float brakeForce = 10000.0f;       // N
    float handbrakeForce = 20000.0f;   // N, on the handbrake wheels
    float rollingResistance = 0.015f;  // share of the weight a rolling truck loses without drive
    float lockedGrip = 0.85f;          // the most a braked wheel takes, as a share of its load
    float handbrakeSideGrip = 0.45f;   // share of their sideways grip the locked handbrake wheels keep
    float holdSpeed = 2.0f;            // km/h: a braked truck slower than this is held where it stands

    // Steering: the lock narrows from maxSteerAngle at rest to highSpeedSteerAngle at maxSpeed.
    float maxSteerAngle = 35.0f;        // degrees
    float highSpeedSteerAngle = 12.0f;  // degrees
    float steerSpeed = 120.0f;          // degrees per second the steered wheels turn

    // Suspension and tyres. Stiffness is per kilogram of the truck (N/m per kg), so the same
    // setting carries a light and a heavy truck alike; damping is a share of critical damping.
    float suspensionRestLength = 0.45f;
    float suspensionTravel = 0.3f;  // m from the rest length to the bump stop
    float suspensionStiffness = 28.0f;
    float dampingCompression = 0.3f;
    float dampingRelaxation = 0.5f;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.1f;       // 1 rolls like a real body; lower keeps a tall truck upright
    float maxSuspensionForce = 0.0f;  // N per wheel; 0: four times the wheel's share of the weight

    // The engine's speed for the dashboard and the engine's sound: idle at a standstill, rising
    // through each gear's band of road speed and falling back at each change up; a slipping
    // clutch lets it rise with the throttle before the truck is moving.
    float idleRpm = 700.0f;
    float maxRpm = 2400.0f;
    float launchRevs = 0.35f;    // share of the range the throttle alone revs a standing truck
    float revsResponse = 0.15f;  // seconds: how closely the engine follows where the gear puts it

    // Crashes: losing more than crashSpeedDrop km/h in one step is a hit, which sends the truck
    // back by crashBounce of the speed it lost and rocks it.
    float crashSpeedDrop = 12.0f;
    float crashBounce = 0.08f;

    void addWheel(WheelSetup wheel);
    const std::vector<WheelSetup>& wheels() const { return wheels_; }
    void clearWheels();

    // The driver's wishes, kept until changed.
    void setInput(const DrivingInput& input) { input_ = input.clamped(); }
    const DrivingInput& input() const { return input_; }

    // How fast the truck moves, either way, in km/h: 0 while the brakes hold it.
    float speedKmh() const;
    // Along its heading: negative when it rolls backwards.
    float forwardSpeedKmh() const;
    // Moves the truck at this speed along its heading at once; 0 stops it dead.
    void setSpeedKmh(float kmh);

    bool engineRunning() const { return engineRunning_; }
    void setEngineRunning(bool running) { engineRunning_ = running; }
    void startEngine() { engineRunning_ = true; }
    void stopEngine() { engineRunning_ = false; }

    // The engine's speed as a share of its range, 0 at idle to 1 at the governed top; 0 with the
    // engine off. And the same in revolutions a minute (0 with the engine off).
    float engineRevs() const { return engineRunning_ ? revs_ : 0.0f; }
    float engineRpm() const { return engineRunning_ ? idleRpm + (maxRpm - idleRpm) * revs_ : 0.0f; }
    // How far the tyres slide, from the last step: 0 while every wheel on the ground grips, up to
    // 1 for a wheel that has lost its grip altogether (the worst wheel counts).
    float wheelSlip() const { return wheelSlip_; }

    // The dashboard gear lever.
    void gearUp();
    void gearDown();
    bool inReverse() const { return currentGear < 0; }

    // Degrees the steered wheels stand at; positive to the right.
    float steerAngle() const { return steerAngle_; }
    int wheelsOnGround() const;
    RigidBody* body() const;
    // Whether the brakes hold the truck at a standstill.
    bool held() const { return held_; }
    // The speed lost in the last hit (km/h) and how many hits there were; the camera and the
    // game may shake or play a sound on them.
    float lastCrashKmh() const { return lastCrashKmh_; }
    int crashCount() const { return crashCount_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    struct Bullet;

    void beforeStep(PhysicsWorld& physics, float dt);
    void afterStep();
    void releaseVehicle();
    btRigidBody* chassis() const;
    bool ensureVehicle(PhysicsWorld& physics, RigidBody& rb);
    void applyTuning(float mass);
    void drive(RigidBody& rb, float dt);
    void shiftGears(float forwardKmh);
    bool wantsHold() const;
    float movingKmh() const;  // the speed along the road, held or not
    void holdAgainstGravity(float mass);
    void stopAtBumpStops();
    void detectCrash();
    void followEngine(float dt);
    float revsTarget() const;
    glm::vec3 groundNormal() const;

    std::vector<WheelSetup> wheels_;
    bool wheelsChanged_ = true;
    DrivingInput input_;
    bool engineRunning_ = true;
    float steerAngle_ = 0.0f;
    std::vector<float> spin_;  // radians each wheel has turned, for its visual
    float lastDt_ = 0.02f;
    bool held_ = false;
    glm::vec3 velocityBefore_{0.0f};
    float revs_ = 0.0f;
    float wheelSlip_ = 0.0f;
    float lastCrashKmh_ = 0.0f;
    int crashCount_ = 0;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<Bullet> bullet_;
};

}  // namespace engine
