#pragma once
// The short path both of the autopilot's drivers lay for one route step, from what a player sees:
// the shown arrow at the bend, a stop at the fuel station on the way to a tank when there are the
// coins for it, a lead-in point behind the marker along its facing, and the marker itself (or a
// point past it, for a marker driven through). The drivers differ in how they aim and follow it,
// not in what they lay.

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::route {

struct Waypoint {
    glm::vec2 p;
    enum Kind { Pass, Stop, Through } kind = Pass;
    std::string tag;         // of the marker at a Stop or Through
    float turn = 0.0f;       // degrees the path turns here
    glm::vec2 facing{0.0f};  // the marker's forward, at a Stop
    float limitKmh = 0.0f;   // the most this point of a rounded bend allows; 0: no limit of its own
};

struct StepPath {
    std::vector<Waypoint> points;
    std::size_t next = 0;  // the waypoint driven for
    glm::vec2 from{0.0f};  // where the leg to `next` starts
    bool fuelled = false;  // the tank was filled at the station on the way
    engine::Ref<engine::SceneObject> fuelPad;

    // Lays the step's path from the truck at `pos` facing `fwd` to `aim`, the point of the marker
    // the driver makes for, whose forward is `facing`; the lead-in point is `leadIn` metres behind it.
    void lay(engine::World& world, engine::SceneObject& marker, glm::vec2 pos, glm::vec2 fwd, glm::vec2 aim,
             glm::vec2 facing, float leadIn);
    // How sharply the path turns at each waypoint, driven from `pos` facing `fwd`.
    void markTurns(glm::vec2 pos, glm::vec2 fwd);
    // Moves on past the waypoints the truck has passed (within `reach(w)` metres of one, or beyond
    // the end of its leg), and past the fuel stop once the station's pad is gone.
    template <typename Reach>
    void skipPassed(glm::vec2 pos, glm::vec2 fwd, Reach reach);
    // The point `distance` metres along the rest of the path from the truck's place beside it; it
    // looks no further than a passing point that turns more than `lookNoFurtherThanTurn` degrees.
    glm::vec2 lookAhead(glm::vec2 pos, glm::vec2 fwd, float distance, float lookNoFurtherThanTurn = 360.0f) const;

private:
    bool passed(glm::vec2 pos, glm::vec2 fwd, float reach) const;
    bool fuelStopDone() const;
};

// Stuck against something: after pushing for `patience` seconds without moving, the driver backs
// away for a moment with the wheel the other way, then goes on. Both drivers time it in game time,
// at whatever rate frames come; they differ in their patience and in how they change gear.
class StuckWatch {
public:
    enum class Now { Driving, BackingOff, LastBackingFrame };

    explicit StuckWatch(float patience) : patience_(patience) {}
    // Once a frame, after the driver chose its pedals: `pushing` is the throttle held going forward.
    Now update(float dt, float kmh, bool pushing, float steer);
    // The wheel to hold while backing off.
    float steer() const { return steer_; }

private:
    float patience_;
    float stuckSeconds_ = 0.0f;
    float left_ = 0.0f;  // seconds of backing off still to go
    float steer_ = 0.0f;
};

template <typename Reach>
void StepPath::skipPassed(glm::vec2 pos, glm::vec2 fwd, Reach reach) {
    while (next < points.size()) {
        const bool reached = passed(pos, fwd, reach(points[next]));
        if (!reached && !fuelStopDone()) break;
        if (!reached) fuelled = true;
        from = points[next].p;
        ++next;
    }
}

}  // namespace game::route
