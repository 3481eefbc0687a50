#pragma once
// Building blocks for scene builders: each makes one object with its widget and parts under a
// parent and returns the main component. Positions are canvas units from the anchor point (the
// parent's centre unless given), y down.

#include <glm/glm.hpp>

#include <string>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::ui {

class Button;
class Image;
class ScrollSnap;
class Slider;
class Text;
class Widget;

// A root object with a canvas (and its widget), drawing at `sortOrder`.
SceneObject& makeCanvas(World& world, std::string name, int sortOrder = 0);

Widget& makeWidget(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                   glm::vec2 anchor = {0.5f, 0.5f});
// A widget that fills its parent.
Widget& makePanel(SceneObject& parent, std::string name);

Text& makeText(SceneObject& parent, std::string name, std::string text, glm::vec2 position, glm::vec2 size,
               float fontSize = 36.0f, glm::vec2 anchor = {0.5f, 0.5f});
Image& makeImage(SceneObject& parent, std::string name, glm::vec4 color, glm::vec2 position, glm::vec2 size,
                 glm::vec2 anchor = {0.5f, 0.5f});
// A backdrop that fills its parent and takes every tap that reaches it.
Image& makeBlocker(SceneObject& parent, std::string name, glm::vec4 color = {0.0f, 0.0f, 0.0f, 0.0f});
// A button: its own background image and a child "Label" text.
Button& makeButton(SceneObject& parent, std::string name, std::string label, glm::vec2 position, glm::vec2 size,
                   glm::vec2 anchor = {0.5f, 0.5f});
// A left-to-right slider with a background, a "Fill" image and a "Handle".
Slider& makeSlider(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size, float min, float max,
                   float value, glm::vec2 anchor = {0.5f, 0.5f});

// A paged scroll view: a transparent backdrop that takes swipes, "Viewport" (clipping) and
// "Content", where pages go (see ScrollSnap.h).
ScrollSnap& makeScrollSnap(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size,
                           glm::vec2 anchor = {0.5f, 0.5f});

}  // namespace engine::ui
