#pragma once
// An axis-aligned rectangle, origin top left, y down: the same frame as pointer positions, so a
// hit test is a plain comparison.

#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    // Half-open, so two widgets that share an edge never both claim a point on it.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    Rect scaled(float factor) const { return {min * factor, size * factor}; }
    // The point at fractions (0..1, 0..1) across the rectangle.
    glm::vec2 at(glm::vec2 fraction) const { return min + size * fraction; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
