#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 top left; 1,1 bottom right). With both
// anchors at one point the widget has `size` and its pivot sits `position` away from that point;
// with anchors apart the widget stretches with its parent and `size` is added to the stretched
// size. The position is the object's local transform (x right, y down, canvas units), so the
// tweener's move and scale work on widgets; the local scale shrinks or grows the widget and its
// children about its pivot.
//
// An object without a Widget inside a UI tree takes its parent's rectangle.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Canvas;

class Widget : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f, 100.0f};
    // The interface scale's part of this widget's size (InterfaceScale sets it), about the pivot and
    // on top of the object's own scale, so neither overwrites the other.
    float zoom = 1.0f;

    glm::vec2 position() const;
    void setPosition(glm::vec2 position);
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors at the corners, no offset, no extra size.
    void stretch();

    // The rectangle before this widget's own scale, inside a parent rectangle.
    Rect layoutIn(const Rect& parent) const;

    // Computed rectangles, for hit tests and the renderer.
    Rect rect() const;        // canvas units
    Rect screenRect() const;  // window pixels
};

}  // namespace engine::ui
