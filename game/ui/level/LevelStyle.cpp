/*
 * Builds the level screens' shared pieces from the engine's widget factory calls, then adjusts
 * colour, pivot, size or font on what comes back. No state is kept here; the returned reference is
 * the caller's handle for later changes. Parts inside a card or row are placed from its own size,
 * so callers position only the whole piece.
 */
#include "game/ui/level/LevelStyle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

namespace game::levelstyle {

using namespace engine::ui;

Image& Backdrop(engine::SceneObject& parent) {
    Image& dim = makeBlocker(parent, "Backdrop", kShade);
    Widget& w = *dim.object().getComponent<Widget>();
    // Stretched across, from the top bar's lower edge to the bottom bar's upper edge, so both
    // bars stay readable and can be pressed.
    w.pivot = {0.5f, 0.0f};
    w.setPosition({0.0f, kTopBarHeight});
    // The size adds to the stretched height, so the negative value takes both bars off it.
    w.size = {0.0f, -kTopBarHeight - kBottomBarHeight};
    return dim;
}

Image& Card(engine::SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
            const std::string& heading, glm::vec4 stripe) {
    Image& card = makeImage(parent, name, kCard, centre, size);
    // Half the stripe's height below the top edge: on a card 600 high its centre is at -294,
    // covering -300 to -288.
    makeImage(card.object(), "Stripe", stripe, {0.0f, -size.y / 2 + 6.0f}, {size.x, 12.0f});
    if (!heading.empty())
        Label(card.object(), "Text_Heading", heading, {0.0f, -size.y / 2 + 80.0f}, {size.x - 80.0f, 90.0f}, 64.0f);
    return card;
}

Button& StyledButton(engine::SceneObject& parent, const std::string& name, const std::string& label, glm::vec2 centre,
                     glm::vec2 size, glm::vec4 colour, float fontSize) {
    Button& b = makeButton(parent, name, label, centre, size);
    b.object().getComponent<Image>()->color = colour;
    // A font size of zero or less means 0.4 of the button's height, so 100 high gives 40.
    if (auto* l = b.object().findChild("Label"))
        if (auto* t = l->getComponent<Text>()) t->fontSize = fontSize > 0.0f ? fontSize : size.y * 0.4f;
    return b;
}

Text& ValueRow(engine::SceneObject& parent, const std::string& name, const std::string& label, glm::vec2 centre,
               float width, const std::string& value) {
    Image& row = makeImage(parent, name, kRow, centre, {width, 76.0f});
    Text& l = makeText(row.object(), "Label", label, {28.0f, 0.0f}, {width / 2, 76.0f}, 38.0f, {0.0f, 0.5f});
    // With the pivot on its left edge, the label starts 28 units in, whatever its width.
    l.object().getComponent<Widget>()->pivot = {0.0f, 0.5f};
    l.alignment = TextAlign::Left;
    l.color = kSoftText;
    Text& v = makeText(row.object(), "Value", value, {-28.0f, 0.0f}, {width / 2, 76.0f}, 42.0f, {1.0f, 0.5f});
    v.object().getComponent<Widget>()->pivot = {1.0f, 0.5f};
    v.alignment = TextAlign::Right;
    return v;
}

Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 centre,
            glm::vec2 size, float fontSize, glm::vec4 colour) {
    Text& t = makeText(parent, name, text, centre, size, fontSize);
    t.color = colour;
    return t;
}

}  // namespace game::levelstyle
