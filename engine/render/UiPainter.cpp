/*
 * Draws the world's widget trees through ImGui draw lists. Each paint() gathers the nodes afresh
 * and draws them in that order, each one's image first, then its sketch, then its text, and the
 * focus ring goes over them all. Pictures are decoded and uploaded on first use and stay in a map
 * by name until the painter goes, so both painting and destruction need the GL context current.
 * Text is placed from the same layout that measured it.
 */
#include "engine/render/UiPainter.h"

#include "engine/ui/FocusNavigator.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/TextFit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// The node's alpha multiplies the colour's own, so a fade reaches all that is drawn for it: 0.8 in
// a node at 0.5 gives 0.4, stored as 102 of 255.
ImU32 toImColor(glm::vec4 c, float alpha) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha)); }

// Far larger than any picture of the menus (a few kilobytes); a bigger file is not one of them.
constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;

}  // namespace

UiPainter::UiPainter(PictureResolver resolver) : resolver_(std::move(resolver)) {
    // A serial is not used twice, as an address may be, so a handle an image remembers from a
    // destroyed painter cannot pass for one of a later painter.
    static std::uint64_t painters = 0;
    serial_ = ++painters;
}

UiPainter::~UiPainter() {
    for (auto& [name, p] : pictures_)
        if (p.id) glDeleteTextures(1, &p.id);
}

// Needs a current ImGui context, and has to come before its font atlas is built.
void UiPainter::loadFonts() {
    const UiFonts fonts = loadUiFonts(*ImGui::GetIO().Fonts);
    small_ = fonts.small;
    large_ = fonts.large;
}

const UiPainter::Picture& UiPainter::pictureOf(const ui::Image& image) {
    ui::Image::DrawnPicture& drawn = image.drawn;
    // The image remembers its map entry, which saves a look-up by name every frame. A new picture
    // name or another painter makes the remembered handle stale, so either one sends it back to
    // load().
    if (drawn.painter != serial_ || drawn.name != image.picture) {
        drawn.handle = &load(image.picture);  // map entries stay put as others are added
        drawn.name = image.picture;
        drawn.painter = serial_;
    }
    return *static_cast<const Picture*>(drawn.handle);
}

const UiPainter::Picture& UiPainter::load(const std::string& picture) {
    auto it = pictures_.find(picture);
    if (it == pictures_.end()) {
        Picture p;
        std::filesystem::path file = resolver_ ? resolver_(picture) : std::filesystem::path();
        int channels = 0;
        // Read through the one guarded way (a regular file of bounded size), then decoded from
        // memory: the decoder's own fopen would wait on a pipe left in the picture's place.
        files::ReadResult bytes;
        if (!file.empty()) bytes = files::readRegularFile(file, kMaxPictureBytes);
        // The last argument asks for four channels whatever the file holds, which both the RGBA
        // upload and the alpha scan below rely on. The decoder takes its length as an int, hence
        // the size check before the cast.
        unsigned char* pixels =
            file.empty() || !bytes.ok() ||
                    bytes.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
                ? nullptr
                : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.bytes.data()),
                                        static_cast<int>(bytes.bytes.size()), &p.width, &p.height, &channels, 4);
        if (pixels) {
            glGenTextures(1, &p.id);
            glBindTexture(GL_TEXTURE_2D, p.id);
            // There are no mipmaps, and GL's default minifying filter wants them: without this
            // line the texture would be incomplete and could not be sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Clamping keeps linear filtering at a border from mixing in texels of the opposite
            // side.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            // A picture with no see-through texel covers what is under it wherever it is drawn
            // in full colour, so the renderer need not blend it.
            const std::size_t texels = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
            bool opaque = true;
            for (std::size_t i = 0; i < texels && opaque; ++i) opaque = pixels[i * 4 + 3] == 255;
            // Each id goes in at its sorted place, so the list stays in ascending order.
            if (opaque)
                opaquePictures_.insert(std::upper_bound(opaquePictures_.begin(), opaquePictures_.end(), p.id), p.id);
            stbi_image_free(pixels);
        } else if (!file.empty() && !bytes.ok()) {
            log::error("Render", "picture \"" + picture + "\": " + file.string() + " " + bytes.problem +
                                     "; drawn as a plain placeholder");
        } else if (!file.empty()) {
            // The resolver has already said when there is no file; this is a file that is no picture.
            log::error("Render", "picture \"" + picture + "\": " + file.string() + " cannot be decoded (" +
                                     stbi_failure_reason() + "); drawn as a plain placeholder");
        }
        // A failure is stored too, with id 0, so a bad file is read and logged once and not on
        // every frame.
        it = pictures_.emplace(picture, p).first;
    }
    return it->second;
}

