#pragma once
// A value between minValue and maxValue picked by dragging along the slider's rectangle.
//
// onValueChanged fires only for the player's own drags and taps. setValue, for code, never fires
// it: a handler that writes the slider (or the stored value it mirrors) cannot recurse, and
// setting the slider from a stored value at start-up does not look like a change by the player.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Image;
class Widget;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public PointerTarget {
public:
    Event<float> onValueChanged;

    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    // Optional visuals kept in step with the value: the fill's fill amount and the handle's anchors
    // follow the normalised value.
    Ref<Image> fill;
    Ref<Widget> handle;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    float value() const { return value_; }
    void setValue(float value);  // from code: no event
    float normalizedValue() const;

    bool wantsDrag() const override { return true; }  // its drags are its own, even inside a scroll view
    void pointerDown(const PointerData& p) override;
    void pointerDrag(const PointerData& p) override;

private:
    float clampValue(float v) const;
    void applyVisuals();
    void dragTo(glm::vec2 screenPosition);

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
};

}  // namespace engine::ui
