/*
 * Turns pointer drags into an angle, which onUpdate writes to the target as a rotation. The
 * pointer methods change only x and the hold state; onStart takes x from the target's present
 * heading, and a delayed routine then replaces it with the starting turn.
 */
#include "game/ui/menu/GarageTurntable.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void GarageTurntable::onStart() {
    if (engine::SceneObject* t = target.get()) x = -glm::degrees(glm::eulerAngles(t->transform().rotation).y);
    startRoutine(StartTurn());
}

engine::Routine GarageTurntable::StartTurn() {
    co_await engine::WaitSeconds{0.3f};
    x = newXValue;
}

void GarageTurntable::pointerDown(const engine::ui::PointerData& p) {
    held_ = true;
    lastX_ = p.screenPosition.x;
}

void GarageTurntable::pointerDrag(const engine::ui::PointerData& p) {
    if (!held_) return;
    // At the default speed, 10 pixels add 10 x 175 x 0.02 = 35 degrees.
    x += (p.screenPosition.x - lastX_) * xSpeed * kDragFactor;
    lastX_ = p.screenPosition.x;
}

void GarageTurntable::pointerUp(const engine::ui::PointerData& p, bool) {
    // The last stretch is added first, since pointerDrag ignores moves once held_ is false.
    pointerDrag(p);
    held_ = false;
}

void GarageTurntable::onUpdate() {
    engine::SceneObject* t = target.get();
    if (!canDrag || !t) return;
    t->setWorldRotation(glm::angleAxis(glm::radians(-x), glm::vec3(0, 1, 0)));
}

}  // namespace game