// Points are shares of the rectangle, while line widths and dot radii are shares of its width
// alone. In a box of 200 by 100, the point (0.5, 0.5) lands 100 right and 50 down, and a width of
// 0.02 is 4 pixels; anything thinner than a pixel is drawn as one. Lines lie lowest, then dots,
// then shapes.
void UiPainter::paintSketch(const ui::Sketch& sketch, const ImVec2& a, const ImVec2& b, float alpha) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float w = b.x - a.x, h = b.y - a.y;
    if (w <= 0.0f || h <= 0.0f) return;
    auto place = [&](const std::vector<glm::vec2>& points) {
        // One buffer serves every line and shape, so its points hold only until the next call of
        // place().
        points_.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            points_[i] = ImVec2(a.x + points[i].x * w, a.y + points[i].y * h);
        return static_cast<int>(points_.size());
    };
    // The clip is intersected with the one in force, so a sketch inside a mask stays within it.
    dl->PushClipRect(a, b, true);
    for (const ui::Sketch::Line& line : sketch.lines) {
        if (line.points.size() < 2) continue;
        const int n = place(line.points);
        const float width = std::max(1.0f, line.width * w);
        dl->AddPolyline(points_.data(), n, toImColor(line.color, alpha), ImDrawFlags_None, width);
        // Round joints and ends, so a bend of the road reads as one piece.
        for (const ImVec2& p : points_) dl->AddCircleFilled(p, width * 0.5f, toImColor(line.color, alpha), 12);
    }
    for (const ui::Sketch::Dot& dot : sketch.dots)
        dl->AddCircleFilled(ImVec2(a.x + dot.at.x * w, a.y + dot.at.y * h), std::max(1.0f, dot.radius * w),
                            toImColor(dot.color, alpha), 20);
    for (const ui::Sketch::Shape& shape : sketch.shapes) {
        if (shape.points.size() < 3) continue;
        const int n = place(shape.points);
        // ImGui fills this as a fan from one point, so the outline has to be convex.
        dl->AddConvexPolyFilled(points_.data(), n, toImColor(shape.color, alpha));
    }
    dl->PopClipRect();
}

