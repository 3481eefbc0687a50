#pragma once
// A picture or a plain coloured rectangle, optionally filled only in part: the fill amount (0..1)
// shows that share of the picture, growing left to right, bottom to top, or clockwise from the top
// for a radial fill (gauges, stars, count-down rings).

#include "engine/ui/Graphic.h"

#include <algorithm>
#include <string>

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    // A picture resource path ("Avatars-assets/3"); empty draws the plain colour. The renderer
    // loads it; a path that does not resolve draws nothing rather than failing.
    std::string picture;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
