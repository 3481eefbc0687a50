#include "game/gameplay/CameraFollow.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Language.h"
#include "game/data/Names.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TruckTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace game {

namespace {

// The player's truck: the run's own truck when there is one, else the first object tagged
// "Player" that is no cut-scene truck.
engine::SceneObject* FindPlayerTruck(engine::World& world) {
    if (auto* gm = GameManager::Instance(world))
        if (auto* t = gm->vehicle.get()) return t;
    for (engine::SceneObject* o : world.findAllWithTag(names::kPlayerTag)) {
        bool dummy = false;
        if (auto* gm = GameManager::Instance(world))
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

const char* CameraViewName(CameraView view) {
    switch (view) {
        case CameraView::Chase: return N_("Chase view");
        case CameraView::Cab: return N_("Cab view");
        case CameraView::High: return N_("High view");
    }
    return "Chase view";
}

CameraView NextCameraView(CameraView view) {
    switch (view) {
        case CameraView::Chase: return CameraView::Cab;
        case CameraView::Cab: return CameraView::High;
        case CameraView::High: return CameraView::Chase;
    }
    return CameraView::Chase;
}

CameraView CameraViewFromStored(int stored) {
    return stored >= 0 && stored <= 2 ? static_cast<CameraView>(stored) : CameraView::Chase;
}

// --- CameraFollow ---

void CameraFollow::onStart() {
    if (!vehicle)
        if (auto* t = FindPlayer()) vehicle.reset(t);
}

engine::SceneObject* CameraFollow::FindPlayer() const { return FindPlayerTruck(world()); }

void CameraFollow::onLateUpdate() {
    if (!world().watched()) return;  // nobody looks through it
    // The truck is made on the run's first frame: keep looking until it exists.
    if (!vehicle)
        if (auto* t = FindPlayer()) vehicle.reset(t);
    engine::SceneObject* target = vehicle.get();
    if (!target) return;
    engine::SceneObject& cam = object();
    // From the driver's seat the camera looks where the truck points, a little down the road.
    if (const CameraRig* rig = cam.parent() ? cam.parent()->getComponent<CameraRig>() : nullptr;
        rig && rig->view() == CameraView::Cab) {
        cam.setWorldRotation(target->worldRotation() * glm::angleAxis(glm::radians(-7.0f), glm::vec3(1, 0, 0)));
        return;
    }
    const glm::quat look = LookRotation(target->worldPosition() - cam.worldPosition());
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
        auto finger = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.id; });
        if (e.phase == engine::PointerPhase::Up) {
            if (finger != fingers_.end()) fingers_.erase(finger);
            continue;
        }
        if (finger == fingers_.end()) {
            // A finger first seen moving (it went down before dragging was allowed) starts here.
            fingers_.push_back({e.id, e.position.x});
            continue;
        }
        if (e.phase == engine::PointerPhase::Move) {
            moved = true;
            delta += e.position.x - finger->x;
        }
        finger->x = e.position.x;
    }
    Drag(touches, moved, delta, delta);
    Apply();
}

// --- CameraRig ---

engine::SceneObject* CameraRig::Follow() {
    if (!vehicle)
        if (auto* t = FindPlayerTruck(world())) vehicle.reset(t);
    return vehicle.get();
}

glm::vec3 CameraRig::Back(const engine::SceneObject& truck) const {
    glm::vec3 back = -truck.forward();
    back.y = 0.0f;
    if (glm::length(back) < 1e-4f) back = {0, 0, 1};
    // A negative distance puts the rig in front of the truck (the intro's view).
    return glm::normalize(back) * (distance < 0.0f ? -1.0f : 1.0f);
}

float CameraRig::fullBoom() const {
    return std::sqrt(distance * distance + (height - lookHeight) * (height - lookHeight));
}

