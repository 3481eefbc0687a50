// The window's first frame, which the start waits for, leaves out a world that the widgets hide
// entirely behind an opaque panel (the loader laid over the main menu): the frames after it draw
// the world as before, and the picture is the same either way.

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A window of its own (its first frame is the one under test), a box in front of the camera and
// a panel of the loader's colour over the whole window, with a line of text on it.
struct Scene {
    std::unique_ptr<engine::Window> window;
    engine::World world;
    engine::ui::Image* panel = nullptr;

    bool open() {
        engine::WindowOptions o;
        o.vsync = false;
        window = engine::Window::open(o);
        if (!window) return false;
        world.createObject("camera").addComponent<engine::Camera>();
        auto& box = world.createObject("box");
        box.transform().position = {0, 0, -5};
        box.addComponent<engine::MeshRenderer>(engine::meshes::box({2, 2, 2}), glm::vec4(0.9f, 0.3f, 0.2f, 1));
        engine::SceneObject& canvas = engine::ui::makeCanvas(world, "Canvas");
        panel = &engine::ui::makeImage(canvas, "Panel", {0.04f, 0.06f, 0.1f, 1.0f}, {0, 0}, {0, 0});
        panel->object().getComponent<engine::ui::Widget>()->stretch();
        engine::ui::makeText(panel->object(), "Label", "TAP TO CONTINUE", {0, 200}, {1000, 70});
        window->pumpEvents(world);  // the window's size reaches the widgets' layout
        return true;
    }
    // Draws and shows one frame, and what it showed: RGB rows.
    std::vector<unsigned char> present(const testsupport::TempDir& dir, const std::string& name) {
        const std::string file = dir.file(name);
        window->requestScreenshot(file);
        window->present(world);
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!pixels) return {};
        std::vector<unsigned char> out(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        stbi_image_free(pixels);
        return out;
    }
};

}  // namespace

TEST(FirstFrame, AWorldHiddenBehindAnOpaquePanelIsDrawnFromTheSecondFrameOnAndShowsTheSame) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    Scene s;
    ASSERT_TRUE(s.open());
    const std::vector<unsigned char> first = s.present(dir, "first.png");
    EXPECT_EQ(s.window->renderer().stats().mainInstances, 0u) << "the first frame drew the hidden world";
    const std::vector<unsigned char> second = s.present(dir, "second.png");
    EXPECT_EQ(s.window->renderer().stats().mainInstances, 1u) << "the next frame draws it behind the panel";
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the first frame does not look as the frames with the world beneath";
}

TEST(FirstFrame, AWorldThatShowsThroughThePanelIsDrawnOnTheFirstFrame) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    Scene s;
    ASSERT_TRUE(s.open());
    s.panel->color.a = 0.9f;
    const std::vector<unsigned char> first = s.present(dir, "first.png");
    EXPECT_EQ(s.window->renderer().stats().mainInstances, 1u);
    const std::vector<unsigned char> second = s.present(dir, "second.png");
    EXPECT_TRUE(first == second);
}
