#pragma once
// The menus' look in one place: their colours of the game's palette, type sizes and the few building blocks every menu
// screen is laid out from, on the 1920 x 1080 canvas. Content that must stay in view at every
// window shape is kept inside the reference 1920 x 1080 (the canvas only ever gains room at the
// sides or at the top and bottom); the bars take their heights of UiMetrics.h at the top and bottom.

#include "engine/core/SceneObject.h"
#include "game/ui/framework/ClickWiring.h"
#include "game/ui/framework/Palette.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game::menu {

// The shared palette's colours, read here by their names (the coin picture is drawn white and
// takes kGold wherever it shows: menus, bars, level screens).
using namespace game::palette;
// The garage's price: up to six digits at the subheading size, clear of the LOCKED badge.
inline constexpr glm::vec2 kPriceBox{200.0f, 60.0f};

// Type sizes (canvas units).
inline constexpr float kHeading = 64.0f;
inline constexpr float kSubheading = 44.0f;
inline constexpr float kBody = 34.0f;
inline constexpr float kSmall = 28.0f;

// Picture resources drawn for the menus (content/ui/*.png).
inline constexpr const char* kStarFull = "ui/star-full";
inline constexpr const char* kStarEmpty = "ui/star-empty";
inline constexpr const char* kLock = "ui/lock";
inline constexpr const char* kCoin = "ui/coin";
inline constexpr const char* kGem = "ui/gem";
inline constexpr const char* kWatch = "ui/watch";
inline constexpr const char* kSoundOn = "ui/sound-on";
inline constexpr const char* kSoundOff = "ui/sound-off";

// A text with the menus' colour.
engine::ui::Text& Label(engine::SceneObject& parent, std::string name, std::string text, glm::vec2 position,
                        glm::vec2 size, float fontSize = kBody, glm::vec2 anchor = {0.5f, 0.5f});
// A filled rectangle that does not catch pointers.
engine::ui::Image& Box(engine::SceneObject& parent, std::string name, glm::vec4 colour, glm::vec2 position,
                       glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
// A card: a rim and a panel inside it; answers the panel (put content there).
engine::SceneObject& Card(engine::SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                          glm::vec4 colour = kPanel, glm::vec2 anchor = {0.5f, 0.5f});
// A button in one of the palette's colours, its label sized to fit.
engine::ui::Button& MenuButton(engine::SceneObject& parent, std::string name, std::string label, glm::vec2 position,
                               glm::vec2 size, glm::vec4 colour = kSecondary, glm::vec2 anchor = {0.5f, 0.5f});
// A picture (content/ui or an avatar portrait), drawn in its own colours.
engine::ui::Image& Picture(engine::SceneObject& parent, std::string name, std::string picture, glm::vec2 position,
                           glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
// The coin picture in its gold.
engine::ui::Image& CoinPicture(engine::SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size);
// Where a pop-up goes: a dimmed backdrop that takes every tap, and a card in the middle.
engine::SceneObject& PopupCard(engine::SceneObject& container, glm::vec2 size);

}  // namespace game::menu