namespace {

// What hides the truck from the camera: static scenery, sight-only pieces included; never the
// truck itself, a trigger volume or something that moves.
engine::RayOptions SightOf(engine::SceneObject& truck) {
    engine::RayOptions sight;
    sight.ignore = truck.root();
    sight.hitTriggers = false;
    sight.staticOnly = true;
    sight.hitSightOnly = true;
    return sight;
}

}  // namespace

CameraRig::Clear CameraRig::ClearLength(engine::SceneObject& truck, glm::vec3 from, glm::vec3 dir, float length) const {
    Clear c{length, length};
    auto* physics = world().service<engine::PhysicsWorld>();
    if (!physics || length <= 0.0f) return c;
    // The line itself, then lines that fan out to a ring around the rig's place: a post or a
    // corner just beside the sight line would still fill the view, and meeting them first lets
    // the rig ease in before the line itself is cut. Asked as one bundle, every frame.
    glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
    side = glm::length(side) < 1e-4f ? glm::vec3(1, 0, 0) : glm::normalize(side);
    const glm::vec3 up = glm::normalize(glm::cross(side, dir));
    std::array<engine::RayQuery, 5> rays;
    rays[0] = {dir, length};
    const glm::vec3 offsets[] = {side, -side, up, -up};
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec3 to = dir * length + offsets[i] * sightRadius;
        rays[i + 1] = {to, glm::length(to)};
    }
    std::array<std::optional<engine::RayHit>, 5> hits;
    physics->raycasts(from, rays, hits, SightOf(truck));
    if (hits[0]) c.hard = std::max(0.0f, hits[0]->distance - clearance);
    for (std::size_t i = 1; i < hits.size(); ++i)
        if (hits[i])
            c.soft = std::min(c.soft, std::max(0.0f, hits[i]->distance * (length / rays[i].maxDistance) - clearance));
    c.soft = std::min(c.soft, c.hard);
    return c;
}

void CameraRig::Place(engine::SceneObject& truck, float dt, bool atOnce) {
    // The cab is hidden only while this rig's camera looks from inside it: the intro's camera,
    // which looks at the truck from the front while this one waits, sees it whole. Only a rig
    // whose view has been chosen (the driving rig) hides anything.
    if (chaseKept_) {
        const engine::SceneObject* cam = object().child(0);
        const bool shown = !(view_ == CameraView::Cab && cam && cam->activeSelf());
        if (cabShownFor_.get() != &truck || shown != cabShown_) ShowCab(shown);
    }
    if (view_ == CameraView::Cab) {
        object().setWorldPosition(truck.worldPosition() + truck.worldRotation() * seat(truck));
        return;
    }
    const glm::vec3 wantBack = Back(truck);
    const glm::vec3 at = truck.worldPosition();
    if (atOnce) {
        back_ = wantBack;
        trackedY_ = at.y;
    } else {
        const float k = 1.0f - std::exp(-stiffness * dt);
        // Swing round by the angle, not through the chord, so the rig keeps its distance.
        const float now = std::atan2(back_.x, back_.z);
        float turn = std::atan2(wantBack.x, wantBack.z) - now;
        turn = std::remainder(turn, 6.2831853f);
        const float a = now + turn * k;
        back_ = {std::sin(a), 0.0f, std::cos(a)};
        trackedY_ += (at.y - trackedY_) * (1.0f - std::exp(-4.0f * stiffness * dt));
    }
    const glm::vec3 from(at.x, trackedY_ + lookHeight, at.z);
    const glm::vec3 line = back_ * std::fabs(distance) + glm::vec3(0, height - lookHeight, 0);
    const float full = glm::length(line);
    const glm::vec3 dir = line / full;
    const Clear clear = ClearLength(truck, from, dir, full);
    const float hard = std::max(std::min(closest, full), clear.hard);
    if (atOnce) {
        boom_ = clear.soft;
    } else if (clear.soft < boom_) {
        // In quickly where something is coming between; never behind what already is.
        boom_ += (clear.soft - boom_) * (1.0f - std::exp(-8.0f * dt));
    } else {
        boom_ += (clear.soft - boom_) * (1.0f - std::exp(-returnRate * dt));
    }
    boom_ = std::clamp(std::min(boom_, clear.hard), 0.0f, full);
    glm::vec3 place = from + dir * boom_;
    if (clear.hard < closest && boom_ < closest) {
        // Pressed against the truck: rise above it instead, as far as the way up is clear.
        float rise = height - lookHeight;
        if (auto* physics = world().service<engine::PhysicsWorld>()) {
            if (auto hit = physics->raycast(from, glm::vec3(0, 1, 0), rise, SightOf(truck)))
                rise = std::max(0.0f, hit->distance - clearance);
        }
        place = from + dir * boom_ + glm::vec3(0, rise * (1.0f - boom_ / hard), 0);
    }
    object().setWorldPosition(place);
}

