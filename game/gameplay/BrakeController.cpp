#include "game/gameplay/BrakeController.h"

#include "engine/core/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/data/Names.h"
#include "game/gameplay/GameManager.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

namespace {

engine::SceneObject* PlayerTruck(const engine::World& world) {
    auto* gm = GameManager::Instance(world);
    return gm ? gm->vehicle.get() : nullptr;
}

bool IsCutSceneTruck(engine::SceneObject& o) {
    auto* gm = GameManager::Instance(o.world());
    if (!gm) return false;
    for (const auto& t : gm->cutSceneTrucks)
        if (t.get() && (t.get() == &o || t.get() == o.root())) return true;
    return false;
}

}  // namespace

void BrakeController::onStart() {
    started_ = true;
    TakeTruck();
    startRoutine(FindTruck());
}

void BrakeController::onEnable() {
    // The search is the pedal's own routine and ends when the pedal is hidden (a failure can hide
    // the HUD within its first half second); shown again, it goes on looking.
    if (started_ && (!vehicle || !carAnimator)) startRoutine(FindTruck());
}

void BrakeController::TakeTruck() {
    if (vehicle) return;
    if (auto* t = PlayerTruck(world())) {
        vehicle.reset(t);
        if (auto* rb = t->getComponent<engine::RigidBody>()) originalDarg = rb->drag();
    }
}

// The pedal's first frame may come before the run has made its truck: the truck, its drag and its
// body's animator are looked up once they exist.
engine::Routine BrakeController::FindTruck() {
    while (!vehicle) {
        co_await engine::WaitRealSeconds{0.5f};
        TakeTruck();
    }
    if (!carAnimator) co_await engine::WaitRealSeconds{0.5f};
    while (!carAnimator) {
        for (engine::SceneObject* body : world().findAllWithTag(names::kCarBodyTag)) {
            if (IsCutSceneTruck(*body)) continue;
            if (auto* anim = body->getComponent<engine::Animator>()) {
                carAnimator.reset(anim);
                break;
            }
        }
        if (carAnimator) break;
        co_await engine::WaitRealSeconds{0.5f};
    }
}

engine::VehiclePhysics* BrakeController::TruckPhysics() const {
    engine::SceneObject* truck = vehicle ? vehicle.get() : PlayerTruck(world());
    return truck ? truck->getComponent<engine::VehiclePhysics>() : nullptr;
}

void BrakeController::OnPointerDown() {
    if (auto* v = ZQVibrationsManager::Instance(world())) v->HeavyImpact();
    pedalDown_ = true;
    auto* vp = TruckPhysics();
    const float s = vp ? vp->speedKmh() : 0.0f;
    if (PressGivesSound(s)) RequestBrakeSound();
    if (PressGivesDip(s))
        if (auto* anim = carAnimator.get()) anim->setTrigger("Suspension");
}

void BrakeController::RequestBrakeSound() {
    if (soundGiven_) return;
    soundGiven_ = true;
    startRoutine(BrakeSound());
}

// The brakes going on by any other way than the pedal (the keys, a trigger) give the same sound
// at the same speeds; the pedal itself gets here too a step later and finds its sound given.
void BrakeController::onUpdate() {
    auto* vp = TruckPhysics();
    const bool on = vp && vp->input().brake > 0.5f;
    if (on && !brakesOn_ && PressGivesSound(vp->speedKmh())) RequestBrakeSound();
    brakesOn_ = on;
    if (!on && !pedalDown_) soundGiven_ = false;
}

engine::Routine BrakeController::BrakeSound() {
    co_await engine::WaitRealSeconds{0.2f};
    if (auto* s = ZQSoundManager::Instance(world())) s->Play(SoundType::PressureBrake);
}

void BrakeController::OnPointerUp() {
    pedalDown_ = false;
    engine::SceneObject* truck = vehicle ? vehicle.get() : PlayerTruck(world());
    if (truck && originalDarg >= 0.0f)
        if (auto* rb = truck->getComponent<engine::RigidBody>()) rb->setDrag(originalDarg);
    if (auto* v = ZQVibrationsManager::Instance(world())) v->SoftImpact();
}

}  // namespace game
