#pragma once
// A tappable control. onPress fires when a pointer goes down on it, onRelease when that pointer
// lifts (wherever it is), onClick when it lifts over the button. A button that is not interactable
// still takes the tap (nothing below it is pressed) but fires nothing; inside a scroll view the
// view takes that press instead, so a swipe from it scrolls.

#include "engine/core/Event.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Button : public PointerTarget {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    bool pressed() const { return pressedBy_ > 0; }

    void pointerDown(const PointerData&) override;
    void pointerUp(const PointerData&, bool over) override;
    void pointerCancel() override;
    void onDisable() override;

private:
    int pressedBy_ = 0;  // pointers holding it down
};

}  // namespace engine::ui
