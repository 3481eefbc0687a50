#include "engine/ui/UiTree.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

std::vector<std::string> drawOrder(World& w) {
    std::vector<std::string> names;
    forEachNode(w, [&](const UiNode& n) { names.push_back(n.object->name()); });
    return names;
}

const glm::vec2 kCentre{960, 540};

}  // namespace

TEST(UiTree, DrawsCanvasesBySortOrderThenParentsBeforeChildrenAndLaterSiblingsLast) {
    World w;
    SceneObject& high = makeCanvas(w, "High", 5);
    SceneObject& low = makeCanvas(w, "Low", 0);
    Widget& a = makePanel(low, "A");
    makePanel(a.object(), "A1");
    makePanel(low, "B");
    makePanel(high, "H");
    SceneObject& off = makePanel(low, "Off").object();
    off.setActive(false);
    EXPECT_EQ(drawOrder(w), (std::vector<std::string>{"Low", "A", "A1", "B", "High", "H"}));
}

TEST(UiTree, TheTopmostRaycastTargetWins) {
    World w;
    SceneObject& low = makeCanvas(w, "Low", 0);
    SceneObject& high = makeCanvas(w, "High", 1);
    makeImage(low, "Back", {1, 1, 1, 1}, {0, 0}, {400, 400});
    Image& front = makeImage(low, "Front", {1, 1, 1, 1}, {0, 0}, {200, 200});
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Front");
    EXPECT_EQ(hitTest(w, kCentre + glm::vec2(150, 0))->name(), "Back");
    EXPECT_EQ(hitTest(w, {10, 10}), nullptr);

    // Not a raycast target, or switched off: the pointer goes through to what lies beneath.
    front.raycastTarget = false;
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Back");
    front.raycastTarget = true;
    front.setEnabled(false);
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Back");
    front.setEnabled(true);

    // A later canvas with a higher sort order covers the first, even though created later.
    makeImage(high, "Overlay", {0, 0, 0, 0.5f}, {0, 0}, {50, 50});
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Overlay");

    // Texts do not catch pointers unless asked.
    makeText(high, "Label", "hi", {0, 0}, {1000, 1000});
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Overlay");
}

TEST(UiTree, CanvasGroupsMultiplyAlphaAndCanLetPointersThrough) {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Image& back = makeImage(canvas, "Back", {1, 1, 1, 1}, {0, 0}, {400, 400});
    Widget& panel = makePanel(canvas, "Panel");
    Image& front = makeImage(panel.object(), "Front", {1, 1, 1, 1}, {0, 0}, {200, 200});
    auto& outer = panel.object().addComponent<CanvasGroup>();
    auto& inner = front.object().addComponent<CanvasGroup>();
    outer.setAlpha(0.5f);
    inner.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(effectiveAlpha(front.object()), 0.25f);
    EXPECT_FLOAT_EQ(effectiveAlpha(back.object()), 1.0f);
    outer.setAlpha(7.0f);  // out of range is clamped
    EXPECT_FLOAT_EQ(effectiveAlpha(front.object()), 0.5f);

    EXPECT_EQ(hitTest(w, kCentre)->name(), "Front");
    outer.blocksRaycasts = false;
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Back");
    outer.blocksRaycasts = true;
    outer.setEnabled(false);  // a switched-off group has no say
    EXPECT_EQ(hitTest(w, kCentre)->name(), "Front");

    inner.interactable = false;
    EXPECT_FALSE(groupsAllowInteraction(front.object()));
    EXPECT_TRUE(groupsAllowInteraction(back.object()));
}

