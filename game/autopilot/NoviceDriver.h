#pragma once
// A new player's hands on the wheel, beside the expert LevelDriver: it drives the same way, through
// the on-screen driving controls and from what a player sees (the shown route point and its
// marker, the arrow at the bend, the fuel station, the gauge, the truck's pose and speed), but
// as someone who has just picked the game up:
//
//   - its hands answer what it sees a reaction time late (0.3 to 0.5 s), so every press, release,
//     brake and gear change lands that much after the moment it was meant for;
//   - it steers with the left and right buttons only, on or off as on a keyboard, holds a press a
//     little past the point and lets the wheel spring back, so it weaves; it does not look round a
//     bend but turns as the arrow comes up beside it, and runs wide;
//   - it holds 50 to 60 % of the truck's top speed on straights (faster than the expert's careful
//     pace), brakes late and hard for bends and pads, and slows right down once it is hard over;
//   - it guesses a pad's middle to one side, rolls up to it too fast and overruns, then backs onto
//     it; when it stands on the pad and the gauge does not grow (off to one side, or not square to
//     it), it backs off and comes in again, aiming better each time.
//
// The traits come from one seed (one new player, the same on every level) and the slips of each
// drive from another, so one pair of seeds repeats a drive exactly.

#include "engine/core/SceneObject.h"
#include "game/autopilot/RoutePath.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {
class DrivingControls;
class VehiclePhysics;
class World;
}  // namespace engine

namespace game {

// What kind of new driver a seed gives.
struct NoviceTraits {
    float reactionSeconds = 0.4f;  // from seeing to the hands answering, 0.3 to 0.5 s
    float cruiseShare = 0.55f;     // of the truck's top speed held on straights, 0.5 to 0.6
    float brakeDecel = 2.4f;       // m/s² it counts on when it leaves braking late
    float overholdSeconds = 0.1f;  // a steering press held past the point it meant to let go
    float padKmh = 18.0f;          // how fast it rolls up to a pad's middle before it stamps on the brake
    float padMissMetres = 2.0f;    // how far to one side of a pad's middle it may aim, the first time
};

NoviceTraits DrawNoviceTraits(std::uint64_t seed);

class NoviceDriver {
public:
    // The player comes from `seed`; the slips of this drive from `slips` (a player has other
    // luck on each level).
    explicit NoviceDriver(std::uint64_t seed = 0, std::uint64_t slips = 0);

    // One frame of driving. Lets go of every control when there is nothing to drive.
    void drive(engine::World& world);
    void release(engine::World& world);
    const std::string& doing() const { return doing_; }
    const NoviceTraits& traits() const { return traits_; }

private:
    using Waypoint = route::Waypoint;
    // What the player means to do with the controls, as decided at `at`.
    struct Intent {
        double at = 0.0;
        float steer = 0.0f;  // where it wants the steering, -1..1
        bool throttle = false;
        bool brake = false;
        int gear = 0;  // +1 drive, -1 reverse, 0 leave it
    };

    void plan(engine::World& world, engine::SceneObject& truck, engine::SceneObject& marker);
    Intent decide(engine::SceneObject& truck, float kmh, float dt);
    void backOffThePad(glm::vec2 pos, float kmh, Intent& out);
    float pursuitSteer(const engine::VehiclePhysics* vp, glm::vec2 pos, glm::vec2 fwd, float kmh) const;
    float plannedKmh(const engine::VehiclePhysics* vp, glm::vec2 pos, float steer) const;
    void park(const Waypoint& target, glm::vec2 pos, glm::vec2 probe, glm::vec2 fwd, float kmh, float dt, bool gauge,
              bool filling, Intent& out);
    void recoverWhenStuck(float kmh, float dt, Intent& out);
    void logProgress(glm::vec2 pos, float kmh, const Waypoint& target, const Intent& out) const;
    void apply(engine::DrivingControls& dc, engine::SceneObject& truck, const Intent& hands, float dt);
    float uniform(float lo, float hi);

    NoviceTraits traits_;
    std::uint64_t rng_;
    float reaction_ = 0.4f;  // this step's reaction time: a player is quicker on some steps than others
    double clock_ = 0.0;
    std::deque<Intent> pending_;
    Intent last_;  // what the hands are doing now

    int plannedStep_ = -2;
    const void* plannedMarker_ = nullptr;
    route::StepPath path_;

    // Parking.
    bool reversing_ = false;
    float standingSeconds_ = 0.0f;  // on the pad, stopped, and no gauge
    float backOff_ = 0.0f;          // metres still to back off before coming in again
    glm::vec2 backFrom_{0.0f};
    int corrections_ = 0;
    float lastFill_ = 0.0f;

    // Stuck against something.
    route::StuckWatch stuck_{2.5f};  // a novice pushes a little longer before backing off

    // The steering buttons.
    int pressing_ = 0;  // +1 right, -1 left
    float overheld_ = 0.0f;

    long frames_ = 0;
    std::string doing_;
};

}  // namespace game
