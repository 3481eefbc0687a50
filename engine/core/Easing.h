#pragma once
// The usual easing curves, each mapping progress 0..1 to an eased 0..1 (back and elastic overshoot).

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float ease(Ease curve, float t);

}  // namespace engine
