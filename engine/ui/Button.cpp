#include "engine/ui/Button.h"

namespace engine::ui {

void Button::pointerDown(const PointerData&) {
    ++pressedBy_;
    onPress.invoke();
}

void Button::pointerUp(const PointerData&, bool over) {
    if (pressedBy_ > 0) --pressedBy_;
    // A handler may switch the button off or destroy it; the events hold no reference to it.
    Ref<Button> self(this);
    onRelease.invoke();
    if (over && self && self->acceptsInput()) onClick.invoke();
}

void Button::pointerCancel() {
    if (pressedBy_ == 0) return;
    pressedBy_ = 0;
    onRelease.invoke();
}

void Button::onDisable() { pressedBy_ = 0; }

}  // namespace engine::ui
