#pragma once
// A gamepad's way through the screens: the D-pad moves a visible focus from button to button, in
// the direction pressed, and A presses the focused button exactly as a finger would (a tap at its
// centre through the hit test), so a covered or inert button is never pressed. The focus shows
// only once the pad is used, and hides again at the next touch or click. The keys are the menu
// actions of InputBindings: the D-pad, and A or Enter, unless the player moved them.
//
// Only buttons a tap would reach now take the focus: switched on, accepting input and topmost at
// their centre; a pop-up over a screen therefore keeps the focus to itself.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine::ui {

class Button;

class FocusNavigator : public System {
public:
    // The pointer id of the pad's presses, apart from the mouse (0) and fingers (1 up).
    static constexpr int kPadPointer = 90;

    // The world's navigator, created and added to the frame on first use.
    static FocusNavigator& install(World& world);

    void input(World& world) override;

    // The focused button while the focus shows; null otherwise.
    Button* focused() const;
    // Where to draw the focus: the focused button's window rectangle.
    std::optional<Rect> focusRect() const;

    // Every button a tap would reach now.
    static std::vector<Button*> candidates(World& world);
    // The candidate nearest the point in the direction (unit vector), if any.
    static Button* next(const std::vector<Button*>& from, glm::vec2 point, glm::vec2 direction);

private:
    void move(World& world, glm::vec2 direction);
    Ref<Button> focused_;
    bool shown_ = false;
};

}  // namespace engine::ui
