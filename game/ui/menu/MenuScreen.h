#pragma once
// What most menu screens share: phases that complete at once, and a title that goes into the top
// bar whenever the screen comes into view.

#include "game/ui/framework/ZQScreen.h"

#include <string>

namespace engine {
class World;
}

namespace game {

class MenuScreen : public ZQScreen {
public:
    std::string text_Title;        // put into the top bar while the screen is open
    bool showsBackButton = false;  // Show switches the top bar's back button on

    void onEnable() override { PutTitleIntoTopBar(); }

    void PreShow(ScreenEvent onComplete) override { onComplete(); }
    void Show() override;
    void PreHide(ScreenEvent onComplete) override { onComplete(); }
    void Hide() override {}

protected:
    void PutTitleIntoTopBar() const;
};

// Helpers the menu screens share.
void SetTopBarTitle(const engine::World& world, const std::string& title);
// Opens a screen by name through the scene's screen manager (when there is one).
void OpenMenuScreen(const engine::World& world, ZQScreenName name);
// True while a scene change through the transitioner is under way: taps then change nothing.
bool SceneChangeUnderWay(const engine::World& world);
// Opens an address from the settings with the platform's opener; an empty address or a refused
// one is logged, naming `what`.
void OpenAddress(engine::World& world, const std::string& address, const std::string& what);

}  // namespace game
