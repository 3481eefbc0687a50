#pragma once
// The autopilot's hands on the wheel. It drives the player's truck through the on-screen driving
// controls (the same entry points the wheel, buttons and pedals use), from what a player sees: the
// route point on show with its marker, the arrow at the next bend, the fuel station's pad, the
// parking gauge, and the truck's own position, heading and speed. It never moves the truck.
//
// For each route step it lays a short path: the shown arrow (the bend), a lead-in point behind the
// marker along the marker's facing, and the marker. Each bend is rounded into an arc the truck can
// hold at the speed it allows, so a heavy truck turns in early instead of running wide of a sharp
// corner. It follows the path by pure pursuit, slows for bends and pads, stops on a pad once the gauge shows and holds the brake until the gauge is full;
// a pad it overshot is backed onto. Drive-through markers are driven through.

#include "engine/core/SceneObject.h"
#include "game/autopilot/RoutePath.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class DrivingControls;
class SceneObject;
class VehiclePhysics;
class World;
}  // namespace engine

namespace game {

class LevelDriver {
public:
    float cruiseKmh = 34.0f;   // on straights
    float padKmh = 9.0f;       // onto a pad
    float throughKmh = 18.0f;  // through a gate

    // One frame of driving. Lets go of every control when there is nothing to drive.
    void drive(engine::World& world);
    void release(engine::World& world);
    // What it is doing, for the log.
    const std::string& doing() const { return doing_; }

private:
    using Waypoint = route::Waypoint;

    // What one frame of driving asks of the controls.
    struct Pedals {
        bool throttle = false;
        bool brake = false;
        float steer = 0.0f;
    };

    void roundBends(glm::vec2 pos);

    void plan(engine::World& world, engine::SceneObject& truck, engine::SceneObject& marker);
    void steerAndSpeed(engine::World& world, engine::DrivingControls& dc, engine::SceneObject& truck, float kmh);
    float pursuitSteer(const engine::VehiclePhysics* vp, glm::vec2 pos, glm::vec2 fwd, float kmh) const;
    float plannedKmh(glm::vec2 pos, float steer) const;
    void park(const Waypoint& target, engine::VehiclePhysics* vp, glm::vec2 probe, glm::vec2 fwd, float kmh, bool gauge,
              Pedals& pedals);
    void recoverWhenStuck(float dt, engine::VehiclePhysics* vp, float kmh, Pedals& pedals);
    void logProgress(glm::vec2 pos, float kmh, const Waypoint& target, const Pedals& pedals) const;
    void setSteer(engine::DrivingControls& dc, float steer);

    int plannedStep_ = -2;
    const void* plannedMarker_ = nullptr;
    route::StepPath path_;
    bool reversing_ = false;
    route::StuckWatch stuck_{2.0f};  // seconds pushing without moving before backing off
    long frames_ = 0;
    float driven_ = 0.0f;  // game seconds of driving, for the log
    std::string doing_;
};

}  // namespace game
