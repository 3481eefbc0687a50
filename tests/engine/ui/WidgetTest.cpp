/*
 * Checks the arithmetic that turns anchors, pivot, size and position into rectangles, first within
 * the canvas and then in window pixels. The tests build widgets under a canvas, change their
 * fields and read rect() or screenRect() straight away. The world is not stepped in between, so
 * the results must follow from the fields as they stand. Where no window size is set, the expected
 * numbers rest on a canvas of 1920 x 1080.
 */
#include "engine/ui/Widget.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Compares with a small tolerance, as scaled float values need not come out exact. The minimum is
// the top-left corner, with y growing downwards.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

}  // namespace

TEST(Widget, AnchorsPivotAndPositionPlaceItInItsParent) {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, size, position;
        glm::vec2 min, extent;
    };
    // The extent is the anchor span plus size, so a stretched axis treats size as an addition:
    // 1920 - 40 = 1880. The pivot is then laid on the anchor point moved by position. For the
    // top-right case, x is 1920 - 10 - 300 = 1610.
    const Case cases[] = {
        // centred, fixed size
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490}, {200, 100}},
        // top-right corner, pivot on the corner, pulled in by 10
        {{1, 0}, {1, 0}, {1, 0}, {300, 80}, {-10, 10}, {1610, 10}, {300, 80}},
        // stretched along the bottom edge with a 120 high strip
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 960}, {1920, 120}},
        // fully stretched with a 20 margin taken off (negative extra size)
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20}, {1880, 1040}},
    };
    for (const Case& c : cases) {
        Widget& wd = makeWidget(canvas, "w", c.position, c.size);
        wd.setAnchors(c.anchorMin, c.anchorMax);
        wd.pivot = c.pivot;
        expectRect(wd.rect(), c.min, c.extent);
    }
}

TEST(Widget, ChildrenLayOutInTheirParentAndScaleWithIt) {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Widget& panel = makeWidget(canvas, "Panel", {0, 0}, {400, 200});
    Widget& child = makeWidget(panel.object(), "Child", {0, 0}, {100, 50}, {0, 0});
    child.pivot = {0, 0};
    // Anchor and pivot are both at the top left, so the child starts at the panel's corner: 960 -
    // 200 = 760 and 540 - 100 = 440.
    expectRect(child.rect(), {760, 440}, {100, 50});
    // Half size about the panel's centre: the child shrinks towards it.
    panel.object().transform().scale = {0.5f, 0.5f, 1.0f};
    expectRect(panel.rect(), {860, 490}, {200, 100});
    // rect() includes the scale of the parents. The child keeps to the panel's corner, now at
    // (860, 490), and its 100 x 50 is halved.
    expectRect(child.rect(), {860, 490}, {50, 25});
    // An object without a widget passes its parent's rectangle on.
    SceneObject& plain = w.createObject("Plain", &panel.object());
    Widget& grandchild = makeWidget(plain, "Grandchild", {0, 0}, {0, 0});
    grandchild.stretch();
    expectRect(grandchild.rect(), {860, 490}, {200, 100});
}

TEST(Widget, CanvasScalesToTheWindowAndWidensTheShortSide) {
    struct Case {
        glm::vec2 window;
        float scale;
        glm::vec2 canvas;
    };
    // The scale is the smaller of width / 1920 and height / 1080, and the canvas is the window
    // divided by it. For 1024 x 768 the width decides: 0.533 against 0.711, and 768 / 0.533 gives
    // a height of 1440.
    const Case cases[] = {
        {{1920, 1080}, 1.0f, {1920, 1080}},
        {{1280, 720}, 2.0f / 3.0f, {1920, 1080}},
        {{1024, 768}, 1024.0f / 1920.0f, {1920, 1440}},  // 4:3: taller canvas
        {{2400, 1080}, 1.0f, {2400, 1080}},              // 20:9: wider canvas
        {{0, 0}, 1.0f, {1920, 1080}},                    // minimised window stays finite
    };
    for (const Case& c : cases) {
        World w;
        w.input().setScreenSize(c.window);
        SceneObject& canvasObject = makeCanvas(w, "Canvas");
        Canvas& canvas = *canvasObject.getComponent<Canvas>();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas.size().x, c.canvas.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.canvas.y, 1e-2f);
    }
}

TEST(Widget, OnANonWideWindowEdgeAnchoredWidgetsStayOnTheEdges) {
    World w;
    w.input().setScreenSize({1024, 768});
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Widget& centred = makeWidget(canvas, "Centred", {0, 0}, {200, 100});
    Widget& corner = makeWidget(canvas, "Corner", {0, 0}, {200, 100}, {1, 1});
    corner.pivot = {1, 1};
    const float s = 1024.0f / 1920.0f;
    expectRect(centred.screenRect(), glm::vec2(512, 384) - glm::vec2(100, 50) * s, glm::vec2(200, 100) * s);
    // The canvas is 1440 units high here, so its bottom edge lands on 1440 x s = 768. With a fixed
    // height of 1080 the corner widget would end at 576, well above the window's edge.
    expectRect(corner.screenRect(), glm::vec2(1024, 768) - glm::vec2(200, 100) * s, glm::vec2(200, 100) * s);
}
