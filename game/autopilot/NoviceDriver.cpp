#include "game/autopilot/NoviceDriver.h"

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

constexpr float kLeadIn = 24.0f;  // m behind a marker where it means to be lined up
constexpr float kPressOn = 0.1f;  // how far off the steering must look before a button goes down

using route::Flat;
using route::IsTrigger;
using route::KmhFor;
using route::MarkerOf;

// splitmix64: a small generator whose stream is the same on every platform and library.
std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Uniform(std::uint64_t& state, float lo, float hi) {
    const double u = static_cast<double>(Next(state) >> 11) * 0x1.0p-53;
    return lo + static_cast<float>(u) * (hi - lo);
}

}  // namespace

NoviceTraits DrawNoviceTraits(std::uint64_t seed) {
    std::uint64_t s = seed ^ 0x6E6F76696365ull;  // "novice"
    NoviceTraits t;
    t.reactionSeconds = Uniform(s, 0.3f, 0.5f);
    t.cruiseShare = Uniform(s, 0.5f, 0.6f);
    t.brakeDecel = Uniform(s, 2.0f, 2.8f);
    t.overholdSeconds = Uniform(s, 0.05f, 0.15f);
    t.padKmh = Uniform(s, 15.0f, 21.0f);
    t.padMissMetres = Uniform(s, 1.6f, 2.4f);
    return t;
}

NoviceDriver::NoviceDriver(std::uint64_t seed, std::uint64_t slips)
    : traits_(DrawNoviceTraits(seed)), rng_(slips ^ (seed << 1)) {
    reaction_ = traits_.reactionSeconds;
}

float NoviceDriver::uniform(float lo, float hi) { return Uniform(rng_, lo, hi); }

void NoviceDriver::release(engine::World& world) {
    (void)world;
    pending_.clear();
    pressing_ = 0;
    auto* gm = GameManager::Instance(world);
    engine::DrivingControls* dc = gm ? gm->controls() : nullptr;
    if (!dc) return;
    dc->setThrottlePressed(false);
    dc->setBrakePressed(false);
    dc->setLeftPressed(false);
    dc->setRightPressed(false);
    if (dc->wheelHeld()) dc->wheelReleased();
    dc->clearDeviceTilt();
}

void NoviceDriver::plan(engine::World& world, engine::SceneObject& truck, engine::SceneObject& marker) {
    reversing_ = false;
    standingSeconds_ = 0.0f;
    const glm::vec2 pos = Flat(truck.worldPosition());
    glm::vec2 fwd = Flat(truck.forward());
    if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);

    glm::vec2 mf = Flat(marker.forward());
    mf = glm::length(mf) > 1e-4f ? glm::normalize(mf) : fwd;
    // From the driver's seat the middle of a pad is a guess: it aims to one side of it, less so
    // each time it comes in again.
    const bool pad = !IsTrigger(marker);
    const float side = uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    const float miss =
        pad ? side * uniform(0.6f, 1.0f) * traits_.padMissMetres * std::pow(0.5f, static_cast<float>(corrections_))
            : 0.0f;
    const glm::vec2 m = Flat(marker.worldPosition()) + glm::vec2(-mf.y, mf.x) * miss;
    path_.lay(world, marker, pos, fwd, m, mf, kLeadIn);

    path_.markTurns(pos, fwd);
    // Some steps it is quicker on than others.
    reaction_ = std::clamp(traits_.reactionSeconds + uniform(-0.04f, 0.04f), 0.3f, 0.5f);
}

void NoviceDriver::drive(engine::World& world) {
    auto* gm = GameManager::Instance(world);
    auto* handler = LevelHandler::Instance(world);
    engine::DrivingControls* dc = gm ? gm->controls() : nullptr;
    engine::SceneObject* truck = gm ? gm->vehicle.get() : nullptr;
    if (!gm || !handler || !dc || !truck || !truck->activeInHierarchy() || !dc->isActiveAndEnabled() || gm->isPaused ||
        gm->isLevelComplete || gm->isLevelFailedNow()) {
        // Whatever it was about to do is forgotten while the game is not being driven.
        pending_.clear();
        last_ = Intent{};
        doing_ = "waits";
        return;
    }
    auto* vp = truck->getComponent<engine::VehiclePhysics>();
    if (!vp) return;
    const float dt = std::clamp(world.time().deltaTime, 0.0f, 0.1f);
    clock_ += dt;
    const float kmh = vp->speedKmh();

    Intent want;
    engine::SceneObject* point = handler->shownPoint();
    engine::SceneObject* marker = point ? MarkerOf(*point) : nullptr;
    if (!marker) {
        want.brake = true;
        doing_ = "waits for the next step";
    } else {
        if (handler->shownStep() != plannedStep_ || marker != plannedMarker_) {
            if (marker != plannedMarker_) corrections_ = 0;
            plannedStep_ = handler->shownStep();
            plannedMarker_ = marker;
            plan(world, *truck, *marker);
        }
        want = decide(*truck, kmh, dt);
    }
    want.at = clock_;
    pending_.push_back(want);

    // The hands do what was meant a reaction time ago; until then they rest.
    while (!pending_.empty() && pending_.front().at <= clock_ - static_cast<double>(reaction_)) {
        last_ = pending_.front();
        pending_.pop_front();
    }
    apply(*dc, *truck, last_, dt);
}

