/*
 * Lays a step's waypoints in driving order, follows the truck along them and times backing away
 * from an obstacle. lay() starts the path afresh with every turn at zero, so markTurns() has to
 * run after it before lookAhead() can stop at a sharp bend. skipPassed() moves next and from on
 * together, and lookAhead() measures from that pair. The members that read points[next] do not
 * check it, so next must be below points.size().
 */
#include "game/autopilot/RoutePath.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/autopilot/RouteSight.h"
#include "game/data/AppDataManager.h"
#include "game/data/Names.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"

#include <algorithm>
#include <cmath>

namespace game::route {

namespace {

Waypoint PassAt(glm::vec2 p) {
    Waypoint w;
    w.p = p;
    return w;
}

// A vector shorter than 0.0001 has no usable direction and normalising it could give NaN, so the
// caller's fallback is used.
glm::vec2 Unit(glm::vec2 v, glm::vec2 otherwise) { return glm::length(v) > 1e-4f ? glm::normalize(v) : otherwise; }

}  // namespace

// The marker is pushed last whatever else is laid, so the path is not empty afterwards. fuelled is
// not reset here: laying again after a refill leaves the station out.
void StepPath::lay(engine::World& world, engine::SceneObject& marker, glm::vec2 pos, glm::vec2 fwd, glm::vec2 aim,
                   glm::vec2 facing, float leadIn) {
    points.clear();
    next = 0;
    from = pos;
    const glm::vec2 lead = aim - facing * leadIn;

    // The arrow at the bend, unless it is already behind.
    if (auto* handler = LevelHandler::Instance(world))
        if (engine::SceneObject* arrow = handler->shownArrow(); arrow && arrow->activeInHierarchy()) {
            const glm::vec2 a = Flat(arrow->worldPosition());
            const glm::vec2 d = a - pos;
            const bool behind = glm::dot(d, fwd) < 0.0f && glm::length(d) > 3.0f;
            // An arrow past the lead-in (the bend after this marker) is not on this step's way.
            const bool beyond = glm::dot(a - lead, facing) > 0.0f;
            if (!behind && !beyond && glm::length(d) > 4.0f) points.push_back(PassAt(a));
        }

    // Fuel on the way to a tank, when there is a station and the coins for it.
    bool fuelStop = false;
    if (marker.compareTag(names::kFuelTankTag) && !fuelled) {
        auto* app = AppDataManager::Instance(world);
        auto* gm = GameManager::Instance(world);
        engine::SceneObject* fuel = world.findWithTag(names::kFuelTag);
        if (fuel && app && gm && static_cast<float>(app->COINS()) >= gm->fuelPrice) {
            const glm::vec2 f = Flat(fuel->worldPosition());
            const glm::vec2 ff = Unit(Flat(fuel->forward()), facing);
            // Sixteen metres behind the pad along its facing, so the truck has a straight run onto
            // it.
            points.push_back(PassAt(f - ff * 16.0f));
            points.push_back({f, Waypoint::Stop, names::kFuelTag, 0.0f, ff});
            fuelPad.reset(fuel);
            fuelStop = true;
            // The lead-in follows the station only when it lies more than 6 m further along the
            // marker's facing. At 10 m it is laid; at 3 m the truck goes straight from the pad to
            // the marker.
            if (glm::dot(lead - f, facing) > 6.0f) points.push_back(PassAt(lead));
        }
    }
    // Already lined up on the marker's line past the lead-in point: go straight for the marker.
    const glm::vec2 off = pos - aim;
    // With facing a unit vector, the cross product is the sideways distance from the marker's line
    // in metres.
    const bool onLine = std::fabs(Cross(facing, off)) < 4.0f && glm::dot(fwd, facing) > std::cos(glm::radians(25.0f)) &&
                        glm::dot(pos - lead, facing) > 0.0f;
    if (!fuelStop && !onLine) points.push_back(PassAt(lead));
    const bool through = IsTrigger(marker);
    // A trigger is aimed at 12 m past its point, so the path runs on through it; a marker parked
    // on is the end point itself.
    points.push_back({through ? aim + facing * 12.0f : aim, through ? Waypoint::Through : Waypoint::Stop, marker.tag(),
                      0.0f, facing});
}

void StepPath::markTurns(glm::vec2 pos, glm::vec2 fwd) {
    glm::vec2 prev = pos;
    glm::vec2 dir = fwd;
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec2 d = points[i].p - prev;
        if (glm::length(d) > 1e-3f) {
            d = glm::normalize(d);
            // A turn belongs to the corner between two legs, so it is stored one waypoint back,
            // and the last waypoint keeps 0. A leg along (0,-1) followed by one along (1,0) gives
            // 90.
            if (i > 0) points[i - 1].turn = std::fabs(glm::degrees(std::atan2(Cross(dir, d), glm::dot(dir, d))));
            dir = d;
        }
        prev = points[i].p;
    }
}

