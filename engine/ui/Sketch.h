#pragma once
// Lines, filled shapes and dots drawn inside a widget's rectangle and clipped to it, for what
// pictures cannot show because it changes every frame (the HUD's route map). Points are in the
// rectangle's own units: (0,0) its top left corner, (1,1) its bottom right. Widths and radii are
// shares of the rectangle's width, so a sketch keeps its look at any size.
//
// Whoever draws a sketch each frame should update the entries in place (resize, then assign)
// rather than clear and rebuild them, so a steady frame allocates nothing.

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui {

class Sketch : public Graphic {
public:
    struct Line {
        std::vector<glm::vec2> points;
        glm::vec4 color{1.0f};
        float width = 0.02f;
    };
    // Convex, its corners in order.
    struct Shape {
        std::vector<glm::vec2> points;
        glm::vec4 color{1.0f};
    };
    struct Dot {
        glm::vec2 at{0.5f};
        float radius = 0.03f;
        glm::vec4 color{1.0f};
    };

    // Drawn lines first, then dots, then shapes, so a marker shape sits on top of everything.
    std::vector<Line> lines;
    std::vector<Dot> dots;
    std::vector<Shape> shapes;

    Sketch() { raycastTarget = false; }
};

}  // namespace engine::ui