glm::vec3 CameraRig::seat(const engine::SceneObject& truck) const {
    // The driver sits on the left of the cab, near its front, his eyes a little under its roof.
    const TruckTemplate* t = FindTruckTemplate(truck.name());
    const float length = t ? t->length : 9.0f, width = t ? t->width : 2.5f, height = t ? t->height : 3.2f;
    return {-0.22f * width, 0.8f * height, -(0.5f * length - 1.2f)};
}

void CameraRig::ShowCab(bool shown) {
    engine::SceneObject* truck = vehicle.get();
    if (!truck) return;
    if (engine::SceneObject* cab = truck->findChild("Cab"))
        for (engine::MeshRenderer* r : cab->getComponentsInChildren<engine::MeshRenderer>(true)) r->setEnabled(shown);
    cabShownFor_.reset(truck);
    cabShown_ = shown;
}

void CameraRig::setView(CameraView v) {
    if (!chaseKept_) {
        chaseDistance_ = distance;
        chaseHeight_ = height;
        chaseKept_ = true;
    }
    view_ = v;
    distance = v == CameraView::High ? highDistance : chaseDistance_;
    height = v == CameraView::High ? highHeight : chaseHeight_;
    if (engine::SceneObject* d = dashboard.get()) d->setActive(v == CameraView::Cab);
    if (snapped_) snap();
}

void CameraRig::snap() {
    if (auto* t = Follow()) {
        snapped_ = true;
        Place(*t, 0.0f, true);
    }
}

void CameraRig::onLateUpdate() {
    // Its sight rays are most of a headless frame's work besides physics, and only the picture
    // needs the camera's place.
    if (!world().watched()) return;
    engine::SceneObject* t = Follow();
    if (!t || !t->activeInHierarchy()) return;
    // The first sight of the truck: be there at once rather than glide in from the scene's origin.
    if (!snapped_) {
        snap();
        return;
    }
    Place(*t, world().time().deltaTime, false);
}

// --- CabInstruments ---

float CabInstruments::NeedleAngle(float kmh) {
    return 135.0f - 270.0f * std::clamp(std::fabs(kmh) / kScaleTopKmh, 0.0f, 1.0f);
}

void CabInstruments::onLateUpdate() {
    if (!world().watched()) return;
    if (!vehicle)
        if (auto* t = FindPlayerTruck(world())) vehicle.reset(t);
    engine::SceneObject* truck = vehicle.get();
    const auto* physics = truck ? truck->getComponent<engine::VehiclePhysics>() : nullptr;
    const float steer = physics ? physics->steerAngle() : 0.0f;
    const float kmh = physics ? physics->speedKmh() : 0.0f;
    // The wheel's face looks back at the driver (+z), so clockwise to him is a negative turn.
    if (engine::SceneObject* w = steeringWheel.get())
        w->transform().rotation = wheelTilt * glm::angleAxis(glm::radians(-WheelTurn(steer)), glm::vec3(0, 0, 1));
    if (engine::SceneObject* n = speedNeedle.get())
        n->transform().rotation = glm::angleAxis(glm::radians(NeedleAngle(kmh)), glm::vec3(0, 0, 1));
}

}  // namespace game
