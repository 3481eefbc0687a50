// truck-feel: how each truck drives, measured as a player drives it (scripted full inputs on the
// proving ground, 0.02 s steps), printed as one table so that the next tuning starts from numbers.
//
//   0-50      s from rest to 50 km/h, full throttle
//   top       km/h held after a minute of full throttle
//   brk50     m from 50 km/h to a standstill, full brake
//   0-50L     the same two with the heaviest load on (what a loaded tanker weighs more), and
//   brk50L
//   hb g      handbrake alone from 50 km/h, mean deceleration in g
//   b+hb g    brake and handbrake together, mean deceleration in g
//   lat g     the most sideways acceleration at full lock entered at 25 to 75 km/h, and the body
//   roll      roll there, degrees
//   hbturn    degrees the rear slides out with the handbrake pulled at full lock from 40 km/h
//   circle    m, kerb to kerb: the outer front tyre's circle at full lock and 10 km/h
//   coast     m from 30 km/h with no pedals
//   hold      cm the truck moves in 10 s on the 20 degree slope, brake or handbrake, facing up
//             or across it (the worst of the four), and the highest speed shown meanwhile
//   drop1/2   cm the deepest wheel is drawn below the road after a 1 m and a 2 m drop, the
//   pitch     most pitch while landing from 2 m, and the least height of the chassis' underside
//   belly     above the road in either landing, cm (75 at rest; 0 would be landing on the belly)
//   kerb      s the longest a wheel hangs in the air driving off the 10 cm kerb at 20 km/h
//   rev       km/h top speed in reverse
//   wall      km/h the truck bounces back off the wall hit at top speed (and "thru" if it passed)
//   flip      whether the truck fell over in any of the full-lock runs of "lat g"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/gameplay/TruckController.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/scenes/ProvingGround.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using engine::DrivingInput;
using L = game::ProvingGroundLayout;

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;
const DrivingInput kThrottle{0.0f, 1.0f, 0.0f, false};
const DrivingInput kBrake{0.0f, 0.0f, 1.0f, false};
const DrivingInput kHandbrake{0.0f, 0.0f, 0.0f, true};
const DrivingInput kBoth{0.0f, 0.0f, 1.0f, true};

struct Drive {
    engine::World world;
    engine::SceneObject* truck = nullptr;
    engine::VehiclePhysics* vehicle = nullptr;
    const game::TruckTemplate* t = nullptr;

    Drive(const std::string& name, glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0), float settle = 0.5f,
          DrivingInput settleInput = {}) {
        game::BuildProvingGround(world);
        truck = &game::BuildTruck(world, name, at, rotation);
        vehicle = truck->getComponent<engine::VehiclePhysics>();
        t = game::FindTruckTemplate(name);
        run(settle, settleInput);
    }
    void step(DrivingInput in) {
        vehicle->setInput(in);
        world.step(kStep);
    }
    void run(float seconds, DrivingInput in) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) step(in);
    }
    // Steps with `in` until `done` or the time is up; the seconds it took, or -1.
    float until(float seconds, DrivingInput in, const std::function<bool()>& done) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
            step(in);
            if (done()) return static_cast<float>(i + 1) * kStep;
        }
        return -1.0f;
    }
    // The heaviest load on, as taking it at a pick-up point puts it on.
    void load() { truck->addComponent<game::TruckController>().CarryLoad(game::TruckController::kHeaviestLoadShare); }
    float kmh() const { return vehicle->speedKmh(); }
    bool reach(float kmh) {
        return until(120.0f, kThrottle, [&] { return vehicle->forwardSpeedKmh() >= kmh; }) > 0.0f;
    }
    // Metres covered with `in` until the truck stands (below 0.2 km/h).
    float stop(DrivingInput in) {
        const glm::vec3 from = truck->worldPosition();
        until(60.0f, in, [&] { return kmh() < 0.2f; });
        return glm::length(truck->worldPosition() - from);
    }
    float yawRate() const { return glm::dot(truck->getComponent<engine::RigidBody>()->angularVelocity(), truck->up()); }
    float rollDegrees() const { return glm::degrees(std::asin(std::clamp(std::abs(truck->right().y), 0.0f, 1.0f))); }
    float pitchDegrees() const { return glm::degrees(std::asin(std::clamp(std::abs(truck->forward().y), 0.0f, 1.0f))); }
    // How far the lowest wheel is drawn below the flat road, m.
    float deepestWheel() const {
        float deepest = 0.0f;
        for (const engine::WheelSetup& w : vehicle->wheels())
            deepest = std::max(deepest, w.radius - w.visual->worldPosition().y);
        return deepest;
    }
};

// Straight line from the start of a long run of road.
const glm::vec3 kLongStart{0.0f, 0.0f, 450.0f};
const glm::vec3 kOpen{-600.0f, 0.0f, 0.0f};

float zeroToFifty(const std::string& name, bool loaded = false) {
    Drive d(name, kLongStart);
    if (loaded) d.load();
    return d.until(60.0f, kThrottle, [&] { return d.vehicle->forwardSpeedKmh() >= 50.0f; });
}

