// A frame that has been drawn before is drawn again without a heap allocation and without looking
// through every object of the world: the renderers, cameras and canvases it draws are the lists
// the world keeps as they switch on and off.

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "tests/support/CountedAllocations.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace {

// A small scene of every kind the renderer draws: shared and single meshes, children of a moving
// parent, a see-through one, a scrolling pattern (whose batch changes every frame) and particles.
void buildScene(engine::World& world) {
    const auto box = engine::meshes::box({1, 1, 1});
    const auto crate = engine::meshes::box({2, 1, 2});
    auto& truck = world.createObject("truck");
    truck.transform().position = {0, 0, -12};
    for (int i = 0; i < 4; ++i) {
        auto& wheel = world.createObject("wheel", &truck);
        wheel.transform().position = {static_cast<float>(i) - 1.5f, -0.5f, 0};
        wheel.addComponent<engine::MeshRenderer>(box, glm::vec4(0.1f, 0.1f, 0.1f, 1));
    }
    for (int i = 0; i < 20; ++i) {
        auto& o = world.createObject("prop");
        o.transform().position = {static_cast<float>(i % 5) * 3 - 6, 0, -20.0f - static_cast<float>(i)};
        o.addComponent<engine::MeshRenderer>(i % 2 ? box : crate, glm::vec4(0.6f, 0.5f, 0.4f, i == 3 ? 0.5f : 1.0f));
    }
    auto& belt = world.createObject("belt");
    belt.transform().position = {0, -1, -15};
    auto& r = belt.addComponent<engine::MeshRenderer>(crate, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    r.pattern = engine::SurfacePattern::Stripes;
    belt.addComponent<engine::TextureScroll>().speed = {0.0f, 0.7f};
    auto& smoke = world.createObject("smoke");
    smoke.transform().position = {0, 1, -12};
    // A burst that fades: how many particles there are changes, but never beyond the room
    // already made for them (a lasting stream reaches its own steady count the same way).
    auto& puffs = smoke.addComponent<engine::ParticleEmitter>();
    puffs.emitting = false;
    puffs.burst(30);
    auto& cam = world.createObject("camera");
    cam.addComponent<engine::Camera>();
}

// One frame's work of the world for the renderer: the truck drives and the belt scrolls.
void advance(engine::World& world, engine::SceneObject& truck) {
    truck.transform().position.z -= 0.05f;
    world.step(1.0f / 60.0f);
}

TEST(SteadyFrame, TheDrawListAllocatesNothingForAFrameLikeTheLast) {
    engine::World world;
    buildScene(world);
    engine::SceneObject& truck = *world.find("truck");
    engine::DrawList list;
    engine::DrawPass main, shadow;
    const glm::mat4 cameraWorld(1.0f);
    const engine::Frustum view(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f));
    const engine::Frustum sun(glm::ortho(-60.0f, 60.0f, -60.0f, 60.0f, -100.0f, 100.0f));
    auto frame = [&] {
        list.gather(world);
        list.buildShadow(sun, shadow);
        list.buildMain(view, cameraWorld, main);
    };
    for (int i = 0; i < 5; ++i) {
        advance(world, truck);
        frame();
    }
    ASSERT_GE(main.batches.size(), 4u);  // boxes, crates, the see-through one, the belt, the smoke
    ASSERT_GE(shadow.batches.size(), 2u);
    for (int i = 0; i < 10; ++i) {
        advance(world, truck);
        EXPECT_EQ(test::allocationsDuring(frame), 0u) << "frame " << i;
    }
}

TEST(SteadyFrame, TheCameraIsTheDeepestSwitchedOnOneAndTheFirstMadeOnTies) {
    engine::World world;
    auto& a = world.createObject("a").addComponent<engine::Camera>();
    auto& b = world.createObject("b").addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::current(world), &a);  // a tie: the one made first
    b.depth = 1;
    EXPECT_EQ(engine::Camera::current(world), &b);
    b.object().setActive(false);
    EXPECT_EQ(engine::Camera::current(world), &a);
    a.setEnabled(false);
    EXPECT_EQ(engine::Camera::current(world), nullptr);
    b.object().setActive(true);
    EXPECT_EQ(engine::Camera::current(world), &b);
    a.setEnabled(true);
    world.destroy(b.object());
    world.step(0.0f);
    EXPECT_EQ(engine::Camera::current(world), &a);
    auto& c = world.createObject("c").addComponent<engine::Camera>();
    c.depth = -1;
    EXPECT_EQ(engine::Camera::current(world), &a);
    // Finding the camera walks the cameras alone, never every object.
    for (int i = 0; i < 200; ++i) world.createObject("prop");
    EXPECT_EQ(test::allocationsDuring([&] { EXPECT_EQ(engine::Camera::current(world), &a); }), 0u);
}

// The whole drawn frame in a window (the world, then the widgets over it) at each of the game's
// quality levels.
TEST(SteadyFrame, ADrawnFrameAllocatesNothingAtAnyQuality) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    engine::WindowOptions o;
    o.vsync = false;
    o.width = 640;
    o.height = 360;
    auto window = engine::Window::open(o);
    ASSERT_TRUE(window);
    engine::World world;
    world.input().setScreenSize({640.0f, 360.0f});
    buildScene(world);
    engine::SceneObject& canvas = engine::ui::makeCanvas(world, "HUD");
    engine::ui::makeImage(canvas, "Plate", glm::vec4(0.1f, 0.1f, 0.2f, 0.8f), {0, 0}, {400, 120});
    engine::ui::makeText(canvas, "Speed", "42", {0, 0}, {400, 120}, 60.0f);
    engine::ui::makeImage(canvas, "Gauge", glm::vec4(1, 0.6f, 0, 1), {300, 0}, {120, 120}).fillMethod =
        engine::ui::FillMethod::Radial;
    canvas.findInDescendants("Gauge")->getComponent<engine::ui::Image>()->setFillAmount(0.4f);
    engine::SceneObject& truck = *world.find("truck");
    for (int level : {1, 3, 5}) {
        engine::qualitySettings(world).setLevel(level);
        for (int i = 0; i < 5; ++i) {
            advance(world, truck);
            window->present(world);
        }
        for (int i = 0; i < 5; ++i) {
            advance(world, truck);
            EXPECT_EQ(test::allocationsDuring([&] { window->present(world); }), 0u)
                << "quality level " << level << ", frame " << i;
        }
    }
}

}  // namespace
