#pragma once
// A control that reacts to pointers (buttons, sliders). The UI system hands a press to the
// nearest pointer target at or above the topmost object hit, and then follows that pointer until
// it is lifted: drags and the release go to the same control.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine::ui {

struct PointerData {
    int id = 0;
    glm::vec2 screenPosition{0.0f};  // window pixels
};

class PointerTarget : public Component {
public:
    bool interactable = true;

    // Switched on, interactable, and no canvas group above it says otherwise.
    bool acceptsInput() const;

    // A control that scrolls (a scroll view) takes over a pointer that starts on a control inside
    // it and then moves further than a tap would.
    virtual bool wantsDrag() const { return false; }

    virtual void pointerDown(const PointerData&) {}
    virtual void pointerDrag(const PointerData&) {}
    // `over`: released above this control (the topmost hit at that point belongs to it).
    virtual void pointerUp(const PointerData&, bool /*over*/) {}
    // The pointer that pressed this control went away without a release (the control was
    // switched off or made inert in between).
    virtual void pointerCancel() {}
};

}  // namespace engine::ui
