#pragma once
// A stand-in for a screen that a later part of the game builds: its phases complete at once, it
// shows a title and a few named buttons for the scene to wire, and it puts its title into the top
// bar whenever it comes into view. Replace it with the real screen class when that exists.

#include "game/ui/framework/ZQScreen.h"

#include <glm/glm.hpp>

#include <string>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class PlaceholderScreen : public ZQScreen {
public:
    std::string text_Title;
    engine::Ref<engine::ui::Text> titleText;  // the title on the screen itself

    // Counted for tests and the autopilot: how often each phase ran.
    int preShows = 0, shows = 0, preHides = 0, hides = 0;

    void PreShow(ScreenEvent onComplete) override;
    void Show() override;
    void PreHide(ScreenEvent onComplete) override;
    void Hide() override;

    void onEnable() override;
};

}  // namespace game
