#include "engine/render/UiPainter.h"

#include "engine/ui/FocusNavigator.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {
namespace {

ImU32 toImColor(glm::vec4 c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// Far larger than any picture of the menus (a few kilobytes); a bigger file is not one of them.
constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;

const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

UiPainter::UiPainter(PictureResolver resolver) : resolver_(std::move(resolver)) {}

UiPainter::~UiPainter() {
    for (auto& [name, p] : pictures_)
        if (p.id) glDeleteTextures(1, &p.id);
}

void UiPainter::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* file : kFontFiles) {
        if (!std::filesystem::exists(file)) continue;
        // Less horizontal oversampling than the default: text this size needs little, and the
        // font atlas is rasterised on every start.
        ImFontConfig smallConfig, largeConfig;
        smallConfig.OversampleH = 2;
        largeConfig.OversampleH = 1;
        small_ = io.Fonts->AddFontFromFileTTF(file, 28.0f, &smallConfig);
        large_ = io.Fonts->AddFontFromFileTTF(file, 72.0f, &largeConfig);
        if (small_ && large_) return;
    }
    log::warn("Render", "no DejaVu font found; texts use the built-in font");
    small_ = large_ = io.Fonts->AddFontDefault();
}

unsigned UiPainter::texture(const std::string& picture, int* width, int* height) {
    auto it = pictures_.find(picture);
    if (it == pictures_.end()) {
        Picture p;
        std::filesystem::path file = resolver_ ? resolver_(picture) : std::filesystem::path();
        int channels = 0;
        // Read through the one guarded way (a regular file of bounded size), then decoded from
        // memory: the decoder's own fopen would wait on a pipe left in the picture's place.
        files::ReadResult bytes;
        if (!file.empty()) bytes = files::readRegularFile(file, kMaxPictureBytes);
        unsigned char* pixels =
            file.empty() || !bytes.ok() || bytes.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
                ? nullptr
                : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.bytes.data()),
                                        static_cast<int>(bytes.bytes.size()), &p.width, &p.height, &channels, 4);
        if (pixels) {
            glGenTextures(1, &p.id);
            glBindTexture(GL_TEXTURE_2D, p.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            stbi_image_free(pixels);
        } else if (!file.empty() && !bytes.ok()) {
            log::error("Render", "picture \"" + picture + "\": " + file.string() + " " + bytes.problem +
                                     "; drawn as a plain placeholder");
        } else if (!file.empty()) {
            // The resolver has already said when there is no file; this is a file that is no picture.
            log::error("Render", "picture \"" + picture + "\": " + file.string() + " cannot be decoded (" +
                                     stbi_failure_reason() + "); drawn as a plain placeholder");
        }
        it = pictures_.emplace(picture, p).first;
    }
    *width = it->second.width;
    *height = it->second.height;
    return it->second.id;
}

void UiPainter::paint(World& world) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ui::forEachNode(world, [&](const ui::UiNode& node) {
        if (node.alpha <= 0.001f) return;
        // Inside a mask (a scroll view's viewport) only the part within it is drawn, as only
        // that part takes taps.
        struct Clip {
            ImDrawList* dl;
            bool on;
            ~Clip() {
                if (on) dl->PopClipRect();
            }
        } clip{dl, node.clipped};
        if (node.clipped)
            dl->PushClipRect(ImVec2(node.clipRect.min.x, node.clipRect.min.y),
                             ImVec2(node.clipRect.max().x, node.clipRect.max().y), true);
        if (auto* image = node.object->getComponent<ui::Image>(); image && image->enabled()) {
            // An image with nothing to fill hides the text over it too.
            if (image->fillAmount() <= 0.0f) return;
            paintImage(*dl, node, *image);
        }
        if (auto* text = node.object->getComponent<ui::Text>(); text && text->enabled() && !text->text.empty())
            paintText(*dl, node, *text, ui::Canvas::scaleFactorFor(world.input().layoutSize()));
    });
    paintFocusRing(world);
}