// Bands reserved along the screen's edges (an advert strip there): the trees lay out in what is
// left, so edge-anchored widgets move clear of the bands and are hit where they are drawn.
TEST(UiTree, ReservedBandsKeepWidgetsClearOfTheScreensEdges) {
    World w;
    w.input().setScreenSize({1920, 1080});
    SceneObject& canvas = makeCanvas(w, "Canvas", 0);
    // A strip along each edge, as the bars are built.
    auto strip = [&](const char* name, float y) -> Widget& {
        Widget& s = *makeImage(canvas, name, {1, 1, 1, 1}, {0, 0}, {0, 100}, {0.5f, y}).object().getComponent<Widget>();
        s.setAnchors({0, y}, {1, y});
        s.pivot = {0.5f, y};
        return s;
    };
    Widget& top = strip("Top", 0.0f);
    Widget& bottom = strip("Bottom", 1.0f);

    EXPECT_FLOAT_EQ(screenRectOf(bottom.object()).max().y, 1080.0f);
    w.input().setReservedBands(60, 162);
    EXPECT_FLOAT_EQ(screenRectOf(top.object()).min.y, 60.0f);
    const Rect b = screenRectOf(bottom.object());
    EXPECT_NEAR(b.max().y, 1080.0f - 162.0f, 0.01f);
    EXPECT_EQ(hitTest(w, {960, b.centre().y})->name(), "Bottom");
    EXPECT_EQ(hitTest(w, {960, 1080.0f - 20.0f}), nullptr);  // under the band: nothing of ours

    // Bands are held to a quarter of the height each, and nonsense counts as none.
    w.input().setReservedBands(-5, 1000);
    EXPECT_FLOAT_EQ(w.input().reservedTop(), 0.0f);
    EXPECT_FLOAT_EQ(w.input().reservedBottom(), 270.0f);
    EXPECT_FLOAT_EQ(w.input().layoutSize().y, 810.0f);
}

// The window's first frame leaves out a world the widgets hide entirely: only an opaque plain
// rectangle over every pixel hides it, and each way a panel can let the world show is told apart.
TEST(UiTree, OnlyAnOpaquePlainPanelOverTheWholeWindowCoversIt) {
    struct Case {
        const char* name;
        std::function<void(World&, Image&)> change;
        bool covers;
    };
    const std::vector<Case> cases = {
        {"an opaque panel stretched over the window", [](World&, Image&) {}, true},
        {"a colour short of opaque", [](World&, Image& i) { i.color.a = 0.99f; }, false},
        {"a picture, which may have clear pixels", [](World&, Image& i) { i.picture = "Avatars-assets/3"; }, false},
        {"filled in part", [](World&, Image& i) { i.setFillAmount(0.5f); }, false},
        {"switched off", [](World&, Image& i) { i.setEnabled(false); }, false},
        {"inside a fading group", [](World&, Image& i) { i.object().addComponent<CanvasGroup>().setAlpha(0.5f); },
         false},
        {"a pixel short of the right edge",
         [](World&, Image& i) {
             i.object().getComponent<Widget>()->size = {-1.0f, 0.0f};
         },
         false},
        {"laid out above an advert band", [](World& w, Image&) { w.input().setReservedBands(0, 90); }, false},
        {"clipped to a smaller mask",
         [](World&, Image& i) {
             // The panel itself still spans the window; only the mask keeps it to a square.
             Widget& mask = *i.object().parent()->getComponent<Widget>();
             mask.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
             mask.size = {400, 400};
             i.object().parent()->addComponent<RectMask>();
             Widget& panel = *i.object().getComponent<Widget>();
             panel.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
             panel.size = {4000, 4000};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.input().setScreenSize({1920, 1080});
        SceneObject& canvas = makeCanvas(w, "Canvas");
        Widget& holder = makePanel(canvas, "Holder");
        Image& panel = makeImage(holder.object(), "Panel", {0.04f, 0.06f, 0.1f, 1.0f}, {0, 0}, {0, 0});
        panel.object().getComponent<Widget>()->stretch();
        // Whatever is drawn over the panel does not matter.
        makeImage(canvas, "Over", {1, 1, 1, 0.5f}, {0, 0}, {200, 200});
        c.change(w, panel);
        EXPECT_EQ(coversWindow(w, {1920, 1080}), c.covers);
    }
    World empty;
    empty.input().setScreenSize({1920, 1080});
    EXPECT_FALSE(coversWindow(empty, {1920, 1080})) << "no widgets at all";
}
