#pragma once
// A stand-in screen for tests of the screen framework: its phases complete at once, it shows a
// title and a few named buttons for the test to wire, and it puts its title into the top bar
// whenever it comes into view. Only the game's tests link it (it needs the game library).

#include "game/ui/framework/ScreenKit.h"
#include "game/ui/framework/ZQScreen.h"

#include <glm/glm.hpp>

#include <initializer_list>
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

// A placeholder screen with its title and a column of buttons in its container, each named and
// labelled as given (wire them with FindButton).
PlaceholderScreen& MakePlaceholderScreen(engine::SceneObject& canvas, std::string objectName, ZQScreenName name,
                                         std::string title, std::initializer_list<std::string> buttons,
                                         ScreenOptions options = {});

}  // namespace game
