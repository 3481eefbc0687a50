#pragma once
// Keeps a widget clear of the rectangle advert. The rectangle floats over the screens wherever the
// ad settings anchor it (it is no edge band, so the layout's reserved bands do not count it), and a
// screen that shows it must leave its controls uncovered at every window shape. A widget with this
// component stays where it was laid out while no rectangle is on screen; while one is, it moves
// into the largest part of its canvas beside the rectangle (left, right, above or below it) and
// shrinks as far as it must to fit there, never growing beyond its own size.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <optional>

namespace game {

class KeepClearOfRectangleAdvert : public engine::Component {
public:
    float margin = 24.0f;  // canvas units kept free around the widget

    void onStart() override;
    void onLateUpdate() override;

    // Where the rectangle advert is now, in the canvas units of the widget's canvas; none when it
    // is not on screen.
    std::optional<engine::ui::Rect> rectangleInCanvas() const;

    // The part of `canvas` (a rectangle of canvas units) beside `advert` that holds `size` at the
    // largest scale (at most 1), as a centre and that scale.
    struct Placement {
        glm::vec2 centre{0.0f};
        float scale = 1.0f;
    };
    static Placement PlaceBeside(const engine::ui::Rect& canvas, const engine::ui::Rect& advert, glm::vec2 size,
                                 float margin);

private:
    void Apply();
    bool homeKnown_ = false;
    glm::vec2 homePosition_{0.0f};
    glm::vec3 homeScale_{1.0f};
};

}  // namespace game
