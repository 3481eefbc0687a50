#include "game/gameplay/SmallBehaviours.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

// --- ArrowAnimator: real-time waits, so a sign keeps blinking while the game stands still ---

void ArrowAnimator::onStart() { startRoutine(Blink()); }

engine::Routine ArrowAnimator::Blink() {
    for (;;) {
        co_await engine::NextFrame{};
        for (auto& a : arrowObjects)
            if (auto* o = a.get()) o->setActive(false);
        co_await engine::WaitRealSeconds{activateTime};
        // Runs three steps whatever the list holds: a missing arrow still takes its wait, and
        // arrows past the third stay dark. At 0.2 s the waits add up to 0.2 + 0.2 + 0.2 + 0.1 =
        // 0.7 s a cycle.
        for (std::size_t i = 0; i < 3; ++i) {
            if (i < arrowObjects.size())
                if (auto* o = arrowObjects[i].get()) o->setActive(true);
            co_await engine::WaitRealSeconds{i < 2 ? activateTime : activateTime * 0.5f};
        }
    }
}

// --- MaterialTilesRotator ---

void MaterialTilesRotator::onStart() { rend.reset(object().getComponent<engine::MeshRenderer>()); }

void MaterialTilesRotator::onUpdate() {
    auto* r = rend.get();
    if (!r) return;
    const auto t = static_cast<float>(world().time().time);
    r->textureOffset = {t * scrollSpeed * offset_X, t * scrollSpeed * offset_Y};
}

// --- ObjectDestroyer: scaled time ---

void ObjectDestroyer::onStart() { startRoutine(DestroyAfter(timeToDestroy)); }

// Starts a full wait of its own and leaves the countdown from onStart running.
void ObjectDestroyer::DestryObject() { startRoutine(DestroyAfter(timeToDestroy)); }

engine::Routine ObjectDestroyer::DestroyAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    world().destroy(object());
}

// --- ObjectRotator: per frame, so the spin follows the frame rate ---

void ObjectRotator::onUpdate() {
    // The spin is for the eye (coins' faces, sparks); their colliders never turn with it.
    if (!world().watched()) return;
    const glm::vec3 e = glm::radians(direction * speed);
    object().transform().rotation = object().transform().rotation * glm::quat(e);
}

// --- RealTime ---

double RealTime::time(const engine::World& world) { return world.time().unscaledTime; }

float RealTime::deltaTime(const engine::World& world) { return world.time().unscaledDeltaTime; }

}  // namespace game