float topSpeed(const std::string& name) {
    Drive d(name, kLongStart);
    d.run(55.0f, kThrottle);
    float top = 0.0f;
    for (int i = 0; i < 250; ++i) {
        d.step(kThrottle);
        top = std::max(top, d.kmh());
    }
    return top;
}

float brakeFrom50(const std::string& name, bool loaded = false) {
    Drive d(name, kLongStart);
    if (loaded) d.load();
    d.reach(50.0f);
    return d.stop(kBrake);
}

// Mean deceleration from 50 to 10 km/h, in g.
float decelerationG(const std::string& name, DrivingInput in) {
    Drive d(name, kLongStart);
    d.reach(50.0f);
    const float v0 = d.kmh() / 3.6f;
    const float took = d.until(30.0f, in, [&] { return d.kmh() <= 10.0f; });
    const float v1 = d.kmh() / 3.6f;
    return took > 0.0f ? (v0 - v1) / took / kG : 0.0f;
}

struct Grip {
    float g = 0.0f, roll = 0.0f;
    bool flipped = false;
};

// Full lock entered at 25 to 75 km/h, the throttle holding the speed where the tyres let it: the
// most sideways acceleration held over half a second, and the body roll there.
Grip lateralGrip(const std::string& name) {
    Grip best;
    for (float entry = 25.0f; entry <= 75.0f; entry += 5.0f) {
        Drive d(name, kOpen);
        d.vehicle->setSpeedKmh(entry);
        d.run(0.5f, kThrottle);
        float smooth = 0.0f;
        auto* body = d.truck->getComponent<engine::RigidBody>();
        glm::vec3 before = body->velocity();
        for (int i = 0; i < 200; ++i) {
            d.step({1.0f, d.kmh() < entry ? 1.0f : 0.0f, 0.0f, false});
            // The acceleration across the path, from the change of velocity.
            const glm::vec3 v = body->velocity();
            const glm::vec3 a = (v - before) / kStep;
            before = v;
            const glm::vec3 dir =
                glm::length(v) > 0.5f ? glm::normalize(glm::vec3(v.x, 0.0f, v.z)) : d.truck->forward();
            const float lateral = std::abs(glm::dot(a, glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0)))));
            smooth += (lateral - smooth) * (kStep / 0.5f);
            if (i > 50 && smooth / kG > best.g) best = {smooth / kG, d.rollDegrees(), best.flipped};
            if (d.truck->up().y < 0.5f) {
                best.flipped = true;
                break;
            }
        }
    }
    return best;
}

// Full lock at 40 km/h and the handbrake pulled: the most the rear slides out, as the angle
// between the truck's heading and where it goes (degrees).
float handbrakeTurn(const std::string& name) {
    Drive d(name, kOpen);
    d.reach(40.0f);
    d.run(0.3f, {1.0f, 0.0f, 0.0f, false});
    float most = 0.0f;
    for (int i = 0; i < 100; ++i) {
        d.step({1.0f, 0.0f, 0.0f, true});
        const glm::vec3 v = d.truck->getComponent<engine::RigidBody>()->velocity();
        const glm::vec3 f = d.truck->forward();
        if (glm::length(glm::vec2(v.x, v.z)) < 1.0f) break;
        const float slip = std::acos(std::clamp(
            glm::dot(glm::normalize(glm::vec2(v.x, v.z)), glm::normalize(glm::vec2(f.x, f.z))), -1.0f, 1.0f));
        most = std::max(most, glm::degrees(slip));
    }
    return most;
}

// Kerb to kerb: the outer front tyre's track at full lock and 10 km/h, plus the tyre's width.
float turningCircle(const std::string& name) {
    Drive d(name, kOpen);
    d.reach(10.0f);
    auto hold10 = [&] { return DrivingInput{1.0f, d.kmh() < 10.0f ? 1.0f : 0.0f, 0.0f, false}; };
    for (int i = 0; i < 400; ++i) d.step(hold10());
    std::vector<glm::vec3> track;
    const engine::SceneObject* outer = d.vehicle->wheels()[0].visual.get();  // front left: outside of a right turn
    for (int i = 0; i < 50 * 40; ++i) {
        d.step(hold10());
        if (i % 5 == 0) track.push_back(outer->worldPosition());
    }
    float widest = 0.0f;
    for (const glm::vec3& a : track)
        for (const glm::vec3& b : track) widest = std::max(widest, glm::length(glm::vec2(a.x - b.x, a.z - b.z)));
    return widest + 0.3f;
}

float coastFrom30(const std::string& name) {
    Drive d(name, kLongStart);
    d.reach(30.0f);
    return d.stop({});
}

struct Hold {
    float cm = 0.0f, shownKmh = 0.0f;
};