bool StepPath::passed(glm::vec2 pos, glm::vec2 fwd, float reach) const {
    const Waypoint& w = points[next];
    if (w.kind != Waypoint::Pass) return false;
    const glm::vec2 seg = w.p - from;
    const float segLen = glm::length(seg);
    const glm::vec2 dir = segLen > 1e-3f ? seg / segLen : fwd;
    // The second test catches a truck that runs wide: on a 20 m leg, 21 m along and 8 m to the
    // side counts as passed even with a reach of 5 m.
    return glm::distance(pos, w.p) < reach || glm::dot(pos - from, dir) > segLen;
}

bool StepPath::fuelStopDone() const {
    const Waypoint& w = points[next];
    return w.kind == Waypoint::Stop && w.tag == names::kFuelTag && !(fuelPad && fuelPad->activeInHierarchy());
}

glm::vec2 StepPath::lookAhead(glm::vec2 pos, glm::vec2 fwd, float distance, float lookNoFurtherThanTurn) const {
    glm::vec2 a = from;
    glm::vec2 b = points[next].p;
    glm::vec2 seg = b - a;
    float len = glm::length(seg);
    glm::vec2 dir = len > 1e-3f ? seg / len : fwd;
    const float t = std::clamp(glm::dot(pos - a, dir), 0.0f, len);
    float remaining = distance;
    glm::vec2 at = a + dir * t;
    std::size_t i = next;
    for (;;) {
        const float left = glm::distance(at, b);
        if (left >= remaining) return at + dir * remaining;
        // With 10 m to look and 4 m left on this leg, the other 6 m are measured along the next
        // one.
        remaining -= left;
        at = b;
        if (points[i].kind == Waypoint::Pass && points[i].turn > lookNoFurtherThanTurn) return b;
        // Beyond the last waypoint: keep on the last direction.
        if (++i >= points.size()) return b + dir * remaining;
        a = b;
        b = points[i].p;
        seg = b - a;
        len = glm::length(seg);
        dir = len > 1e-3f ? seg / len : dir;
    }
}

StuckWatch::Now StuckWatch::update(float dt, float kmh, bool pushing, float steer) {
    if (left_ > 0.0f) {
        left_ -= dt;
        // LastBackingFrame comes once per backing, on the call that uses up the time, which gives
        // the driver one frame to change gear.
        return left_ > 0.0f ? Now::BackingOff : Now::LastBackingFrame;
    }
    if (pushing && kmh < 1.0f) {
        stuckSeconds_ += dt;
        // The call that trips this still answers Driving; backing starts with the next one. With a
        // patience of 2.5 s and frames of 0.5 s, the sixth pushing frame trips it.
        if (stuckSeconds_ > patience_) {
            stuckSeconds_ = 0.0f;
            left_ = 2.5f;
            steer_ = steer > 0.0f ? -1.0f : 1.0f;
        }
    } else {
        stuckSeconds_ = 0.0f;
    }
    return Now::Driving;
}

}  // namespace game::route
