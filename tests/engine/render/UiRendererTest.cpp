// The widgets' drawing in as few draw calls as give the same pixels: pieces drawn the same way
// share a call when nothing drawn between them overlaps them, flat pieces skip the texture,
// large full-colour ones skip blending, pieces clipped away are not drawn, and the window shows
// exactly what the draw lists drawn command by command show.

#include "engine/render/UiRenderer.h"

#include "engine/core/World.h"
#include "engine/render/TextFit.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/imgui_internal.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = engine::UiRenderer::Kind;

// Made-up texture ids for the planning tests, which compare them but never draw with them. They
// must differ from each other and from 0, which marks a flat rectangle in the cases below.
constexpr std::uintptr_t kAtlas = 1, kOpaquePicture = 5, kSeeThroughPicture = 6;
// The one size shared by the full-screen clip, the display size, the window and the pixels read
// back; the picture comparison relies on their being equal.
constexpr float kWidth = 640.0f, kHeight = 360.0f;

// A draw list as the painter fills one, with the current ImGui context's fonts, handed over as a
// frame's draw data.
class Pieces {
public:
    // Needs a current ImGui context with at least one font, so a test calls Fonts() or opens a
    // window before making a Pieces.
    explicit Pieces(std::uintptr_t atlas = kAtlas) : list_(&shared_) {
        ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
        fonts.SetTexID(reinterpret_cast<ImTextureID>(atlas));  // the texts' texture, as the renderer names it
        // ImGui gives its untextured shapes the coordinates of this one white texel. PlanOf passes
        // the same point to makePlan, which is how a flat piece can be told from a textured one.
        shared_.TexUvWhitePixel = fonts.TexUvWhitePixel;
        shared_.Font = fonts.Fonts[0];
        shared_.FontSize = shared_.Font->FontSize;
        shared_.ClipRectFullscreen = ImVec4(0, 0, kWidth, kHeight);
        shared_.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
        shared_.SetCircleTessellationMaxError(0.30f);
        // Must come before the pushes: it empties the clip and texture stacks and starts the first
        // command.
        list_._ResetForNewFrame();
        list_.PushClipRectFullScreen();
        list_.PushTextureID(reinterpret_cast<ImTextureID>(atlas));
    }
    ImDrawList& list() { return list_; }
    void rect(float x0, float y0, float x1, float y1, ImU32 colour) {
        list_.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), colour);
    }
    void text(float x, float y, ImU32 colour, const char* text) {
        list_.AddText(shared_.Font, 28.0f, ImVec2(x, y), colour, text);
    }
    void picture(std::uintptr_t texture, float x0, float y0, float x1, float y1, ImU32 colour) {
        list_.AddImage(reinterpret_cast<ImTextureID>(texture), ImVec2(x0, y0), ImVec2(x1, y1), ImVec2(0, 0),
                       ImVec2(1, 1), colour);
    }
    // May be called again after more pieces are added, and must be, as the totals are taken anew
    // at each call. The result points into this object and is valid only as long as it lives.
    const ImDrawData& data() {
        // Changing the clip or the texture can leave a last command without triangles; it is
        // dropped so that it does not count as one.
        list_._PopUnusedDrawCmd();
        lists_[0] = &list_;
        data_.Valid = true;
        data_.CmdLists = lists_.data();
        data_.CmdListsCount = 1;
        data_.TotalVtxCount = list_.VtxBuffer.Size;
        data_.TotalIdxCount = list_.IdxBuffer.Size;
        data_.DisplayPos = ImVec2(0, 0);
        data_.DisplaySize = ImVec2(kWidth, kHeight);
        data_.FramebufferScale = ImVec2(1, 1);
        return data_;
    }

private:
    // Declared before list_, which is constructed with its address. A copied Pieces would have a
    // list still pointing at the original's shared data, so pass it by reference.
    ImDrawListSharedData shared_;
    ImDrawList list_;
    std::array<ImDrawList*, 1> lists_{};
    ImDrawData data_;
};

// Built on the first call and kept until the process ends. The planning tests call it only for the
// ImGui context and font that Pieces reads.
const engine::UiFonts& Fonts() {
    static const engine::MeasuringFonts fonts;
    return fonts.fonts();
}

// The kinds in drawing order, so that one comparison checks the number of calls, their sort and
// their sequence.
std::vector<Kind> KindsOf(const engine::UiRenderer::Plan& plan) {
    std::vector<Kind> kinds;
    for (const auto& b : plan.batches) kinds.push_back(b.kind);
    return kinds;
}

// Planning needs no window and no GL: makePlan is called without a renderer object. Only
// kOpaquePicture is listed as opaque, so kSeeThroughPicture must be treated as needing blending.
engine::UiRenderer::Plan PlanOf(Pieces& pieces) {
    engine::UiRenderer::Plan plan;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    engine::UiRenderer::makePlan(pieces.data(), white.x, white.y, kAtlas, {kOpaquePicture}, plan);
    return plan;
}

