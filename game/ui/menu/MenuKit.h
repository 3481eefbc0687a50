#pragma once
// The menus' look in one place: colours, type sizes and the few building blocks every menu
// screen is laid out from, on the 1920 x 1080 canvas. Content that must stay in view at every
// window shape is kept inside the reference 1920 x 1080 (the canvas only ever gains room at the
// sides or at the top and bottom); the bars take 120 units at the top and 110 at the bottom.

#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game::menu {

// Palette.
inline constexpr glm::vec4 kBackdrop{0.06f, 0.09f, 0.15f, 0.97f};   // behind the menu screens
inline constexpr glm::vec4 kPanel{0.11f, 0.15f, 0.24f, 0.96f};      // cards and pop-up panels
inline constexpr glm::vec4 kPanelEdge{0.26f, 0.34f, 0.5f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};            // behind a pop-up
inline constexpr glm::vec4 kAccent{0.98f, 0.72f, 0.16f, 1.0f};      // highlights, stars, coins
inline constexpr glm::vec4 kPrimary{0.16f, 0.62f, 0.32f, 1.0f};     // the way forward
inline constexpr glm::vec4 kSecondary{0.2f, 0.42f, 0.78f, 1.0f};    // other actions
inline constexpr glm::vec4 kDanger{0.78f, 0.24f, 0.2f, 1.0f};       // leaving, locked
inline constexpr glm::vec4 kMuted{0.3f, 0.34f, 0.42f, 1.0f};        // not available
inline constexpr glm::vec4 kText{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSubtleText{0.7f, 0.76f, 0.86f, 1.0f};
// The coin picture is drawn white and takes this gold wherever it shows (menus, bars, level screens).
inline constexpr glm::vec4 kCoinGold{1.0f, 0.8f, 0.22f, 1.0f};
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

// Runs `handler` on every click of the button for as long as `owner` lives; a click that arrives
// after the owner's scene has begun to go (its object destroyed) does nothing.
template <class Owner>
void OnClick(engine::ui::Button& button, Owner& owner, std::function<void(Owner&)> handler);

}  // namespace game::menu

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game::menu {

template <class Owner>
void OnClick(engine::ui::Button& button, Owner& owner, std::function<void(Owner&)> handler) {
    engine::Ref<Owner> ref(&owner);
    button.onClick.subscribe([ref, handler = std::move(handler)] {
        Owner* o = ref.get();
        if (o && !o->object().destroyed()) handler(*o);
    });
}

}  // namespace game::menu
