#include "game/autopilot/LevelDriver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/ui/Image.h"
#include "game/autopilot/RoutePath.h"
#include "game/autopilot/RouteSight.h"
#include "game/data/Names.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr float kLeadIn = 24.0f;      // m behind a marker where the truck is lined up with it
constexpr float kDecel = 1.1f;        // m/s² the speed plan assumes for slowing down
constexpr float kBendRadius = 16.0f;  // m: the arc a loaded truck holds through a bend without running wide
constexpr float kSideAccel = 1.8f;    // m/s² of cornering the speed plan allows on an arc
constexpr float kArcStep = 3.0f;      // m between the points laid along an arc

using route::Cross;
using route::Flat;
using route::MarkerOf;

float KmhFor(float endKmh, float metres) { return route::KmhFor(endKmh, metres, kDecel); }

}  // namespace

void LevelDriver::release(engine::World& world) {
    auto* gm = GameManager::Instance(world);
    engine::DrivingControls* dc = gm ? gm->controls() : nullptr;
    if (!dc) return;
    (void)world;
    dc->setThrottlePressed(false);
    dc->setBrakePressed(false);
    dc->setLeftPressed(false);
    dc->setRightPressed(false);
    if (dc->wheelHeld()) dc->wheelReleased();
    dc->clearDeviceTilt();
}

// Takes a share of full lock, from -1 for left to 1 for right, and turns it into what the chosen
// control mode accepts.
void LevelDriver::setSteer(engine::DrivingControls& dc, float steer) {
    steer = std::clamp(steer, -1.0f, 1.0f);
    switch (dc.mode()) {
        case engine::ControlMode::SteeringWheel: dc.holdWheelAt(steer * dc.wheelLockAngle); break;
        case engine::ControlMode::Tilt: dc.setDeviceTilt(steer * dc.tiltLockAngle); break;
        case engine::ControlMode::Buttons: {
            // Buttons are only on or off, so they are pressed until the steering output comes
            // within 0.04 of the wish. Wanting 0.30 at 0.20 presses right; from 0.26 to 0.34 both
            // are let go, which stops them flickering.
            const float now = dc.output().steer;
            dc.setRightPressed(steer > now + 0.04f);
            dc.setLeftPressed(steer < now - 0.04f);
            break;
        }
    }
}

void LevelDriver::plan(engine::World& world, engine::SceneObject& truck, engine::SceneObject& marker) {
    reversing_ = false;
    const glm::vec2 pos = Flat(truck.worldPosition());
    glm::vec2 fwd = Flat(truck.forward());
    if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);

    const glm::vec2 m = Flat(marker.worldPosition());
    glm::vec2 mf = Flat(marker.forward());
    mf = glm::length(mf) > 1e-4f ? glm::normalize(mf) : fwd;
    path_.lay(world, marker, pos, fwd, m, mf, kLeadIn);

    roundBends(pos);

    path_.markTurns(pos, fwd);
}

// Replaces each sharp corner of the path with an arc, as a driver turns in before the corner: the
// arc is as wide as the neighbouring legs leave room for, up to kBendRadius, and its points carry
// the speed that arc allows.
void LevelDriver::roundBends(glm::vec2 pos) {
    std::vector<glm::vec2> pts{pos};
    for (const Waypoint& w : path_.points) pts.push_back(w.p);
    // Deflection at each corner (path point i is pts[i + 1]); only Pass points are rounded.
    std::vector<float> deflect(path_.points.size(), 0.0f);
    for (std::size_t i = 0; i + 1 < path_.points.size(); ++i) {
        const glm::vec2 a = pts[i + 1] - pts[i], b = pts[i + 2] - pts[i + 1];
        if (path_.points[i].kind != Waypoint::Pass || glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) continue;
        deflect[i] = std::fabs(std::atan2(Cross(a, b), glm::dot(a, b)));
    }
    constexpr float kMinBend = glm::radians(8.0f);
    std::vector<Waypoint> out;
    for (std::size_t i = 0; i < path_.points.size(); ++i) {
        if (deflect[i] < kMinBend) {
            out.push_back(path_.points[i]);
            continue;
        }
        const glm::vec2 prev = pts[i], v = pts[i + 1], next = pts[i + 2];
        const float inLen = glm::distance(prev, v), outLen = glm::distance(v, next);
        // A neighbouring corner that is rounded too takes its share of the leg between them.
        const float inShare = i > 0 && deflect[i - 1] >= kMinBend ? 0.5f : 0.9f;
        const float outShare = i + 1 < deflect.size() && deflect[i + 1] >= kMinBend ? 0.5f : 0.9f;
        const float half = deflect[i] * 0.5f;
        float tangent = kBendRadius * std::tan(half);
        tangent = std::min({tangent, inLen * inShare, outLen * outShare});
        const float radius = tangent / std::tan(half);
        const glm::vec2 din = (v - prev) / inLen, dout = (next - v) / outLen;
        const glm::vec2 start = v - din * tangent;
        // The arc's centre lies on the inside of the bend.
        const float side = Cross(din, dout) > 0.0f ? 1.0f : -1.0f;
        const glm::vec2 inward = glm::vec2(-din.y, din.x) * side;
        const glm::vec2 centre = start + inward * radius;
        const float limit = 3.6f * std::sqrt(kSideAccel * radius);
        const int steps = std::max(2, static_cast<int>(std::ceil(deflect[i] * radius / kArcStep)));
        const glm::vec2 r0 = start - centre;
        for (int k = 0; k <= steps; ++k) {
            const float ang = side * deflect[i] * static_cast<float>(k) / static_cast<float>(steps);
            const float c = std::cos(ang), s = std::sin(ang);
            Waypoint w;
            w.p = centre + glm::vec2(r0.x * c - r0.y * s, r0.x * s + r0.y * c);
            w.limitKmh = limit;
            out.push_back(w);
        }
    }
    path_.points = std::move(out);
}

