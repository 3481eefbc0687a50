#pragma once
// Camera behaviours. CameraFollow turns its camera toward the player's truck, closing a share of
// the remaining angle each frame (speed x scaled frame time); it never moves the camera.
// MoveCamera spins a target about its vertical axis as the player drags. CameraRig, the driving
// view's holder, carries the camera behind the truck; the camera on it only turns.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// The driving views the player switches between: behind and above the truck (the default), from
// the driver's seat, and high above for parking. Stored as "CameraView" (0, 1, 2).
enum class CameraView : int { Chase = 0, Cab = 1, High = 2 };
inline constexpr const char* kCameraViewKey = "CameraView";
const char* CameraViewName(CameraView view);  // "Chase view", "Cab view", "High view"
CameraView NextCameraView(CameraView view);   // Chase, Cab, High, then Chase again
// A stored number that is no view reads as the chase view.
CameraView CameraViewFromStored(int stored);

class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vehicle;
    float speed = 5.0f;

    void onStart() override;
    void onLateUpdate() override;

private:
    engine::SceneObject* FindPlayer() const;
};

class MoveCamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    bool canDrag = false;
    bool isGarage = false;
    float xSpeed = 175.0f;
    float newXValue = -15.0f;

    float x() const { return x_; }
    // One frame of drag input: touches on screen, the moving touch's horizontal movement in
    // pixels (one touch in its moved phase), and the horizontal pointer axis (two touches).
    void Drag(int touchCount, bool moved, float deltaPixels, float mouseAxis);

    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine StartRoutine();
    void Apply();
    float x_ = 0.0f;
    // Each finger's last horizontal position: a finger's movement is measured against its own
    // last place, never against another finger's.
    struct Finger {
        int id;
        float x;
    };
    std::vector<Finger> fingers_;
};

// Keeps its object (the driving camera's holder) behind and above the followed truck. It moves
// with the truck and eases only its swing round behind it, so the truck keeps its size on screen
// at any speed. Scenery between the truck and that place would hide the truck: the rig then
// stays in front of it, on the truck's side, and glides back out once the view is clear.
class CameraRig : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vehicle;
    float distance = 19.0f;
    float height = 8.5f;
    float stiffness = 3.0f;    // per second: how fast the rig swings round behind the truck
    float lookHeight = 2.0f;   // the point above the truck's origin that must stay in sight
    float clearance = 0.8f;    // how far in front of a piece of scenery the rig stays
    float sightRadius = 1.2f;  // the sight line's thickness at the rig's end
    float closest = 2.5f;      // the nearest the rig comes along its line
    float returnRate = 1.5f;   // per second: how fast it glides back out

    // The high view's place, used instead of distance and height while it is on.
    float highDistance = 6.0f;
    float highHeight = 24.0f;
    // Shown in the cab view only (the dashboard and mirrors around the driving camera).
    engine::Ref<engine::SceneObject> dashboard;

    // Switches the view at once. In the cab view the rig sits at the driver's eye and the truck's
    // own cab is not drawn (the camera is inside it); its colliders stay as they are.
    void setView(CameraView view);
    CameraView view() const { return view_; }
    // The driver's eye in the truck's own frame (x right, y up, -z ahead).
    glm::vec3 seat(const engine::SceneObject& truck) const;

    void snap();
    void onLateUpdate() override;

    // How far along its line (from the point above the truck) the rig now sits, and how far the
    // line runs when nothing is in the way.
    float boom() const { return boom_; }
    float fullBoom() const;

private:
    engine::SceneObject* Follow();
    glm::vec3 Back(const engine::SceneObject& truck) const;
    // The clear length along the line from `from` in direction `dir` (unit) up to `length`: the
    // hard limit of the line itself and the soft one of the lines around it.
    struct Clear {
        float hard, soft;
    };
    Clear ClearLength(engine::SceneObject& truck, glm::vec3 from, glm::vec3 dir, float length) const;
    void Place(engine::SceneObject& truck, float dt, bool atOnce);

    void ShowCab(bool shown);

    CameraView view_ = CameraView::Chase;
    bool chaseKept_ = false;
    float chaseDistance_ = 0.0f, chaseHeight_ = 0.0f;
    engine::Ref<engine::SceneObject> cabShownFor_;  // the truck whose cab was last shown or hidden
    bool cabShown_ = true;
    bool snapped_ = false;
    glm::vec3 back_{0, 0, 1};  // horizontal, unit: where the rig sits seen from the truck
    float boom_ = 0.0f;
    float trackedY_ = 0.0f;  // the truck's height, eased so that bumps do not shake the view
};

// The cab view's moving instruments: the steering wheel turns with the truck's steered wheels
// (a lorry's wheel turns several times as far as its road wheels) and the speedometer's needle
// sweeps its scale with the speed. It sits on the dashboard, so it works only in the cab view.
class CabInstruments : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vehicle;  // the truck; the player's when empty
    engine::Ref<engine::SceneObject> steeringWheel;
    engine::Ref<engine::SceneObject> speedNeedle;
    glm::quat wheelTilt{1.0f, 0.0f, 0.0f, 0.0f};  // the wheel's rest pose on its column

    static constexpr float kSteeringRatio = 6.0f;
    static constexpr float kScaleTopKmh = 120.0f;
    // Degrees the steering wheel is turned clockwise, as the driver sees it, for the steered
    // wheels' angle (positive to the right).
    static float WheelTurn(float steerDegrees) { return steerDegrees * kSteeringRatio; }
    // The needle's angle anticlockwise from straight up: 135 (lower left) at 0 km/h, through the
    // top to -135 (lower right) at the top of the scale and beyond.
    static float NeedleAngle(float kmh);

    void onLateUpdate() override;
};

}  // namespace game
