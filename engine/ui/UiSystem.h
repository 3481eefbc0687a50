#pragma once
// Delivers this frame's pointer events to the widget trees: a press goes to the control under the
// topmost object hit (see UiTree.h for the order), and that pointer's drags and release follow the
// same control until it lifts. A hit on a graphic that belongs to no control swallows the press,
// and so does a hit on a control that is not interactable: nothing beneath is pressed.
//
// One per world, owned by the world's services; every canvas installs it when created.

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <map>

namespace engine::ui {

class PointerTarget;

class UiSystem : public System {
public:
    // The world's UI system, created and added to the frame on first use.
    static UiSystem& install(World& world);

    void input(World& world) override;
    // Handles one event at once (the frame's input phase calls this for each event in order).
    void handle(World& world, const PointerEvent& event);

    // The control a pointer holds down, if any.
    PointerTarget* pressedBy(int pointerId) const;

private:
    std::map<int, Ref<PointerTarget>> pressed_;
};

// The control that a hit on `object` belongs to: the first enabled pointer target on it or above.
PointerTarget* pointerTargetFor(SceneObject& object);

}  // namespace engine::ui