constexpr ImU32 kPanel = IM_COL32(30, 34, 44, 200), kLabel = IM_COL32(255, 255, 255, 255);

TEST(UiRenderer, PanelsApartGoInOneCallAndTheirLabelsInAnother) {
    Fonts();
    Pieces p;
    // Three panels apart from each other, each with its label on it, drawn panel, label, panel...
    for (int i = 0; i < 3; ++i) {
        // Panels 180 wide at steps of 200 cover 20 to 200, 220 to 400 and 420 to 600. The gaps of
        // 20 are what allows a later panel to be drawn ahead of an earlier label.
        const float x = 20.0f + 200.0f * static_cast<float>(i);
        p.rect(x, 20, x + 180, 80, kPanel);
        p.text(x + 10, 30, kLabel, "Horn");
    }
    const auto plan = PlanOf(p);
    // Six pieces come down to two calls. The flat call has to be first, as each label lies on its
    // own panel.
    EXPECT_EQ(KindsOf(plan), (std::vector<Kind>{Kind::Flat, Kind::Textured}));
    EXPECT_EQ(plan.batches[0].indices, 3u * 6u) << "the three panels' two triangles each";
    EXPECT_EQ(plan.indices.size(), static_cast<std::size_t>(p.data().TotalIdxCount)) << "every triangle drawn once";
}

TEST(UiRenderer, PiecesOverEachOtherKeepTheirOrder) {
    Fonts();
    Pieces p;
    p.rect(20, 20, 300, 120, kPanel);
    p.text(30, 30, kLabel, "Brake");
    // It is drawn the same way as the first panel, but joining that call would put it beneath the
    // label and leave the text showing through on top.
    p.rect(40, 40, 200, 100, kPanel);   // over the label: must come after it
    p.rect(400, 20, 600, 120, kPanel);  // apart from all: joins the last flat call
    const auto plan = PlanOf(p);
    EXPECT_EQ(KindsOf(plan), (std::vector<Kind>{Kind::Flat, Kind::Textured, Kind::Flat}));
    // Two rectangles of six indices each: the one over the label and the one apart from
    // everything.
    EXPECT_EQ(plan.batches[2].indices, 12u);
}

TEST(UiRenderer, OnlyLargeFullColourPiecesSkipBlending) {
    Fonts();
    struct Case {
        const char* what;
        std::uintptr_t texture;  // 0: a flat rectangle
        float size;
        ImU32 colour;
        Kind expected;
    };
    // Rows differ from a neighbour in one property, so a failure points at size, alpha or texture.
    // The sides of 200 and 30 give 40000 and 900 pixels; the limit for "large" lies somewhere
    // between and is not pinned down here.
    const Case cases[] = {
        {"a large full-colour panel", 0, 200, IM_COL32(200, 60, 60, 255), Kind::FlatOpaque},
        {"a large see-through panel", 0, 200, kPanel, Kind::Flat},
        {"a small full-colour panel", 0, 30, IM_COL32(200, 60, 60, 255), Kind::Flat},
        {"a large opaque picture", kOpaquePicture, 200, IM_COL32_WHITE, Kind::TexturedOpaque},
        {"a large opaque picture faded", kOpaquePicture, 200, IM_COL32(255, 255, 255, 235), Kind::Textured},
        {"a large picture with see-through texels", kSeeThroughPicture, 200, IM_COL32_WHITE, Kind::Textured},
    };
    for (const Case& c : cases) {
        // A fresh list per case, so that nothing from the previous one can share a call and there
        // is exactly one batch to look at.
        Pieces p;
        if (c.texture)
            p.picture(c.texture, 10, 10, 10 + c.size, 10 + c.size, c.colour);
        else
            p.rect(10, 10, 10 + c.size, 10 + c.size, c.colour);
        const auto plan = PlanOf(p);
        ASSERT_EQ(plan.batches.size(), 1u) << c.what;
        EXPECT_EQ(plan.batches[0].kind, c.expected) << c.what;
        // Only pictures have their texture checked; which one a flat batch carries is left open.
        if (c.texture) {
            EXPECT_EQ(plan.batches[0].texture, c.texture) << c.what;
        }
    }
}

TEST(UiRenderer, AWhollySeeThroughPieceIsNotDrawn) {
    Fonts();
    Pieces p;
    // Made vertex by vertex, as the painter makes a radial fill: the draw list's own shapes leave
    // a see-through colour out already.
    p.list().PrimReserve(6, 4);
    // Fills exactly the six indices and four vertices reserved above. PrimRect does not reserve
    // room itself, so the two calls belong together.
    p.list().PrimRect(ImVec2(0, 0), ImVec2(kWidth, kHeight), IM_COL32(0, 0, 0, 0));  // a blocker over the screen
    p.rect(20, 20, 80, 80, IM_COL32(0, 0, 0, 1));  // the faintest panel is still drawn
    const auto plan = PlanOf(p);
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].indices, 6u);
    // The right edge of what is left: 80 belongs to the faint panel, whereas the blocker's would
    // be 640.
    EXPECT_EQ(plan.batches[0].box[2], 80.0f);
}