void LevelDriver::drive(engine::World& world) {
    auto* gm = GameManager::Instance(world);
    auto* handler = LevelHandler::Instance(world);
    engine::DrivingControls* dc = gm ? gm->controls() : nullptr;
    engine::SceneObject* truck = gm ? gm->vehicle.get() : nullptr;
    if (!gm || !handler || !dc || !truck || !truck->activeInHierarchy() || !dc->isActiveAndEnabled() || gm->isPaused ||
        gm->isLevelComplete || gm->isLevelFailedNow()) {
        doing_ = "waits";
        return;
    }
    auto* vp = truck->getComponent<engine::VehiclePhysics>();
    if (!vp) return;
    engine::SceneObject* point = handler->shownPoint();
    engine::SceneObject* marker = point ? MarkerOf(*point) : nullptr;
    if (!marker) {
        // Between a full gauge and the next step: stand still.
        dc->setThrottlePressed(false);
        dc->setBrakePressed(true);
        setSteer(*dc, 0.0f);
        doing_ = "waits for the next step";
        return;
    }
    if (handler->shownStep() != plannedStep_ || marker != plannedMarker_) {
        plannedStep_ = handler->shownStep();
        plannedMarker_ = marker;
        plan(world, *truck, *marker);
    }
    const float kmh = vp->speedKmh();
    steerAndSpeed(world, *dc, *truck, kmh);
}

void LevelDriver::steerAndSpeed(engine::World& world, engine::DrivingControls& dc, engine::SceneObject& truck,
                                float kmh) {
    auto* gm = GameManager::Instance(world);
    auto* vp = truck.getComponent<engine::VehiclePhysics>();
    engine::SceneObject* probeObj = truck.findChild(names::kRayProbe);
    const glm::vec2 pos = Flat(truck.worldPosition());
    const glm::vec2 probe = probeObj ? Flat(probeObj->worldPosition()) : pos;
    glm::vec2 fwd = Flat(truck.forward());
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec2(0, -1);

    path_.skipPassed(pos, fwd, [](const Waypoint& w) {
        return w.limitKmh > 0.0f ? 2.0f : 5.0f;  // arc points are close together
    });
    if (path_.next >= path_.points.size()) {
        dc.setThrottlePressed(false);
        dc.setBrakePressed(true);
        setSteer(dc, 0.0f);
        doing_ = "stops: nothing more on this step";
        return;
    }
    const Waypoint& target = path_.points[path_.next];

    Pedals pedals;
    pedals.steer = pursuitSteer(vp, pos, fwd, kmh);
    const float want = plannedKmh(pos, pedals.steer);
    pedals.brake = kmh > want + 3.0f;
    pedals.throttle = kmh < want - 1.5f;

    // Parking: once the gauge shows, stand still on the pad until it is full.
    const bool gauge = gm && gm->pickFillBar && gm->pickFillBar->object().activeInHierarchy();
    if (target.kind == Waypoint::Stop)
        park(target, vp, probe, fwd, kmh, gauge, pedals);
    else if (vp && vp->inReverse())
        vp->gearUp();
    if (!reversing_ && !pedals.brake && doing_.rfind("parks", 0) == 0) doing_.clear();
    if (!reversing_ && !(target.kind == Waypoint::Stop && pedals.brake && gauge)) {
        if (doing_.empty() || doing_.rfind("drives", 0) == 0)
            doing_ = "drives to the " + (target.tag.empty() ? std::string("bend") : target.tag);
    }
    recoverWhenStuck(world.time().deltaTime, vp, kmh, pedals);
    dc.setThrottlePressed(pedals.throttle);
    dc.setBrakePressed(pedals.brake);
    setSteer(dc, pedals.steer);
    if (++frames_ % 120 == 0) logProgress(pos, kmh, target, pedals);
}

