/*
 * Maps a pointer position to a value within a range and mirrors that value in an optional fill and
 * handle. Drags and taps go through dragTo(), which fires onValueChanged; setValue() and
 * setRange() share its clamping and visuals but stay silent.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::setRange(float min, float max) {
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    value_ = clampValue(value_);
    applyVisuals();
}

float Slider::clampValue(float v) const {
    // NaN would pass through the clamp, so it becomes the minimum, as does either infinity.
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, min_, max_);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float value) {
    value_ = clampValue(value);
    applyVisuals();
}

// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::applyVisuals() {
    const float t = normalizedValue();
    if (Image* f = fill.get()) f->setFillAmount(t);
    if (Widget* h = handle.get()) {
        const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
        // Canvas y grows downwards, so "bottom to top" runs against it.
        const float along = reversed ? 1.0f - t : t;
        if (horizontal) {
            // Both anchors take the same value, so the handle sits at a point on this axis and
            // does not stretch; the other axis is left alone.
            h->anchorMin.x = h->anchorMax.x = along;
        } else {
            h->anchorMin.y = h->anchorMax.y = along;
        }
    }
}

void Slider::dragTo(glm::vec2 screenPosition) {
    // Measured afresh on each call in window pixels, the same frame as the pointer. On a slider
    // spanning x 100 to 300 with range 0 to 10, a pointer at 150 gives t = 0.25 and the value 2.5.
    const Rect r = screenRectOf(object());
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.size.x > 0 ? (screenPosition.x - r.min.x) / r.size.x : 0.0f; break;
        case SliderDirection::RightToLeft: t = r.size.x > 0 ? (r.max().x - screenPosition.x) / r.size.x : 0.0f; break;
        case SliderDirection::TopToBottom: t = r.size.y > 0 ? (screenPosition.y - r.min.y) / r.size.y : 0.0f; break;
        case SliderDirection::BottomToTop: t = r.size.y > 0 ? (r.max().y - screenPosition.y) / r.size.y : 0.0f; break;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const float next = clampValue(min_ + t * (max_ - min_));
    // With whole numbers, many pointer positions give the same value; handlers hear of it once.
    if (next == value_) return;
    value_ = next;
    applyVisuals();
    onValueChanged.invoke(value_);
}

void Slider::pointerDown(const PointerData& p) { dragTo(p.screenPosition); }

void Slider::pointerDrag(const PointerData& p) { dragTo(p.screenPosition); }

}  // namespace engine::ui
