#pragma once
// How a text of the widget trees is laid out in its rectangle: the one place that decides its
// size and line breaks, used by the painter as it draws and by the checks that every text fits.
// A text that is too wide for its box wraps at word boundaries when the box is tall enough, and
// otherwise its font shrinks (down to half its size) until it fits; the longest translation of a
// label then reads whole instead of running past its button.

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;
struct ImGuiContext;

namespace engine {

class World;
namespace ui {
struct UiNode;
}

// The painter's two faces of the same font: a small one for most texts, a large one for headings.
struct UiFonts {
    ImFont* small = nullptr;
    ImFont* large = nullptr;
    ImFont* forSize(float px) const { return px > 40.0f ? large : small; }
};

// Adds the fonts, with every letter the game's languages use (Latin-1, Latin Extended-A and the
// common punctuation), to the atlas; the built-in font when no DejaVu font is installed. The
// atlas still has to be built (by the renderer's back end, or Build() for measuring only).
UiFonts loadUiFonts(ImFontAtlas& atlas);

// A context of its own with the painter's fonts built, for measuring texts without a window (the
// checks that every screen's texts fit). The context that was current before comes back after.
class MeasuringFonts {
public:
    MeasuringFonts();
    ~MeasuringFonts();
    MeasuringFonts(const MeasuringFonts&) = delete;
    MeasuringFonts& operator=(const MeasuringFonts&) = delete;
    const UiFonts& fonts() const { return fonts_; }
    // Whether both faces have a glyph of their own (not the stand-in) for every letter of text.
    bool covers(const std::string& text) const;

private:
    ImGuiContext* context_ = nullptr;
    ImGuiContext* previous_ = nullptr;
    UiFonts fonts_;
};

struct TextLayout {
    float px = 0.0f;         // the font size drawn, in pixels
    float wrapWidth = 0.0f;  // where lines break (0: one line)
    float width = 0.0f;      // the laid-out text's size, in pixels
    float height = 0.0f;
    bool fits = true;  // false when even the smallest size runs past the box
    // The text as drawn, in the world's language (layoutNodeText; it lives as long as the widget
    // or the catalogue): the painter draws exactly what was measured.
    const std::string* drawn = nullptr;
};

// The smallest share of its own size a text may shrink to.
inline constexpr float kSmallestTextShare = 0.5f;

// Lays `text` out at `px` in a box of boxWidth x boxHeight pixels (0 wide: no limit). A box
// lower than one line of the text at its own size still takes that one line.
TextLayout layoutText(const UiFonts& fonts, const std::string& text, float px, float boxWidth, float boxHeight);

// The layout of a widget text as the world's language draws it (engine::translate, the canvas's
// scale); false in `fits` when it is cut.
TextLayout layoutNodeText(World& world, const UiFonts& fonts, const ui::UiNode& node);

// Every switched-on, non-empty text of the world's trees that does not fit its rectangle, as
// "<object path>: \"<text as drawn>\"".
std::vector<std::string> cutTexts(World& world, const UiFonts& fonts);

}  // namespace engine