// Pure pursuit along the remaining path: the share of full lock that steers onto it.
float LevelDriver::pursuitSteer(const engine::VehiclePhysics* vp, glm::vec2 pos, glm::vec2 fwd, float kmh) const {
    const float ld = std::clamp(kmh / 3.6f * 1.1f, 6.0f, 15.0f);
    const float steer = route::PursuitSteer(vp, fwd, path_.lookAhead(pos, fwd, ld) - pos, kmh);
    return steer;
}

// The speed plan: the slowest of what each coming waypoint allows at this distance, and what
// the steering allows.
float LevelDriver::plannedKmh(glm::vec2 pos, float steer) const {
    float want = cruiseKmh;
    float dist = 0.0f;
    glm::vec2 prev = pos;
    for (std::size_t i = path_.next; i < path_.points.size(); ++i) {
        dist += glm::distance(prev, path_.points[i].p);
        prev = path_.points[i].p;
        const Waypoint& w = path_.points[i];
        float end = cruiseKmh;
        float d = dist;
        if (w.kind == Waypoint::Pass)
            end = w.turn > 70.0f ? 12.0f : w.turn > 40.0f ? 16.0f : w.turn > 15.0f ? 22.0f : cruiseKmh;
        if (w.limitKmh > 0.0f) end = std::min(end, w.limitKmh);
        if (w.kind == Waypoint::Through) end = throughKmh, d = dist - 12.0f;
        if (w.kind == Waypoint::Stop) end = padKmh, d = dist - 6.0f;
        want = std::min(want, KmhFor(end, d));
        if (w.kind == Waypoint::Stop) break;
    }
    // Sharp steering needs a slow truck.
    want = std::min(want, cruiseKmh * (1.0f - 0.55f * std::min(std::fabs(steer), 1.0f)));
    return std::max(want, 6.0f);
}

// Onto a pad: stands still on it while the gauge fills, and backs onto one it overshot.
void LevelDriver::park(const Waypoint& target, engine::VehiclePhysics* vp, glm::vec2 probe, glm::vec2 fwd, float kmh,
                       bool gauge, Pedals& pedals) {
    const glm::vec2 mdir = glm::length(target.facing) > 1e-3f ? target.facing : fwd;
    const float ahead = glm::dot(target.p - probe, mdir);
    // Close behind, lined up: back onto it rather than drive round.
    if (!reversing_ && ahead <= -2.5f && ahead > -20.0f && glm::dot(fwd, mdir) > 0.9f && kmh < 2.0f) reversing_ = true;
    if (gauge || (ahead < 1.0f && ahead > -2.5f && kmh < padKmh)) {
        pedals.throttle = false;
        pedals.brake = true;
        pedals.steer = 0.0f;
        doing_ = "parks on the " + target.tag + " marker";
    } else if (ahead <= -2.5f && kmh < 2.0f) {
        reversing_ = true;
    }
    if (!reversing_) return;
    if (ahead > -0.5f || gauge) {
        reversing_ = false;
        if (vp && vp->inReverse()) vp->gearUp();
        pedals.brake = true;
        pedals.throttle = false;
    } else {
        if (vp && !vp->inReverse() && kmh < 1.0f) vp->gearDown();
        pedals.throttle = kmh < 4.0f;
        pedals.brake = kmh > 6.0f;
        pedals.steer = 0.0f;
        doing_ = "backs onto the " + target.tag + " marker";
    }
}

void LevelDriver::recoverWhenStuck(float dt, engine::VehiclePhysics* vp, float kmh, Pedals& pedals) {
    driven_ += dt;
    const auto now = stuck_.update(dt, kmh, pedals.throttle && !reversing_, pedals.steer);
    if (now == route::StuckWatch::Now::Driving) return;
    if (vp && !vp->inReverse() && kmh < 1.0f) vp->gearDown();
    pedals.throttle = kmh < 6.0f;
    pedals.brake = false;
    pedals.steer = stuck_.steer();
    doing_ = "backs away from what it ran into";
    if (now == route::StuckWatch::Now::LastBackingFrame && vp && vp->inReverse()) vp->gearUp();
}

void LevelDriver::logProgress(glm::vec2 pos, float kmh, const Waypoint& target, const Pedals& pedals) const {
    char buf[300];
    std::snprintf(buf, sizeof buf, "%.1f s driven, at (%.1f, %.1f) %.1f km/h toward (%.1f, %.1f), steer %.2f, %s%s: %s",
                  static_cast<double>(driven_), pos.x, pos.y, kmh, target.p.x, target.p.y, pedals.steer,
                  pedals.throttle ? "throttle"
                  : pedals.brake  ? "brake"
                                  : "coast",
                  reversing_ ? ", reversing" : "", doing_.c_str());
    engine::log::debug("Autopilot", buf);
}

}  // namespace game