NoviceDriver::Intent NoviceDriver::decide(engine::SceneObject& truck, float kmh, float dt) {
    Intent out;
    auto* gm = GameManager::Instance(truck.world());
    auto* vp = truck.getComponent<engine::VehiclePhysics>();
    engine::SceneObject* probeObj = truck.findChild(names::kRayProbe);
    const glm::vec2 pos = Flat(truck.worldPosition());
    const glm::vec2 probe = probeObj ? Flat(probeObj->worldPosition()) : pos;
    glm::vec2 fwd = Flat(truck.forward());
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec2(0, -1);

    if (backOff_ > 0.0f) {
        backOffThePad(pos, kmh, out);
        return out;
    }
    path_.skipPassed(pos, fwd, [](const Waypoint& w) {
        // It starts to turn as the arrow comes up beside it, a little late for a long truck.
        return w.turn > 30.0f ? 9.0f : 5.0f;
    });
    if (path_.next >= path_.points.size()) {
        out.brake = true;
        doing_ = "stops: nothing more on this step";
        return out;
    }
    const Waypoint& target = path_.points[path_.next];

    out.steer = pursuitSteer(vp, pos, fwd, kmh);
    const float wantKmh = plannedKmh(vp, pos, out.steer);
    out.throttle = kmh < wantKmh - 2.0f;
    out.brake = kmh > wantKmh + 4.0f;
    out.gear = 1;

    const bool gauge = gm && gm->pickFillBar && gm->pickFillBar->object().activeInHierarchy();
    // A gauge that shows but does not grow: the truck is not square to the pad.
    const float fill = gauge ? gm->pickFillBar->fillAmount() : 0.0f;
    const bool filling = gauge && fill > lastFill_;
    lastFill_ = fill;
    if (target.kind == Waypoint::Stop) park(target, pos, probe, fwd, kmh, dt, gauge, filling, out);
    if (!reversing_ && !out.brake && doing_.rfind("parks", 0) == 0) doing_.clear();
    if (!reversing_ && !(target.kind == Waypoint::Stop && out.brake && gauge)) {
        if (doing_.empty() || doing_.rfind("drives", 0) == 0 || doing_.rfind("backs off", 0) == 0)
            doing_ = "drives to the " + (target.tag.empty() ? std::string("bend") : target.tag);
    }
    recoverWhenStuck(kmh, dt, out);
    if (++frames_ % 120 == 0) logProgress(pos, kmh, target, out);
    return out;
}

// Backing off a pad it stood on badly, to come in again.
void NoviceDriver::backOffThePad(glm::vec2 pos, float kmh, Intent& out) {
    out.gear = -1;
    out.throttle = kmh < 4.0f;
    out.brake = kmh > 6.0f;
    doing_ = "backs off to line up with the pad again";
    if (glm::distance(pos, backFrom_) >= backOff_) {
        backOff_ = 0.0f;
        out.throttle = false;
        out.brake = true;
        out.gear = 1;
        plannedStep_ = -2;  // plan the way in afresh from here
    }
}

// Pure pursuit along the rest of the path.
float NoviceDriver::pursuitSteer(const engine::VehiclePhysics* vp, glm::vec2 pos, glm::vec2 fwd, float kmh) const {
    const float ld = std::clamp(kmh / 3.6f * 2.0f, 12.0f, 22.0f);
    // It does not look round a bend: it drives to the arrow and turns there.
    const float steer = route::PursuitSteer(vp, fwd, path_.lookAhead(pos, fwd, ld, 30.0f) - pos, kmh);
    return std::clamp(steer, -1.0f, 1.0f);
}

// Speed: a good part of the top speed on straights, slowing for what comes only late.
float NoviceDriver::plannedKmh(const engine::VehiclePhysics* vp, glm::vec2 pos, float steer) const {
    const float cruise = (vp ? vp->maxSpeed : 80.0f) * traits_.cruiseShare;
    float wantKmh = cruise;
    float dist = 0.0f;
    glm::vec2 prev = pos;
    for (std::size_t i = path_.next; i < path_.points.size(); ++i) {
        dist += glm::distance(prev, path_.points[i].p);
        prev = path_.points[i].p;
        const Waypoint& w = path_.points[i];
        float end = cruise;
        float d = dist;
        if (w.kind == Waypoint::Pass)
            end = w.turn > 100.0f  ? 8.0f
                  : w.turn > 70.0f ? 10.0f
                  : w.turn > 40.0f ? 15.0f
                  : w.turn > 15.0f ? 24.0f
                                   : cruise;
        if (w.kind == Waypoint::Through) end = 26.0f;
        if (w.kind == Waypoint::Stop) end = traits_.padKmh, d = dist;
        wantKmh = std::min(wantKmh, KmhFor(end, d, traits_.brakeDecel));
        if (w.kind == Waypoint::Stop) break;
    }
    // Hard over, it slows right down: it came into the bend too fast.
    wantKmh = std::min(wantKmh, cruise + (10.0f - cruise) * std::fabs(steer));
    return std::max(wantKmh, 7.0f);
}

