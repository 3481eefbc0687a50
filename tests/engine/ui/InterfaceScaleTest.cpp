// The interface scale: pieces grow about their pivots by the scale, or as far as keeps them on the
// canvas, and frames that span the canvas pass the growth on to what is inside them.

#include "engine/ui/InterfaceScale.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

bool Inside(const Rect& r, glm::vec2 screen) {
    const float e = 0.5f;
    return r.min.x >= -e && r.min.y >= -e && r.max().x <= screen.x + e && r.max().y <= screen.y + e;
}

}  // namespace

TEST(InterfaceScale, FitGrowsUpToTheWantedScaleAndStopsAtTheArea) {
    // A 100-wide piece centred at 500 in a 1000-wide area grows freely; one near the edge stops.
    EXPECT_FLOAT_EQ(InterfaceScale::fit({450, 450}, {550, 550}, {500, 500}, {0, 0}, {1000, 1000}, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(InterfaceScale::fit({850, 450}, {950, 550}, {900, 500}, {0, 0}, {1000, 1000}, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(InterfaceScale::fit({900, 450}, {980, 550}, {940, 500}, {0, 0}, {1000, 1000}, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(InterfaceScale::fit({920, 450}, {990, 550}, {955, 500}, {0, 0}, {1000, 1000}, 1.5f), 45.0f / 35.0f);
    EXPECT_FLOAT_EQ(InterfaceScale::fit({920, 450}, {1000, 550}, {960, 500}, {0, 0}, {1000, 1000}, 1.5f), 1.0f);
    // A corner piece grows from its corner.
    EXPECT_FLOAT_EQ(InterfaceScale::fit({0, 0}, {400, 100}, {0, 0}, {0, 0}, {1000, 1000}, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(InterfaceScale::fit({0, 0}, {800, 100}, {0, 0}, {0, 0}, {1000, 1000}, 1.5f), 1.25f);
}

TEST(InterfaceScale, PiecesGrowAndStayOnTheScreenAtEveryShape) {
    for (glm::vec2 screen : {glm::vec2{1920, 1080}, glm::vec2{1440, 1080}, glm::vec2{1024, 768}}) {
        World w;
        w.input().setScreenSize(screen);
        SceneObject& canvas = makeCanvas(w, "Canvas");
        Widget& frame = makePanel(canvas, "Screen");  // spans the canvas: a frame, not a piece
        Button& middle = makeButton(frame.object(), "Middle", "OK", {0, 0}, {400, 100});
        Button& corner = makeButton(frame.object(), "Corner", "BACK", {20, 20}, {300, 100}, {0, 0});
        corner.object().getComponent<Widget>()->pivot = {0, 0};
        Widget& other = makePanel(canvas, "OtherScreen");  // a frame of its own grows on its own
        Button& wide = makeButton(other.object(), "Wide", "A CARD", {0, 0}, {1700, 900});
        const Rect before = screenRectOf(middle.object());
        const Rect cornerBefore = screenRectOf(corner.object());
        InterfaceScale& scale = InterfaceScale::install(w);
        scale.setScale(1.5f);
        w.step(1.0f / 60.0f);
        const Rect after = screenRectOf(middle.object());
        EXPECT_NEAR(after.size.x, before.size.x * 1.5f, 0.5f) << screen.x;
        EXPECT_NEAR(after.centre().x, before.centre().x, 0.5f) << "it grew about its middle";
        EXPECT_FLOAT_EQ(frame.zoom, 1.0f);
        EXPECT_NEAR(screenRectOf(corner.object()).min.x, cornerBefore.min.x, 0.5f) << "it grew from its corner";
        EXPECT_NEAR(screenRectOf(corner.object()).size.x, cornerBefore.size.x * 1.5f, 0.5f);
        for (Button* b : {&middle, &corner, &wide})
            EXPECT_TRUE(Inside(screenRectOf(b->object()), screen)) << b->object().name() << " at " << screen.x;
        EXPECT_GT(wide.object().getComponent<Widget>()->zoom, 1.0f - 1e-6f);
        scale.setScale(1.0f);
        w.step(1.0f / 60.0f);
        EXPECT_NEAR(screenRectOf(middle.object()).size.x, before.size.x, 0.5f) << "back at 100 %";
    }
}

// Pieces of one frame grow together and never into a neighbour they stood apart from.
TEST(InterfaceScale, NeighboursGrowTogetherAndStayApart) {
    World w;
    w.input().setScreenSize({1920, 1080});
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Widget& frame = makePanel(canvas, "Screen");
    Button& play = makeButton(frame.object(), "Play", "PLAY", {0, -20}, {560, 150});
    Button& exit = makeButton(frame.object(), "Exit", "EXIT", {0, 140}, {360, 96});
    Button& far = makeButton(frame.object(), "Far", "FAR", {700, -400}, {100, 60});
    InterfaceScale::install(w).setScale(1.5f);
    w.step(1.0f / 60.0f);
    const Rect a = screenRectOf(play.object()), b = screenRectOf(exit.object());
    EXPECT_LE(a.max().y, b.min.y + 0.5f) << "the two buttons ran into each other";
    const float zoom = play.object().getComponent<Widget>()->zoom;
    EXPECT_GT(zoom, 1.2f);
    EXPECT_LT(zoom, 1.5f);
    EXPECT_FLOAT_EQ(exit.object().getComponent<Widget>()->zoom, zoom);
    EXPECT_FLOAT_EQ(far.object().getComponent<Widget>()->zoom, zoom) << "one frame, one zoom";
}
