#pragma once
// The desktop's keys and a gamepad's buttons for what a phone does with its own buttons and
// touches: Escape (or the pad's B) is the back button, which does what the screen on view says
// (ZQScreen::backKey): the screen manager's Back in the menus, and in a level the screen's own
// button (the HUD pauses, the pause screen resumes, the revive offer is declined, the failed
// level goes home) or nothing (count-down, win, advert break). The pad's Start pauses a level; H
// sounds the horn. These are the default keys: each is the player's choice, read through
// engine::InputBindings. Screen buttons are pressed as a finger would, so they obey exactly what a
// tap would (nothing happens when the button is covered or switched off). The pad's D-pad and A
// move and press the focus (FocusNavigator). The driving keys are read by the driving controls and the
// HUD's pedals (DrivingPad).
//
// One object, kept across scene loads; InstallDesktopControls makes it and the focus navigator.

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class DesktopControls : public engine::Component {
public:
    static constexpr const char* kPauseButton = "Button_Pause";
    static constexpr const char* kHornButton = "Button_Horn";

    void onUpdate() override;
};

void InstallDesktopControls(engine::World& world);

}  // namespace game
