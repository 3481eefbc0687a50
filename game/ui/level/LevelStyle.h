#pragma once
// The look the in-level screens share: one palette, one card and button style, and the
// few layout helpers that keep titles, rows and buttons on the same grid. Positions are canvas
// units of the 1920 x 1080 reference canvas, y down.

#include <glm/glm.hpp>

#include <string>

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game::levelstyle {

inline constexpr glm::vec4 kDim{0.02f, 0.03f, 0.06f, 0.62f};        // over the frozen game
inline constexpr glm::vec4 kCard{0.09f, 0.11f, 0.18f, 0.96f};       // the panel of a screen
inline constexpr glm::vec4 kCardEdge{0.98f, 0.66f, 0.14f, 1.0f};    // its top stripe
inline constexpr glm::vec4 kRow{0.14f, 0.17f, 0.26f, 1.0f};         // a label/value row
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.72f, 0.77f, 0.86f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};
inline constexpr glm::vec4 kPrimary{0.96f, 0.58f, 0.1f, 1.0f};      // the way on
inline constexpr glm::vec4 kPositive{0.2f, 0.66f, 0.34f, 1.0f};     // a reward
inline constexpr glm::vec4 kNeutral{0.2f, 0.42f, 0.78f, 1.0f};      // restart, home
inline constexpr glm::vec4 kDanger{0.82f, 0.24f, 0.22f, 1.0f};      // failure, decline
inline constexpr glm::vec4 kStarOff{0.25f, 0.28f, 0.38f, 1.0f};
inline constexpr glm::vec4 kHudPanel{0.06f, 0.08f, 0.13f, 0.78f};   // HUD plates over the road
inline constexpr glm::vec4 kTimerAlert{1.0f, 0.18f, 0.16f, 1.0f};   // the clock's blink

// Height of the top bar; result screens leave it uncovered so its coin counter shows.
inline constexpr float kTopBarHeight = 120.0f;
inline constexpr float kBottomBarHeight = 110.0f;
// The centre of the space between the bars, where the result screens put their card.
inline constexpr glm::vec2 kCardCentre{0.0f, (kTopBarHeight - kBottomBarHeight) / 2};

// Picture resources of the screens' icons (white shapes tinted by the image colour).
inline constexpr const char* kStarPicture = "ui/star";
inline constexpr const char* kCoinPicture = "ui/coin";
inline constexpr const char* kWheelPicture = "ui/wheel";
inline constexpr const char* kRingPicture = "ui/ring";
inline constexpr const char* kDiscPicture = "ui/disc";
inline constexpr const char* kPointerDownPicture = "ui/pointer-down";
inline constexpr const char* kPointerLeftPicture = "ui/pointer-left";
inline constexpr const char* kPointerRightPicture = "ui/pointer-right";

// A dim layer over the game between the bars, taking the taps that miss the card.
engine::ui::Image& Backdrop(engine::SceneObject& parent);
// A centred card of that size with a coloured stripe across its top and a heading in it.
engine::ui::Image& Card(engine::SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                        const std::string& heading, glm::vec4 stripe = kCardEdge);
// A button in one of the palette's colours with its label at a size that fits its height.
engine::ui::Button& StyledButton(engine::SceneObject& parent, const std::string& name, const std::string& label,
                                 glm::vec2 centre, glm::vec2 size, glm::vec4 colour, float fontSize = 0.0f);
// A row: a muted label on the left and a value on the right; returns the value text.
engine::ui::Text& ValueRow(engine::SceneObject& parent, const std::string& name, const std::string& label,
                           glm::vec2 centre, float width, const std::string& value = "");
// A text of the palette's white at that size, centred in its box.
engine::ui::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                        glm::vec2 centre, glm::vec2 size, float fontSize, glm::vec4 colour = kText);

}  // namespace game::levelstyle
