/*
 * Builds UI objects by stacking the engine's components. Everything under a canvas starts in
 * makeWidget, which creates the object under its parent and places its rectangle; panels, texts
 * and images extend that, and the button, slider and scroll view are composed from those. Each
 * composite makes its child objects first and adds the controlling component last.
 */
#include "engine/ui/WidgetFactory.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

SceneObject& makeCanvas(World& world, std::string name, int sortOrder) {
    SceneObject& o = world.createObject(std::move(name));
    o.addComponent<Widget>().stretch();
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

Widget& makeWidget(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    SceneObject& o = parent.world().createObject(std::move(name), &parent);
    Widget& w = o.addComponent<Widget>();
    // Both anchors sit at one point, so `size` is the whole size. With the default anchor in a
    // 1000 x 600 parent, position {100, 0} and size {200, 100} put the centre at (600, 300) and
    // the left edge at 500.
    w.setAnchors(anchor, anchor);
    w.size = size;
    w.setPosition(position);
    return w;
}

Widget& makePanel(SceneObject& parent, std::string name) {
    Widget& w = makeWidget(parent, std::move(name), {0, 0}, {0, 0});
    w.stretch();
    return w;
}

Text& makeText(SceneObject& parent, std::string name, std::string text, glm::vec2 position, glm::vec2 size,
               float fontSize, glm::vec2 anchor) {
    Widget& w = makeWidget(parent, std::move(name), position, size, anchor);
    Text& t = w.object().addComponent<Text>(std::move(text));
    t.fontSize = fontSize;
    return t;
}

Image& makeImage(SceneObject& parent, std::string name, glm::vec4 color, glm::vec2 position, glm::vec2 size,
                 glm::vec2 anchor) {
    Widget& w = makeWidget(parent, std::move(name), position, size, anchor);
    Image& i = w.object().addComponent<Image>();
    i.color = color;
    return i;
}

Image& makeBlocker(SceneObject& parent, std::string name, glm::vec4 color) {
    // The hit test never looks at colour, so the fully transparent default still catches taps.
    // Siblings added later lie in front and are hit first.
    Widget& w = makePanel(parent, std::move(name));
    Image& i = w.object().addComponent<Image>();
    i.color = color;
    return i;
}

Button& makeButton(SceneObject& parent, std::string name, std::string label, glm::vec2 position, glm::vec2 size,
                   glm::vec2 anchor) {
    Image& background = makeImage(parent, std::move(name), {0.18f, 0.45f, 0.85f, 1.0f}, position, size, anchor);
    SceneObject& o = background.object();
    // The font size is worked out once from the height, 100 giving 45; resizing the button later
    // does not change it.
    Text& t = makeText(o, "Label", std::move(label), {0, 0}, {0, 0}, size.y * 0.45f);
    t.object().getComponent<Widget>()->stretch();
    return o.addComponent<Button>();
}

Slider& makeSlider(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size, float min, float max,
                   float value, glm::vec2 anchor) {
    Image& track = makeImage(parent, std::move(name), {0.2f, 0.2f, 0.2f, 1.0f}, position, size, anchor);
    SceneObject& o = track.object();
    Image& fill = makeImage(o, "Fill", {0.3f, 0.8f, 0.4f, 1.0f}, {0, 0}, {0, 0});
    fill.object().getComponent<Widget>()->stretch();
    // Children lie in front of the track, so a fill or handle that caught pointers would take the
    // tap from the object carrying the Slider.
    fill.raycastTarget = false;
    Image& knob = makeImage(o, "Handle", {1, 1, 1, 1}, {0, 0}, {size.y, size.y});
    knob.raycastTarget = false;
    Slider& s = o.addComponent<Slider>();
    s.fill = &fill;
    s.handle = knob.object().getComponent<Widget>();
    // The range goes in first, so the value is set with its final limits in place.
    s.setRange(min, max);
    s.setValue(value);
    return s;
}

}  // namespace engine::ui

namespace engine::ui {

ScrollSnap& makeScrollSnap(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                           glm::vec2 anchor) {
    Image& area = makeImage(parent, std::move(name), {0, 0, 0, 0}, position, size, anchor);
    SceneObject& o = area.object();
    SceneObject& viewport = makePanel(o, "Viewport").object();
    viewport.addComponent<RectMask>();
    // A mask clips its own object and all below it, so the content has to hang under the viewport.
    makePanel(viewport, "Content");
    return o.addComponent<ScrollSnap>();
}

}  // namespace engine::ui
