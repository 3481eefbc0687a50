#include "engine/render/TextFit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Translator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

namespace engine {
namespace {

const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Basic Latin and Latin-1 (é ñ ü ß ç ã õ), Latin Extended-A (œ), dashes, quotes and the
// ellipsis, the euro sign. Kept for the atlas's life, as ImGui asks.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// Each step down is this much smaller than the last.
constexpr float kShrinkStep = 0.94f;

// The widest word, so a wrap never has to break one.
float widestWord(ImFont& font, float px, const std::string& text) {
    float widest = 0.0f;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start)
            widest = std::max(widest, font.CalcTextSizeA(px, FLT_MAX, 0.0f, text.data() + start, text.data() + end).x);
        start = end + 1;
    }
    return widest;
}

std::string pathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

UiFonts loadUiFonts(ImFontAtlas& atlas) {
    UiFonts fonts;
    for (const char* file : kFontFiles) {
        if (!std::filesystem::exists(file)) continue;
        // Less horizontal oversampling than the default: text this size needs little, and the
        // font atlas is rasterised on every start.
        ImFontConfig smallConfig, largeConfig;
        smallConfig.OversampleH = 2;
        largeConfig.OversampleH = 1;
        fonts.small = atlas.AddFontFromFileTTF(file, 28.0f, &smallConfig, kGlyphRanges);
        fonts.large = atlas.AddFontFromFileTTF(file, 72.0f, &largeConfig, kGlyphRanges);
        if (fonts.small && fonts.large) return fonts;
    }
    log::warn("Render", "no DejaVu font found; texts use the built-in font");
    fonts.small = fonts.large = atlas.AddFontDefault();
    return fonts;
}

MeasuringFonts::MeasuringFonts() : previous_(ImGui::GetCurrentContext()) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    fonts_ = loadUiFonts(*ImGui::GetIO().Fonts);
    ImGui::GetIO().Fonts->Build();
    ImGui::SetCurrentContext(previous_ ? previous_ : context_);
}

MeasuringFonts::~MeasuringFonts() {
    ImGui::DestroyContext(context_);
    if (previous_) ImGui::SetCurrentContext(previous_);
}

bool MeasuringFonts::covers(const std::string& text) const {
    for (std::size_t at = 0; at < text.size();) {
        // One UTF-8 sequence: its lead byte says how long it is.
        unsigned int c = static_cast<unsigned char>(text[at]);
        const std::size_t used = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (used == 0 || at + used > text.size()) return false;
        if (used > 1) c &= 0x3Fu >> (used - 1);
        for (std::size_t i = 1; i < used; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
        at += used;
        if (c < 0x20) continue;
        for (ImFont* font : {fonts_.small, fonts_.large})
            if (!font->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
    }
    return true;
}

TextLayout layoutText(const UiFonts& fonts, const std::string& text, float px, float boxWidth, float boxHeight) {
    TextLayout out;
    out.px = px;
    ImFont* font = fonts.forSize(px);
    if (!font) return out;
    const ImVec2 whole = font->CalcTextSizeA(px, FLT_MAX, 0.0f, text.c_str());
    out.width = whole.x;
    out.height = whole.y;
    if (boxWidth <= 0.0f) return out;
    // A box lower than a line (ImGui's line is as high as the font's size) still takes one line
    // at the text's own size, a caption on a thin bar; a slack of a pixel keeps rounding from
    // refusing an exact fit.
    const float room = std::max(boxHeight, px) + 1.0f;
    const float widthRoom = boxWidth + 1.0f;
    // Most texts fit as they are: one measure, every frame.
    if (whole.x <= widthRoom && whole.y <= room) return out;
    for (float p = px; p >= px * kSmallestTextShare - 0.01f; p *= kShrinkStep) {
        ImFont* f = fonts.forSize(p);
        const ImVec2 line = f->CalcTextSizeA(p, FLT_MAX, 0.0f, text.c_str());
        if (line.x <= widthRoom && line.y <= room) {
            out = TextLayout{p, 0.0f, line.x, line.y, true};
            return out;
        }
        const ImVec2 wrapped = f->CalcTextSizeA(p, FLT_MAX, boxWidth, text.c_str());
        if (widestWord(*f, p, text) <= widthRoom && wrapped.y <= room) {
            out = TextLayout{p, boxWidth, wrapped.x, wrapped.y, true};
            return out;
        }
    }
    const float smallest = px * kSmallestTextShare;
    ImFont* f = fonts.forSize(smallest);
    const ImVec2 wrapped = f->CalcTextSizeA(smallest, FLT_MAX, boxWidth, text.c_str());
    return TextLayout{smallest, boxWidth, wrapped.x, wrapped.y, false};
}

TextLayout layoutNodeText(World& world, const UiFonts& fonts, const ui::UiNode& node) {
    const ui::Text& text = *node.text;
    // The text grows with the interface scale's zoom of its widget and the widgets above it.
    const float px = text.fontSize * ui::Canvas::scaleFactorFor(world.input().layoutSize()) * node.textScale;
    const std::string& drawn = translate(world, text.text);
    TextLayout layout = layoutText(fonts, drawn, px, node.screenRect.size.x, node.screenRect.size.y);
    layout.drawn = &drawn;
    return layout;
}

std::vector<std::string> cutTexts(World& world, const UiFonts& fonts) {
    std::vector<std::string> cut;
    ui::forEachNode(world, [&](const ui::UiNode& node) {
        const ui::Text* text = node.text;
        if (!text || !text->enabled() || text->text.empty() || node.alpha <= 0.001f) return;
        if (const TextLayout layout = layoutNodeText(world, fonts, node); !layout.fits)
            cut.push_back(pathOf(*node.object) + ": \"" + *layout.drawn + "\"");
    });
    return cut;
}

}  // namespace engine
