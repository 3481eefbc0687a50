#pragma once
// A picture or a plain coloured rectangle, optionally filled only in part: the fill amount (0..1)
// shows that share of the picture, growing left to right, bottom to top, or clockwise from the top
// for a radial fill (gauges, stars, count-down rings).

#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    // A picture resource path ("Avatars-assets/3"); empty draws the plain colour. The renderer
    // loads it; a path that does not resolve draws nothing rather than failing.
    std::string picture;
    FillMethod fillMethod = FillMethod::Horizontal;

    // Where the painter keeps what it made of `picture`, so that a picture is looked up by its
    // name once, and again only when the name changes. Nothing but the painter reads it.
    struct DrawnPicture {
        std::string name;           // the picture it was made for
        std::uint64_t painter = 0;  // the painter that made it (0: none yet)
        const void* handle = nullptr;
    };
    mutable DrawnPicture drawn;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
