#pragma once
// The game's colours, each named once. The menus and the level screens pick from the same set:
// the menus' way forward is the green kPrimary, the level screens' way on the orange kAmber.

#include "game/data/SignalColours.h"

#include <glm/vec4.hpp>

namespace game::palette {

// Shared by the menus and the level screens.
inline constexpr glm::vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};        // coins, stars, values
inline constexpr glm::vec4 kSecondary{0.2f, 0.42f, 0.78f, 1.0f};  // other actions: restart, home
inline constexpr glm::vec4 kBarStrip{0.08f, 0.1f, 0.16f, 0.85f};  // the top and bottom bars
// The road's signals (pads, arrows, the map's dots) come in two sets, the standard one and one
// safe for colour blindness (SignalColours.h): whoever draws them asks Signals(world).
using game::kColourBlindSignals;
using game::kStandardSignals;

// The menus.
inline constexpr glm::vec4 kBackdrop{0.06f, 0.09f, 0.15f, 0.97f};  // behind the menu screens
inline constexpr glm::vec4 kPanel{0.11f, 0.15f, 0.24f, 0.96f};     // cards and pop-up panels
inline constexpr glm::vec4 kPanelEdge{0.26f, 0.34f, 0.5f, 1.0f};
inline constexpr glm::vec4 kPopupDim{0.0f, 0.0f, 0.0f, 0.6f};    // behind a pop-up
inline constexpr glm::vec4 kAccent{0.98f, 0.72f, 0.16f, 1.0f};   // highlights, stars, coins
inline constexpr glm::vec4 kPrimary{0.16f, 0.62f, 0.32f, 1.0f};  // the way forward
inline constexpr glm::vec4 kDanger{0.78f, 0.24f, 0.2f, 1.0f};    // leaving, locked
inline constexpr glm::vec4 kMuted{0.3f, 0.34f, 0.42f, 1.0f};     // not available
inline constexpr glm::vec4 kText{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSubtleText{0.7f, 0.76f, 0.86f, 1.0f};

// The level screens.
inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.06f, 0.62f};    // over the frozen game
inline constexpr glm::vec4 kCard{0.09f, 0.11f, 0.18f, 0.96f};     // the panel of a screen
inline constexpr glm::vec4 kCardEdge{0.98f, 0.66f, 0.14f, 1.0f};  // its top stripe
inline constexpr glm::vec4 kRow{0.14f, 0.17f, 0.26f, 1.0f};       // a label/value row
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};        // their text
inline constexpr glm::vec4 kSoftText{0.72f, 0.77f, 0.86f, 1.0f};  // labels, the balance
inline constexpr glm::vec4 kAmber{0.96f, 0.58f, 0.1f, 1.0f};      // the way on
inline constexpr glm::vec4 kPositive{0.2f, 0.66f, 0.34f, 1.0f};   // a reward
inline constexpr glm::vec4 kFailRed{0.82f, 0.24f, 0.22f, 1.0f};   // failure, decline
inline constexpr glm::vec4 kStarOff{0.25f, 0.28f, 0.38f, 1.0f};
inline constexpr glm::vec4 kHudPanel{0.06f, 0.08f, 0.13f, 0.78f};  // HUD plates over the road
inline constexpr glm::vec4 kTimerAlert{1.0f, 0.18f, 0.16f, 1.0f};  // the clock's blink

}  // namespace game::palette
