#pragma once
// Delivers this frame's pointer events to the widget trees: a press goes to the control under the
// topmost object hit (see UiTree.h for the order), and that pointer's drags and release follow the
// same control until it lifts. A hit on a graphic that belongs to no control swallows the press,
// and so does a hit on a control that is not interactable: nothing beneath is pressed.
//
// A pointer pressed on a control inside a scroll view that then moves beyond kDragThreshold is
// handed to the scroll view: the control is cancelled (no click) and the view scrolls. A press on
// a control inside a scroll view that takes no input goes to the scroll view at once, so a swipe
// that starts on it still scrolls.
//
// In a held frame (Time::held: something covers the screen) every held control is cancelled.
//
// One per world, owned by the world's services; every canvas installs it when created.

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerTarget.h"

#include <map>

namespace engine::ui {

class UiSystem : public System {
public:
    // How far (canvas units) a pointer may wander and still be a tap on the control it pressed.
    static constexpr float kDragThreshold = 24.0f;

    // The world's UI system, created and added to the frame on first use.
    static UiSystem& install(World& world);

    void input(World& world) override;
    // Handles one event at once (the frame's input phase calls this for each event in order).
    void handle(World& world, const PointerEvent& event);

    // The control a pointer holds down, if any.
    PointerTarget* pressedBy(int pointerId) const;

private:
    struct Held {
        Ref<PointerTarget> target;
        glm::vec2 origin{0.0f};
    };
    // Hands a pointer that has started to drag over to a scrolling control above the one it
    // pressed; true when it did.
    bool handOver(World& world, int id, Held& held, const PointerData& data);

    std::map<int, Held> pressed_;
};

// The control that a hit on `object` belongs to: the first enabled pointer target on it or above.
PointerTarget* pointerTargetFor(SceneObject& object);

}  // namespace engine::ui