TEST(UiRenderer, APieceClippedAwayIsNotDrawn) {
    Fonts();
    Pieces p;
    // The last argument intersects the new rectangle with the clip already in force instead of
    // replacing it.
    p.list().PushClipRect(ImVec2(0, 0), ImVec2(100, 100), true);
    p.rect(20, 20, 80, 80, kPanel);    // inside the clip
    // The draw list does not cull: this panel's triangles are in it all the same, and leaving them
    // out is up to makePlan.
    p.rect(150, 20, 250, 80, kPanel);  // wholly outside it
    p.list().PopClipRect();
    // After the pop the full-screen clip is back, so this one is dropped for lying beyond the
    // screen's width of 640.
    p.rect(700, 20, 800, 80, kPanel);  // off the screen
    const auto plan = PlanOf(p);
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].indices, 6u);
    EXPECT_EQ(plan.batches[0].clip[2], 100) << "clipped to its rectangle";
}

// A texture of four by four texels, every one opaque or every one half see-through.
unsigned MakeTexture(bool opaque) {
    // Red climbs from 0 to 240 while blue falls from 255 to 15, so all sixteen texels differ and a
    // shifted or flipped picture changes the pixels.
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < 16; ++i)
        texels.insert(texels.end(), {static_cast<std::uint8_t>(i * 16), 90, static_cast<std::uint8_t>(255 - i * 16),
                                     static_cast<std::uint8_t>(opaque ? 255 : 128)});
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded here, so without
    // this line the texture would be incomplete and not sample as intended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The caller owns the texture and must delete it while the GL context is still there.
    return id;
}

// Clears to the same background before each drawing, so that two results differ only by what
// draw() did. The colour is neither black nor white, which lets wrong blending show in either
// direction.
std::vector<std::uint8_t> Drawn(const std::function<void()>& draw) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight));
    glClearColor(0.35f, 0.55f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight) * 4);
    // Read from the back buffer before any swap, as its contents are undefined after one.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The tests' own window, without vsync, of the size the pictures are read back at.
std::unique_ptr<engine::Window> OpenWindow() {
    engine::WindowOptions o;
    o.vsync = false;
    o.width = static_cast<int>(kWidth);
    o.height = static_cast<int>(kHeight);
    return engine::Window::open(o);
}

