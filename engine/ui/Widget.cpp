/*
 * Places a widget inside its parent's rectangle, with its offset held in the object's local
 * transform rather than in a field here.
 */
#include "engine/ui/Widget.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

glm::vec2 Widget::position() const { return glm::vec2(object().transform().position); }

void Widget::setPosition(glm::vec2 position) {
    auto& p = object().transform().position;
    p.x = position.x;
    p.y = position.y;
}

void Widget::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    size = {0.0f, 0.0f};
    setPosition({0.0f, 0.0f});
}

Rect Widget::layoutIn(const Rect& parent) const {
    const glm::vec2 low = parent.min + anchorMin * parent.size;
    const glm::vec2 high = parent.min + anchorMax * parent.size;
    const glm::vec2 own = (high - low) + size;
    // With a parent 200 wide, both anchors 0.5, size 100, pivot 0.5 and position 10, the pivot
    // lands at 110 and the left edge at 60.
    const glm::vec2 pivotAt = low + (high - low) * pivot + position();
    return {pivotAt - pivot * own, own};
}

Rect Widget::rect() const { return canvasRectOf(object()); }

Rect Widget::screenRect() const { return screenRectOf(object()); }

}  // namespace engine::ui