Hold slopeHold(const std::string& name) {
    Hold worst;
    for (float yaw : {0.0f, 90.0f}) {
        for (const DrivingInput& in : {kBrake, kHandbrake}) {
            const glm::quat rot = game::SlopeRotation(yaw);
            Drive d(name, game::SlopeSurfaceCentre() + rot * glm::vec3(0.0f, 0.05f, 0.0f), rot, 2.0f, in);
            const glm::vec3 from = d.truck->worldPosition();
            for (int i = 0; i < 500; ++i) {
                d.step(in);
                worst.shownKmh = std::max(worst.shownKmh, d.kmh());
            }
            worst.cm = std::max(worst.cm, glm::length(d.truck->worldPosition() - from) * 100.0f);
        }
    }
    return worst;
}

struct Landing {
    float deepestCm = 0.0f, pitch = 0.0f, bellyCm = 1e9f;
};

Landing drop(const std::string& name, float height) {
    Drive d(name, kOpen + glm::vec3(0.0f, height, 0.0f), glm::quat(1, 0, 0, 0), 0.0f);
    Landing l;
    const float clearance = 0.75f;  // the chassis' underside above the road at rest
    for (int i = 0; i < 150; ++i) {
        d.step({});
        l.deepestCm = std::max(l.deepestCm, d.deepestWheel() * 100.0f);
        l.pitch = std::max(l.pitch, d.pitchDegrees());
        l.bellyCm = std::min(l.bellyCm, (d.truck->worldPosition().y + clearance) * 100.0f);
    }
    return l;
}

// The longest a wheel is off the ground while driving up the kerb and off its far edge at 20 km/h.
float kerbAir(const std::string& name) {
    Drive d(name, {L::kKerbCentre.x, 0.0f, L::kKerbCentre.z + L::kKerbSize.z * 0.5f + 30.0f});
    d.reach(20.0f);
    float longest = 0.0f, air = 0.0f;
    const int wheels = static_cast<int>(d.vehicle->wheels().size());
    for (int i = 0; i < 50 * 14; ++i) {
        d.step({0.0f, d.kmh() < 20.0f ? 1.0f : 0.0f, 0.0f, false});
        air = d.vehicle->wheelsOnGround() < wheels ? air + kStep : 0.0f;
        longest = std::max(longest, air);
    }
    return longest;
}

float reverseTop(const std::string& name) {
    Drive d(name, L::kSpawn);
    d.vehicle->gearDown();
    float top = 0.0f;
    for (int i = 0; i < 750; ++i) {
        d.step(kThrottle);
        top = std::max(top, d.kmh());
    }
    return top;
}

// km/h the truck rebounds at after hitting the wall at its top speed; negative if it went through.
float wallBounce(const std::string& name) {
    Drive d(name, {L::kWallCentre.x, 0.0f, L::kWallCentre.z + 40.0f});
    d.vehicle->setSpeedKmh(d.vehicle->maxSpeed);
    float back = 0.0f;
    for (int i = 0; i < 150; ++i) {
        d.step({});
        back = std::max(back, -d.vehicle->forwardSpeedKmh());
        if (d.truck->worldPosition().z - d.t->length * 0.5f < L::kWallCentre.z - L::kWallSize.z * 0.5f) return -1.0f;
    }
    return back;
}

}  // namespace

int main() {
    engine::log::silence();
    std::printf("%-7s %5s %6s %6s %5s %6s %5s %6s %5s %5s %6s %6s %6s %5s %5s %5s %5s %5s %5s %5s %5s %5s %4s\n",
                "truck", "0-50", "top", "brk50", "0-50L", "brk50L", "hb g", "b+hb g", "lat g", "roll", "hbturn",
                "circle", "coast", "hold", "shown", "drop1", "drop2", "pitch", "belly", "kerb", "rev", "wall", "flip");
    for (const game::TruckTemplate& t : game::TruckTemplates()) {
        const std::string& n = t.name;
        const Grip grip = lateralGrip(n);
        const Hold hold = slopeHold(n);
        const Landing one = drop(n, 1.0f), two = drop(n, 2.0f);
        const float wall = wallBounce(n);
        std::printf(
            "%-7s %5.1f %6.1f %6.1f %5.1f %6.1f %5.2f %6.2f %5.2f %5.1f %6.1f %6.1f %6.1f %5.1f %5.2f %5.1f %5.1f %5.1f %5.0f %5.2f %5.1f %5s %4s\n",
            n.c_str(), zeroToFifty(n), topSpeed(n), brakeFrom50(n), zeroToFifty(n, true), brakeFrom50(n, true),
            decelerationG(n, kHandbrake), decelerationG(n, kBoth), grip.g, grip.roll, handbrakeTurn(n),
            turningCircle(n), coastFrom30(n), hold.cm, hold.shownKmh, one.deepestCm, two.deepestCm, two.pitch,
            std::min(one.bellyCm, two.bellyCm), kerbAir(n), reverseTop(n),
            wall < 0.0f ? "thru" : std::to_string(wall).substr(0, 4).c_str(), grip.flipped ? "YES" : "no");
        std::fflush(stdout);
    }
    std::printf("top: catalogue %s\n",
                [] {
                    std::string s;
                    for (const game::TruckTemplate& t : game::TruckTemplates())
                        s.append(std::to_string(static_cast<int>(t.maxSpeed))).append(" ");
                    return s;
                }()
                    .c_str());
    return 0;
}