TEST(UiRenderer, TheWindowShowsWhatTheDrawListsDrawnCommandByCommandShow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    // A window of another size than asked for would make the read-back cover the wrong area, so
    // the test stops here.
    ASSERT_EQ(window->width(), static_cast<int>(kWidth));
    // Made after the window, whose GL context it draws with, and declared after it too, so that it
    // is destroyed first.
    auto renderer = std::make_unique<engine::UiRenderer>();
    // The texts are really drawn here, so the list must name the window's true font texture and
    // not the made-up kAtlas.
    const auto atlas = reinterpret_cast<std::uintptr_t>(ImGui::GetIO().Fonts->TexID);
    const unsigned opaque = MakeTexture(true), seeThrough = MakeTexture(false);

    // A HUD's worth of pieces over each other and apart: panels, full-colour plates, labels,
    // pictures, a round gauge with its soft rim, a thick line, a clipped map.
    Pieces p(atlas);
    p.rect(10, 10, 250, 120, kPanel);
    p.text(20, 20, kLabel, "00:02:51");
    p.list().PrimReserve(6, 4);
    // Red with an alpha of 0: blending leaves the picture as it was, but drawing it without
    // blending would turn the whole window red.
    p.list().PrimRect(ImVec2(0, 0), ImVec2(kWidth, kHeight), IM_COL32(255, 0, 0, 0));  // a see-through blocker
    p.rect(30, 60, 200, 110, IM_COL32(240, 150, 30, 255));                             // over the label
    p.text(40, 70, IM_COL32(20, 20, 20, 255), "D");
    p.rect(300, 10, 620, 200, IM_COL32(160, 50, 50, 230));
    p.picture(opaque, 320, 20, 520, 180, IM_COL32_WHITE);
    p.picture(opaque, 500, 100, 600, 190, IM_COL32(255, 255, 255, 200));
    // Half and quarter pixel corners bring in texture filtering and edge coverage, which must come
    // out the same both ways.
    p.picture(seeThrough, 330.5f, 150.25f, 450.5f, 300.75f, IM_COL32_WHITE);
    // The smooth rim fades to alpha 0 at its outer vertices, so a shape given in full colour still
    // needs blending there.
    p.list().AddCircleFilled(ImVec2(120, 250), 60, IM_COL32(255, 255, 255, 255), 40);
    p.list().AddCircleFilled(ImVec2(120, 250), 30, IM_COL32(240, 150, 30, 255), 24);
    p.list().AddLine(ImVec2(20, 330), ImVec2(600, 230), IM_COL32(250, 210, 60, 255), 9.0f);
    // The panel and the thick line below reach past this rectangle, so the clip has to cut through
    // pieces and not just drop whole ones.
    p.list().PushClipRect(ImVec2(470, 220), ImVec2(630, 350), true);
    p.rect(460, 210, 640, 360, IM_COL32(40, 44, 54, 200));
    p.list().AddLine(ImVec2(470, 340), ImVec2(620, 230), IM_COL32(255, 255, 255, 255), 5.0f);
    p.text(480, 300, kLabel, "Gas");
    p.list().PopClipRect();
    const ImDrawData& data = p.data();

    const std::vector<std::uintptr_t> opaqueTextures{opaque};
    const auto planned = Drawn([&] { renderer->draw(data, opaqueTextures); });
    // Sorting by kind can split one command into several calls, so the plan may have up to seven
    // more batches than there are commands.
    ASSERT_LT(renderer->plan().batches.size(), static_cast<std::size_t>(data.CmdLists[0]->CmdBuffer.Size) + 8u);
    const auto reference = Drawn([&] { renderer->drawEachCommand(data); });
    const auto background = Drawn([] {});
    // Without this, two empty pictures would be equal and the comparison below would pass having
    // shown nothing.
    ASSERT_NE(reference, background) << "the pieces were drawn";
    std::size_t differing = 0;
    // Four bytes to a pixel. Each pixel counts once however many of its channels differ, and alpha
    // is left out of the comparison.
    for (std::size_t i = 0; i < planned.size(); i += 4)
        differing +=
            planned[i] != reference[i] || planned[i + 1] != reference[i + 1] || planned[i + 2] != reference[i + 2];
    EXPECT_EQ(differing, 0u) << "pixels differ from the draw lists drawn command by command";
    glDeleteTextures(1, &opaque);
    glDeleteTextures(1, &seeThrough);
}

TEST(UiRenderer, ThePainterTellsPicturesWithoutSeeThroughTexelsApart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ui-renderer-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A folder that already exists is no error, and both pictures are written anew in any case.
    std::filesystem::create_directories(dir);
    // Four by four texels: every one opaque, or all but one, whose alpha is 254.
    for (const bool holed : {false, true}) {
        std::vector<std::uint8_t> texels(16 * 4, 200);
        for (int i = 0; i < 16; ++i) texels[static_cast<std::size_t>(i) * 4 + 3] = 255;
        // Texel 5, the second in the second row. One step below 255 in a single texel must be
        // enough to make the picture count as see-through.
        if (holed) texels[5 * 4 + 3] = 254;
        const std::string file = (dir / (holed ? "holed.png" : "solid.png")).string();
        // The last argument is the length of a row in bytes: four texels of four bytes.
        ASSERT_NE(stbi_write_png(file.c_str(), 4, 4, 4, texels.data(), 16), 0);
    }
    // Turns a widget's picture name into its file, so "solid" is read from solid.png in the
    // temporary folder.
    engine::UiPainter painter([&](const std::string& name) { return dir / (name + ".png"); });
    engine::World world;
    world.input().setScreenSize({kWidth, kHeight});
    engine::SceneObject& canvas = engine::ui::makeCanvas(world, "HUD");
    engine::ui::makeImage(canvas, "Solid", glm::vec4(1), {-200, 0}, {100, 100}).picture = "solid";
    engine::ui::makeImage(canvas, "Holed", glm::vec4(1), {0, 0}, {100, 100}).picture = "holed";
    // The same picture a second time, to show that the painter lists a texture once and not once
    // per widget.
    engine::ui::makeImage(canvas, "SolidAgain", glm::vec4(1), {200, 0}, {100, 100}).picture = "solid";
    world.step(1.0f / 60.0f);
    // This frame is run by hand and not through the window's present(). ImGui needs a valid
    // display size and a positive time step before NewFrame().
    ImGui::GetIO().DisplaySize = ImVec2(kWidth, kHeight);
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    painter.paint(world);
    // Closes the frame without rendering it: only the list the painter gathered is of interest,
    // not the pixels.
    ImGui::EndFrame();
    ASSERT_EQ(painter.opaquePictures().size(), 1u) << "the solid picture, once; not the one with a see-through texel";
    // GL never hands out 0 as a texture's name, so this shows that the picture was really
    // uploaded.
    EXPECT_NE(painter.opaquePictures()[0], 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
