#pragma once
// What a tap the rules refuse looks and sounds like, on every screen: the control shakes, a short
// line saying why shows beside it for a moment, and the usual button feedback plays (the "BUTTON"
// effect and a medium haptic). A player who taps Buy without the coins, a locked level or Pause
// before the first steer sees that the tap was heard and why nothing happened; the caller decides
// what the rules allow, this only tells the player.
//
// The line is one "RefusalNotice" object per canvas (a plate with a "Text_Refusal" text), drawn over
// the canvas's screens and never catching a tap; a new refusal moves it and restarts its time. It
// goes early when another screen comes over the control's, or the control goes.
// Both the shake and the notice run in real time, so they also play while the game is frozen.

#include "game/gameplay/RunScreens.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

inline constexpr const char* kRefusalNoticeName = "RefusalNotice";
inline constexpr float kRefusalShakeSeconds = 0.35f;
inline constexpr float kRefusalShakeStrength = 14.0f;  // canvas units

// Shakes `control`, shows `message` beside it and plays the button feedback.
void RefuseTap(engine::SceneObject& control, const std::string& message);

// The notice of the canvas `anyObject` is drawn on, when one has been shown there (else null).
engine::SceneObject* FindRefusalNotice(engine::SceneObject& anyObject);

}  // namespace game
