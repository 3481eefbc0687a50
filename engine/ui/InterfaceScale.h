#pragma once
// The player's interface scale: every widget tree drawn larger, 100 % to 150 %, without anything
// leaving the screen. The canvases keep their layout; what grows are the pieces laid on them. A
// piece that spans the canvas's width or height (a screen, a bar, a backdrop) is a frame, not a
// piece: the pieces inside it grow instead. Each piece grows about its own pivot (a corner piece
// from its corner, a centred card from its middle), and the pieces of one frame by the same
// amount: the scale, or as much as keeps every one of them inside the canvas and clear of the
// neighbours it stands apart from, so at every window shape the largest that fits is shown.
//
// A system of the world that sets Widget::zoom on the pieces each frame after the late updates
// (things that move pieces, such as the card that keeps clear of the rectangle advert, have run).

#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Widget;

class InterfaceScale : public System {
public:
    static constexpr float kMin = 1.0f;
    static constexpr float kMax = 1.5f;

    // The world's scale, made (at 100 %) and added to the frame on first use.
    static InterfaceScale& install(World& world);
    static float of(const World& world);

    void setScale(float scale);
    float scale() const { return scale_; }

    // Lays the zoom out now (the frame does it after the late updates).
    void apply(World& world);
    void late(World& world) override { apply(world); }

    // The largest zoom up to `wanted` (at least 1) that keeps `rect`, grown about `pivot`, inside
    // `area`. Every argument in canvas units.
    static float fit(glm::vec2 rectMin, glm::vec2 rectMax, glm::vec2 pivot, glm::vec2 areaMin, glm::vec2 areaMax,
                     float wanted);

    // A piece of a frame as laid out before the zoom, in canvas units.
    struct Piece {
        Widget* widget;
        glm::vec2 lo, hi, pivot;
        bool shown;
    };

private:
    float scale_ = 1.0f;
    bool dirty_ = false;         // the zoom must be laid out again, even at 100 %
    std::vector<Piece> pieces_;  // the frames' pieces while they are laid out; kept for its room
};

}  // namespace engine::ui
