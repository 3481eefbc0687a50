#pragma once
// The desktop's keys and a gamepad's buttons for what a phone does with its own buttons and
// touches: Escape (or the pad's B) is the back button, and in a level it pauses; the pad's Start
// pauses a level; H sounds the horn. Pauses and the horn go through the HUD's own buttons, pressed
// as a finger would, so they obey exactly what a tap would (nothing happens when the button is
// covered or switched off). The pad's D-pad and A move and press the focus (FocusNavigator).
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
