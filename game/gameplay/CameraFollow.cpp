/*
 * Steers three camera behaviours: one turns toward the truck, one spins a target under a drag, and
 * one carries the driving camera's holder along. CameraFollow and CameraRig share the truck search
 * and repeat it until a truck exists, then keep the reference. Both work in the late update, while
 * MoveCamera gathers pointer events in the normal update and turns them into an angle.
 */
#include "game/gameplay/CameraFollow.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameManager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

// The player's truck: the run's own truck when there is one, else the first object tagged
// "Player" that is no cut-scene truck.
engine::SceneObject* FindPlayerTruck(engine::World& world) {
    // The run's own truck wins over the tag search, which only serves while GameManager is absent
    // or has no truck yet.
    if (auto* gm = GameManager::Instance())
        if (auto* t = gm->vehicle.get()) return t;
    for (engine::SceneObject* o : world.findAllWithTag("Player")) {
        bool dummy = false;
        if (auto* gm = GameManager::Instance())
            for (const auto& t : gm->cutSceneTrucks) dummy = dummy || t.get() == o;
        if (!dummy) return o;
    }
    return nullptr;
}

glm::quat LookRotation(glm::vec3 forward) {
    // A zero-length direction cannot be normalized, so the identity rotation stands in when the
    // camera sits on its target.
    if (glm::length(forward) < 1e-5f) return glm::quat(1, 0, 0, 0);
    forward = glm::normalize(forward);
    glm::vec3 up(0, 1, 0);
    // Looking almost straight up or down makes the direction parallel to the usual up vector,
    // which leaves the roll undefined; Z takes over as up there.
    if (std::fabs(glm::dot(forward, up)) > 0.999f) up = {0, 0, 1};
    return glm::quatLookAt(forward, up);
}

}  // namespace

// --- CameraFollow ---

void CameraFollow::onStart() {
    if (!vehicle)
        if (auto* t = FindPlayer()) vehicle.reset(t);
}

engine::SceneObject* CameraFollow::FindPlayer() const { return FindPlayerTruck(world()); }

void CameraFollow::onLateUpdate() {
    // The truck is made on the run's first frame: keep looking until it exists.
    if (!vehicle)
        if (auto* t = FindPlayer()) vehicle.reset(t);
    engine::SceneObject* target = vehicle.get();
    if (!target) return;
    engine::SceneObject& cam = object();
    const glm::quat look = LookRotation(target->worldPosition() - cam.worldPosition());
    // At speed 5 and a 0.02 s frame this closes 10% of the remaining turn. The upper limit of 1
    // keeps a long frame from turning past the truck.
    const float k = std::clamp(speed * world().time().deltaTime, 0.0f, 1.0f);
    cam.setWorldRotation(glm::slerp(cam.worldRotation(), look, k));
}

// --- MoveCamera ---

void MoveCamera::onStart() { startRoutine(StartRoutine()); }

engine::Routine MoveCamera::StartRoutine() {
    const glm::vec3 f = object().forward();
    // Heading about the vertical, 0..360 degrees, measured as the engine's Euler Y of -Z forward.
    float heading = glm::degrees(std::atan2(-f.x, -f.z));
    if (heading < 0.0f) heading += 360.0f;
    x_ = heading;
    if (auto* rb = object().getComponent<engine::RigidBody>()) rb->setFreezeRotation(true);
    co_await engine::WaitSeconds{0.3f};
    // Outside the garage the heading measured above holds for only the first 0.3 s, then newXValue
    // replaces it.
    if (!isGarage) x_ = newXValue;
}

void MoveCamera::Drag(int touchCount, bool moved, float deltaPixels, float mouseAxis) {
    // At the default xSpeed of 175, a 10-pixel move with one touch adds 35 degrees; with two
    // touches the same move adds 8.75.
    if (touchCount == 1 && moved) x_ += deltaPixels * xSpeed * 0.02f;
    if (touchCount == 2) x_ += mouseAxis * xSpeed * 0.005f;
}

void MoveCamera::Apply() {
    // The angle is negated, so a drag to the right, which raises x_, turns the target the other
    // way about the vertical.
    if (auto* t = target.get()) t->setWorldRotation(glm::angleAxis(glm::radians(-x_), glm::vec3(0, 1, 0)));
}

void MoveCamera::onUpdate() {
    if (!canDrag || !target || !object().getComponent<engine::Camera>()) return;
    const engine::Input& in = world().input();
    int touches = 0;
    for (int id = 0; id < 10; ++id)
        if (in.pointerHeld(id)) ++touches;
    bool moved = false;
    float delta = 0.0f;
    for (const engine::PointerEvent& e : in.pointerEvents()) {
        if (e.phase == engine::PointerPhase::Move) {
            moved = true;
            delta += e.position.x - lastX_;
        }
        // Updated on every event and not only on moves, so the first move of a drag is measured
        // from where the pointer went down, not from the end of the previous drag.
        lastX_ = e.position.x;
    }
    Drag(touches, moved, delta, delta);
    // Applied without a drag too, so the target takes the starting heading and the later newXValue
    // as soon as dragging is allowed.
    Apply();
}

// --- CameraRig ---

engine::SceneObject* CameraRig::Follow() {
    if (!vehicle)
        if (auto* t = FindPlayerTruck(world())) vehicle.reset(t);
    return vehicle.get();
}

glm::vec3 CameraRig::wanted(const engine::SceneObject& truck) const {
    glm::vec3 back = -truck.forward();
    // The height is dropped so that a truck pitching on a slope does not swing the camera up or
    // down; the fallback covers a truck pointing straight up or down.
    back.y = 0.0f;
    if (glm::length(back) < 1e-4f) back = {0, 0, 1};
    back = glm::normalize(back);
    return truck.worldPosition() + back * distance + glm::vec3(0, height, 0);
}

void CameraRig::snap() {
    if (auto* t = Follow()) object().setWorldPosition(wanted(*t));
}

void CameraRig::onLateUpdate() {
    engine::SceneObject* t = Follow();
    // A hidden truck, as during the cut scene, leaves the rig where it is.
    if (!t || !t->activeInHierarchy()) return;
    // The first sight of the truck: be there at once rather than glide in from the scene's origin.
    if (!snapped_) {
        snapped_ = true;
        snap();
        return;
    }
    // The exponential makes the easing independent of the frame rate: two 0.01 s frames close the
    // same share as one of 0.02 s, about 5.8% at stiffness 3. With the time scale at 0 the share
    // is 0 and the rig rests.
    const float k = 1.0f - std::exp(-stiffness * world().time().deltaTime);
    object().setWorldPosition(glm::mix(object().worldPosition(), wanted(*t), k));
}

}  // namespace game
