#pragma once
// The look the in-level screens share: their colours of the game's palette, one card and button style, and the
// few layout helpers that keep titles, rows and buttons on the same grid. Positions are canvas
// units of the 1920 x 1080 reference canvas, y down.

#include "game/ui/framework/Palette.h"
#include "game/ui/framework/UiMetrics.h"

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

// The shared palette's colours, read here by their names.
using namespace game::palette;

// The bars' heights: result screens leave the top bar uncovered so its coin counter shows.
using uimetrics::kBottomBarHeight;
using uimetrics::kTopBarHeight;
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
engine::ui::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 centre,
                        glm::vec2 size, float fontSize, glm::vec4 colour = kWhite);

}  // namespace game::levelstyle
