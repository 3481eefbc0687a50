/*
 * Wraps the engine's widget factory so that menu parts come out with the shared colours and type
 * sizes. The functions build on one another: Picture and Card go through Box, CoinPicture through
 * Picture, and PopupCard through Card. They return references into the scene, so callers adjust
 * colour, pivot or text afterwards on the object they get back.
 */
#include "game/ui/menu/MenuKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

#include <algorithm>

namespace game::menu {

engine::ui::Text& Label(engine::SceneObject& parent, std::string name, std::string text, glm::vec2 position,
                        glm::vec2 size, float fontSize, glm::vec2 anchor) {
    engine::ui::Text& t =
        engine::ui::makeText(parent, std::move(name), std::move(text), position, size, fontSize, anchor);
    t.color = kText;
    return t;
}

engine::ui::Image& Box(engine::SceneObject& parent, std::string name, glm::vec4 colour, glm::vec2 position,
                       glm::vec2 size, glm::vec2 anchor) {
    engine::ui::Image& i = engine::ui::makeImage(parent, std::move(name), colour, position, size, anchor);
    // Lets pointers through to what lies beneath, so a Box laid over a button does not swallow its
    // taps.
    i.raycastTarget = false;
    return i;
}

engine::SceneObject& Card(engine::SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                          glm::vec4 colour, glm::vec2 anchor) {
    engine::ui::Image& rim = Box(parent, std::move(name), kPanelEdge, position, size, anchor);
    engine::ui::Image& inner = Box(rim.object(), "Panel", colour, {0, 0}, {-6, -6});
    inner.object().getComponent<engine::ui::Widget>()->stretch();
    // Set after stretch(), so that the panel ends up 6 units smaller than the rim, which shows 3
    // units on each side.
    inner.object().getComponent<engine::ui::Widget>()->size = {-6, -6};
    return inner.object();
}

engine::ui::Button& MenuButton(engine::SceneObject& parent, std::string name, std::string label, glm::vec2 position,
                               glm::vec2 size, glm::vec4 colour, glm::vec2 anchor) {
    engine::ui::Button& b = engine::ui::makeButton(parent, std::move(name), std::move(label), position, size, anchor);
    if (auto* image = b.object().getComponent<engine::ui::Image>()) image->color = colour;
    if (engine::SceneObject* l = b.object().findChild("Label"))
        if (auto* text = l->getComponent<engine::ui::Text>()) {
            text->color = kText;
            // An 80-unit button gets 33.6; from about 105 units upwards the cap of 44 applies, so
            // a 150-unit button also gets 44.
            text->fontSize = std::min(size.y * 0.42f, kSubheading);
        }
    return b;
}

engine::ui::Image& Picture(engine::SceneObject& parent, std::string name, std::string picture, glm::vec2 position,
                           glm::vec2 size, glm::vec2 anchor) {
    engine::ui::Image& i = Box(parent, std::move(name), {1, 1, 1, 1}, position, size, anchor);
    i.picture = std::move(picture);
    return i;
}

engine::ui::Image& CoinPicture(engine::SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size) {
    engine::ui::Image& i = Picture(parent, std::move(name), kCoin, position, size);
    i.color = kGold;
    return i;
}

engine::SceneObject& PopupCard(engine::SceneObject& container, glm::vec2 size) {
    // The dimmer is made before the card, so the card is drawn over it.
    engine::ui::makeBlocker(container, "Dim", kPopupDim);
    return Card(container, "Card", {0, 0}, size);
}

}  // namespace game::menu