void UiPainter::paintImage(ImDrawList& dl, const ui::UiNode& node, const ui::Image& image) {
    const ui::Rect& r = node.screenRect;
    const ImVec2 a(r.min.x, r.min.y), b(r.max().x, r.max().y);
    const float fill = image.fillAmount();
    const ImU32 col = toImColor(image.color, node.alpha);
    int w = 0, h = 0;
    const unsigned tex = image.picture.empty() ? 0 : texture(image.picture, &w, &h);
    if (!image.picture.empty() && !tex) {
        // A picture that cannot be loaded is drawn as a neutral grey tile, so the layout
        // stays whole and nothing reads as a picture that is not there.
        const float inset = std::min(b.x - a.x, b.y - a.y) * 0.12f;
        dl.AddRectFilled(a, b, toImColor(glm::vec4(0.55f, 0.56f, 0.58f, 1.0f), node.alpha));
        dl.AddRectFilled(ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset),
                         toImColor(glm::vec4(0.68f, 0.69f, 0.71f, 1.0f), node.alpha));
    } else if (image.fillMethod == ui::FillMethod::Radial && fill < 1.0f) {
        paintRadialFill(dl, a, b, fill, tex, col);
    } else {
        ImVec2 fa = a, fb = b, uva(0, 0), uvb(1, 1);
        if (image.fillMethod == ui::FillMethod::Horizontal) {
            fb.x = a.x + (b.x - a.x) * fill;
            uvb.x = fill;
        } else if (image.fillMethod == ui::FillMethod::Vertical) {
            fa.y = b.y - (b.y - a.y) * fill;
            uva.y = 1.0f - fill;
        }
        if (tex)
            dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), fa, fb, uva, uvb, col);
        else
            dl.AddRectFilled(fa, fb, col, 0.0f);
    }
}

// A clock-wise fan from twelve o'clock covering `fill` of the turn, cut to the box a-b.
void UiPainter::paintRadialFill(ImDrawList& dl, ImVec2 a, ImVec2 b, float fill, unsigned tex, ImU32 col) {
    constexpr float pi = std::numbers::pi_v<float>;
    ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
    float radius = std::max(b.x - a.x, b.y - a.y);
    std::vector<ImVec2> fan{c};
    int steps = std::max(2, static_cast<int>(48 * fill));
    for (int i = 0; i <= steps; ++i) {
        float ang = -pi / 2 + 2 * pi * fill * static_cast<float>(i) / static_cast<float>(steps);
        ImVec2 p(c.x + std::cos(ang) * radius, c.y + std::sin(ang) * radius);
        fan.push_back(ImVec2(std::clamp(p.x, a.x, b.x), std::clamp(p.y, a.y, b.y)));
    }
    dl.PushClipRect(a, b, true);
    if (tex) {
        dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)));
        for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
            auto uv = [&](ImVec2 p) { return ImVec2((p.x - a.x) / (b.x - a.x), (p.y - a.y) / (b.y - a.y)); };
            dl.PrimReserve(3, 3);
            dl.PrimVtx(fan[0], uv(fan[0]), col);
            dl.PrimVtx(fan[i], uv(fan[i]), col);
            dl.PrimVtx(fan[i + 1], uv(fan[i + 1]), col);
        }
        dl.PopTextureID();
    } else {
        dl.AddConvexPolyFilled(fan.data(), static_cast<int>(fan.size()), col);
    }
    dl.PopClipRect();
}

void UiPainter::paintText(ImDrawList& dl, const ui::UiNode& node, const ui::Text& text, float scale) {
    const ui::Rect& r = node.screenRect;
    const ImVec2 a(r.min.x, r.min.y), b(r.max().x, r.max().y);
    float px = text.fontSize * scale;
    ImFont* font = px > 40.0f ? large_ : small_;
    if (!font) font = ImGui::GetFont();
    ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, r.size.x > 0 ? r.size.x : 0.0f, text.text.c_str());
    float x = a.x, y = a.y;
    using A = ui::TextAlign;
    switch (text.alignment) {
        case A::Top: case A::Center: case A::Bottom: x = (a.x + b.x - size.x) / 2; break;
        case A::TopRight: case A::Right: case A::BottomRight: x = b.x - size.x; break;
        default: break;
    }
    switch (text.alignment) {
        case A::Left: case A::Center: case A::Right: y = (a.y + b.y - size.y) / 2; break;
        case A::BottomLeft: case A::Bottom: case A::BottomRight: y = b.y - size.y; break;
        default: break;
    }
    dl.AddText(font, px, ImVec2(x, y), toImColor(text.color, node.alpha), text.text.c_str(), nullptr,
               r.size.x > 0 ? r.size.x : 0.0f);
}

// The gamepad's focus: a bright ring around the focused button, over the widgets.
void UiPainter::paintFocusRing(World& world) {
    if (auto* nav = world.service<ui::FocusNavigator>()) {
        if (auto r = nav->focusRect()) {
            const float pad = 6.0f;
            ImVec2 a(r->min.x - pad, r->min.y - pad), b(r->max().x + pad, r->max().y + pad);
            ImDrawList* top = ImGui::GetForegroundDrawList();
            top->AddRect(a, b, IM_COL32(20, 20, 30, 200), 12.0f, 0, 9.0f);
            top->AddRect(a, b, IM_COL32(255, 214, 64, 255), 12.0f, 0, 5.0f);
        }
    }
}

}  // namespace engine
