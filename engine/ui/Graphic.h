#pragma once
// Something drawn in a widget's rectangle: a colour, and whether it catches pointers. A graphic
// that catches pointers takes a tap even when nothing on it reacts, so whatever lies beneath is
// never reached (a full-screen backdrop swallows taps this way).

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // straight RGBA, 0..1
    bool raycastTarget = true;
};

}  // namespace engine::ui
