#pragma once
// Lets the player spin the garage's showcase about its vertical axis by dragging across the
// showcase area: the drag area is a transparent widget over the truck, and each pointer movement
// adds (horizontal pixels moved) x xSpeed x 0.02 degrees to the turn; the showcase faces a
// heading of -x. It starts at newXValue (-15, a heading of 15 degrees) 0.3 s of game time after
// it starts. The turn is neither wrapped nor clamped; the heading wraps by itself.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerTarget.h"

namespace engine {
class SceneObject;
}

namespace game {

class GarageTurntable : public engine::ui::PointerTarget {
public:
    static constexpr float kDragFactor = 0.02f;

    engine::Ref<engine::SceneObject> target;  // the showcase that turns
    bool canDrag = true;
    float xSpeed = 175.0f;
    float newXValue = -15.0f;

    float turn() const { return x; }

    void pointerDown(const engine::ui::PointerData& p) override;
    void pointerDrag(const engine::ui::PointerData& p) override;
    void pointerUp(const engine::ui::PointerData& p, bool over) override;

    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine StartTurn();

    float x = 0.0f;
    bool held_ = false;
    float lastX_ = 0.0f;
};

}  // namespace game
