#pragma once
// A line or block of text in its widget's rectangle. Texts do not catch pointers unless asked, so a
// label never steals the tap from the button it sits on.

#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string text) : text(std::move(text)) { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;  // canvas units
    TextAlign alignment = TextAlign::Center;
};

}  // namespace engine::ui