// Onto a pad: stops on it, backs onto one it overran, and backs off one it stands on badly.
void NoviceDriver::park(const Waypoint& target, glm::vec2 pos, glm::vec2 probe, glm::vec2 fwd, float kmh, float dt,
                        bool gauge, bool filling, Intent& out) {
    const glm::vec2 mdir = glm::length(target.facing) > 1e-3f ? target.facing : fwd;
    const float ahead = glm::dot(target.p - probe, mdir);
    if (!reversing_ && ahead <= -2.5f && ahead > -20.0f && glm::dot(fwd, mdir) > 0.9f && kmh < 2.0f) reversing_ = true;
    if (gauge || (ahead < 1.0f && ahead > -2.5f)) {
        out.throttle = false;
        out.brake = true;
        out.steer = 0.0f;
        doing_ = "parks on the " + target.tag + " marker";
    } else if (ahead <= -2.5f && ahead > -30.0f && glm::dot(fwd, mdir) > 0.7f && !reversing_) {
        // Past it: stop, then back onto it.
        out.throttle = false;
        out.brake = true;
        out.steer = 0.0f;
        doing_ = "overran the " + target.tag + " marker";
        if (kmh < 2.0f) reversing_ = true;
    }
    if (reversing_) {
        if (ahead > -0.5f || gauge) {
            reversing_ = false;
            out.gear = 1;
            out.brake = true;
            out.throttle = false;
        } else {
            out.gear = -1;
            out.throttle = kmh < 3.0f;
            out.brake = kmh > 5.0f;
            out.steer = 0.0f;
            doing_ = "backs onto the " + target.tag + " marker";
        }
    }
    // Standing on the pad without the gauge: off to one side or not square to it. Back off
    // and come in again.
    if (!filling && kmh < 1.0f && !reversing_ && std::fabs(ahead) < 6.0f) {
        standingSeconds_ += dt;
        if (standingSeconds_ > 1.5f) {
            standingSeconds_ = 0.0f;
            ++corrections_;
            backOff_ = 10.0f + 2.0f * static_cast<float>(std::min(corrections_, 3));
            backFrom_ = pos;
        }
    } else {
        standingSeconds_ = 0.0f;
    }
}

void NoviceDriver::recoverWhenStuck(float kmh, float dt, Intent& out) {
    const auto now = stuck_.update(dt, kmh, out.throttle && !reversing_, out.steer);
    if (now == route::StuckWatch::Now::Driving) return;
    out.gear = now == route::StuckWatch::Now::LastBackingFrame ? 1 : -1;
    out.throttle = kmh < 6.0f;
    out.brake = false;
    out.steer = stuck_.steer();
    doing_ = "backs away from what it ran into";
}

void NoviceDriver::logProgress(glm::vec2 pos, float kmh, const Waypoint& target, const Intent& out) const {
    char buf[300];
    std::snprintf(buf, sizeof buf, "novice at (%.1f, %.1f) %.1f km/h toward (%.1f, %.1f), steer %.2f, %s%s: %s", pos.x,
                  pos.y, kmh, target.p.x, target.p.y, out.steer,
                  out.throttle ? "throttle"
                  : out.brake  ? "brake"
                               : "coast",
                  out.gear < 0 ? ", reversing" : "", doing_.c_str());
    engine::log::debug("Autopilot", buf);
}

void NoviceDriver::apply(engine::DrivingControls& dc, engine::SceneObject& truck, const Intent& hands, float dt) {
    auto* vp = truck.getComponent<engine::VehiclePhysics>();
    const float kmh = vp ? vp->speedKmh() : 0.0f;
    if (vp) {
        if (hands.gear < 0 && !vp->inReverse() && kmh < 1.0f) vp->gearDown();
        if (hands.gear > 0 && vp->inReverse()) vp->gearUp();
    }
    dc.setThrottlePressed(hands.throttle);
    dc.setBrakePressed(hands.brake);

    // Steering buttons, on or off: press toward where the wheel should be, let go a moment after
    // it gets there, and let it spring back.
    if (dc.wheelHeld()) dc.wheelReleased();
    dc.clearDeviceTilt();
    const float now = dc.output().steer;
    const float want = hands.steer;
    if (pressing_ == 0) {
        overheld_ = 0.0f;
        if (want > now + kPressOn)
            pressing_ = 1;
        else if (want < now - kPressOn)
            pressing_ = -1;
    } else if (std::fabs(want) < 0.95f || (want > 0.0f) != (pressing_ > 0)) {
        const bool there = pressing_ > 0 ? now >= want : now <= want;
        if (there) {
            overheld_ += dt;
            if (overheld_ >= traits_.overholdSeconds) pressing_ = 0;
        }
    }
    dc.setRightPressed(pressing_ > 0);
    dc.setLeftPressed(pressing_ < 0);
}

}  // namespace game