void UiPainter::paint(World& world) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    constexpr float pi = std::numbers::pi_v<float>;
    ui::collectNodes(world, nodes_);
    for (const ui::UiNode& node : nodes_) {
        if (node.alpha <= 0.001f) continue;
        // Inside a mask (a scroll view's viewport) only the part within it is drawn, as only
        // that part takes taps.
        struct Clip {
            ImDrawList* dl;
            bool on;
            // Popping in the destructor keeps the clip stack balanced on every way out of the loop
            // body, the continue for an empty fill included.
            ~Clip() {
                if (on) dl->PopClipRect();
            }
        } clip{dl, node.clipped};
        if (node.clipped)
            dl->PushClipRect(ImVec2(node.clipRect.min.x, node.clipRect.min.y),
                             ImVec2(node.clipRect.max().x, node.clipRect.max().y), true);
        const ui::Rect& r = node.screenRect;
        ImVec2 a(r.min.x, r.min.y), b(r.max().x, r.max().y);
        if (const ui::Image* image = node.image; image && image->enabled()) {
            float fill = image->fillAmount();
            if (fill <= 0.0f) continue;
            ImU32 col = toImColor(image->color, node.alpha);
            // Zero means either no picture named or one that failed to load; the name tells them
            // apart below, and only the failed one gets the grey tile.
            unsigned tex = image->picture.empty() ? 0 : pictureOf(*image).id;
            if (!image->picture.empty() && !tex) {
                // A picture that cannot be loaded is drawn as a neutral grey tile, so the layout
                // stays whole and nothing reads as a picture that is not there.
                const float inset = std::min(b.x - a.x, b.y - a.y) * 0.12f;
                dl->AddRectFilled(a, b, toImColor(glm::vec4(0.55f, 0.56f, 0.58f, 1.0f), node.alpha));
                dl->AddRectFilled(ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset),
                                  toImColor(glm::vec4(0.68f, 0.69f, 0.71f, 1.0f), node.alpha));
            } else if (image->fillMethod == ui::FillMethod::Radial && fill < 1.0f) {
                ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
                // With the longer side as radius, every rim point falls on or outside the box, and
                // clamping brings it onto the border. In a square of 100, the point at 45 degrees
                // is about 71 off on both axes and is clamped to 50, the corner.
                float radius = std::max(b.x - a.x, b.y - a.y);
                // The centre, then up to 49 points round the rim.
                std::array<ImVec2, 50> fan;
                std::size_t points = 0;
                fan[points++] = c;
                // A step spans about 7.5 degrees: a fill of 0.5 gives 24 steps and 25 rim points.
                // Fill is below 1 here, so steps stay within 48, and the 49 rim points with the
                // centre just fit the array.
                int steps = std::max(2, static_cast<int>(48 * fill));
                for (int i = 0; i <= steps; ++i) {
                    // The sweep starts at the top and runs clockwise, as y grows downwards: a fill
                    // of 0.25 ends at angle 0, the middle of the right side.
                    float ang = -pi / 2 + 2 * pi * fill * static_cast<float>(i) / static_cast<float>(steps);
                    ImVec2 p(c.x + std::cos(ang) * radius, c.y + std::sin(ang) * radius);
                    fan[points++] = ImVec2(std::clamp(p.x, a.x, b.x), std::clamp(p.y, a.y, b.y));
                }
                dl->PushClipRect(a, b, true);
                if (tex) {
                    dl->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)));
                    // The fan is written out by hand because ImGui's polygon fill has no texture
                    // coordinates of its own to give. Each triangle joins the centre to two
                    // neighbouring rim points.
                    for (std::size_t i = 1; i + 1 < points; ++i) {
                        auto uv = [&](ImVec2 p) {
                            return ImVec2((p.x - a.x) / (b.x - a.x), (p.y - a.y) / (b.y - a.y));
                        };
                        // The reserved counts must match what follows: each PrimVtx writes one
                        // vertex and one index.
                        dl->PrimReserve(3, 3);
                        dl->PrimVtx(fan[0], uv(fan[0]), col);
                        dl->PrimVtx(fan[i], uv(fan[i]), col);
                        dl->PrimVtx(fan[i + 1], uv(fan[i + 1]), col);
                    }
                    dl->PopTextureID();
                } else {
                    dl->AddConvexPolyFilled(fan.data(), static_cast<int>(points), col);
                }
                dl->PopClipRect();
            } else {
                // The rectangle and its texture coordinates are cut by the same share, so a partly
                // filled picture is cropped and not squeezed. Vertical fills rise from the bottom:
                // for y from 0 to 100, a fill of 0.25 starts at 75 with the texture at 0.75.
                ImVec2 fa = a, fb = b, uva(0, 0), uvb(1, 1);
                if (image->fillMethod == ui::FillMethod::Horizontal) {
                    fb.x = a.x + (b.x - a.x) * fill;
                    uvb.x = fill;
                } else if (image->fillMethod == ui::FillMethod::Vertical) {
                    fa.y = b.y - (b.y - a.y) * fill;
                    uva.y = 1.0f - fill;
                }
                if (tex)
                    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), fa, fb, uva, uvb,
                                 col);
                else
                    dl->AddRectFilled(fa, fb, col, 0.0f);
            }
        }
        if (const ui::Sketch* sketch = node.sketch; sketch && sketch->enabled()) paintSketch(*sketch, a, b, node.alpha);
        if (const ui::Text* text = node.text; text && text->enabled() && !text->text.empty()) {
            // Until loadFonts() has run, ImGui's current font stands in for both faces.
            const UiFonts fonts{small_ ? small_ : ImGui::GetFont(), large_ ? large_ : ImGui::GetFont()};
            const TextLayout layout = layoutNodeText(world, fonts, node);
            // The face follows the laid-out size, not the authored one, since shrinking can take a
            // heading from the large face to the small one.
            ImFont* font = fonts.forSize(layout.px);
            const ImVec2 size(layout.width, layout.height);
            float x = a.x, y = a.y;
            using A = ui::TextAlign;
            // The two switches settle x and y apart; alignments not listed keep the left or the
            // top edge. A text 80 wide centred between 100 and 300 starts at 160.
            switch (text->alignment) {
                case A::Top:
                case A::Center:
                case A::Bottom: x = (a.x + b.x - size.x) / 2; break;
                case A::TopRight:
                case A::Right:
                case A::BottomRight: x = b.x - size.x; break;
                default: break;
            }
            switch (text->alignment) {
                case A::Left:
                case A::Center:
                case A::Right: y = (a.y + b.y - size.y) / 2; break;
                case A::BottomLeft:
                case A::Bottom:
                case A::BottomRight: y = b.y - size.y; break;
                default: break;
            }
            // The wrap width is the one measured with, so lines break where the layout counted
            // them; 0 means no wrapping.
            dl->AddText(font, layout.px, ImVec2(x, y), toImColor(text->color, node.alpha), layout.drawn->c_str(),
                        nullptr, layout.wrapWidth);
        }
    }
    // The gamepad's focus: a bright ring around the focused button, over the widgets.
    if (auto* nav = world.service<ui::FocusNavigator>()) {
        if (auto r = nav->focusRect()) {
            const float pad = 6.0f;
            ImVec2 a(r->min.x - pad, r->min.y - pad), b(r->max().x + pad, r->max().y + pad);
            ImDrawList* top = ImGui::GetForegroundDrawList();
            // The dark ring is drawn first and wider, 9 against 5, which leaves about 2 pixels of
            // it on each side of the yellow one, so the ring shows on light backgrounds too.
            top->AddRect(a, b, IM_COL32(20, 20, 30, 200), 12.0f, 0, 9.0f);
            top->AddRect(a, b, IM_COL32(255, 214, 64, 255), 12.0f, 0, 5.0f);
        }
    }
}

}  // namespace engine
