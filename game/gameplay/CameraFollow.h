#pragma once
// Camera behaviours. CameraFollow turns its camera toward the player's truck, closing a share of
// the remaining angle each frame (speed x scaled frame time); it never moves the camera.
// MoveCamera spins a target about its vertical axis as the player drags. CameraRig, the driving
// view's holder, carries the camera behind the truck; the camera on it only turns.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace game {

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
    float lastX_ = 0.0f;
};

// Keeps its object (the driving camera's holder) behind and above the followed truck, easing
// after it in scaled time.
class CameraRig : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vehicle;
    float distance = 19.0f;
    float height = 8.5f;
    float stiffness = 3.0f;  // per second

    void snap();
    void onLateUpdate() override;

private:
    engine::SceneObject* Follow();
    glm::vec3 wanted(const engine::SceneObject& truck) const;
    bool snapped_ = false;
};

}  // namespace game
