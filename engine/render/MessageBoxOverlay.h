#pragma once
// Draws the open message box (the update prompt) as the game's own pop-up over everything in the
// window: a dimmed screen, a panel with the title, the message and a row of buttons. While a box
// is open it takes every press, as a modal pop-up would, but the frame loop keeps running.

#include <glm/glm.hpp>

namespace engine {

class PendingMessageBox;

class MessageBoxOverlay {
public:
    explicit MessageBoxOverlay(PendingMessageBox& box) : box_(box) {}

    // Adds the open box, if any, to this frame's foreground draw list.
    void paint(glm::vec2 windowSize) const;
    // A press at a window position: true while a box is open (a press on one of its buttons
    // answers the box with that button).
    bool takesPointer(glm::vec2 position, glm::vec2 windowSize);

    // Where button `index` of `count` is drawn: x, y, width, height in window pixels.
    static glm::vec4 buttonRect(int index, int count, glm::vec2 windowSize);
    static glm::vec4 panelRect(glm::vec2 windowSize);

private:
    PendingMessageBox& box_;
};

}  // namespace engine
