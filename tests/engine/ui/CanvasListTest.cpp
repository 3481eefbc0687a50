// The widget trees are found through the canvases the world keeps as they switch on and off, and
// read into a list of nodes that a steady frame fills without allocating.

#include "engine/ui/CanvasList.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "tests/support/CountedAllocations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Reads the world into a fresh node list and keeps just the names, so one comparison checks which
// nodes are drawn and in what order.
std::vector<std::string> drawn(World& w) {
    std::vector<UiNode> nodes;
    collectNodes(w, nodes);
    std::vector<std::string> names;
    for (const UiNode& n : nodes) names.push_back(n.object->name());
    return names;
}

using Names = std::vector<std::string>;

TEST(CanvasList, ACanvasSwitchedOffOrDestroyedIsNotDrawnAndComesBackWhenSwitchedOn) {
    World w;
    SceneObject& a = makeCanvas(w, "A");
    SceneObject& b = makeCanvas(w, "B");
    makePanel(a, "a1");
    makePanel(b, "b1");
    EXPECT_EQ(drawn(w), (Names{"A", "a1", "B", "b1"}));
    // The two canvases go off by different routes: A loses its Canvas component, B its whole
    // object. Either way the panel inside has to vanish along with its canvas.
    a.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(drawn(w), (Names{"B", "b1"}));
    b.setActive(false);
    EXPECT_EQ(drawn(w), Names{});
    a.getComponent<Canvas>()->setEnabled(true);
    b.setActive(true);
    EXPECT_EQ(drawn(w), (Names{"A", "a1", "B", "b1"}));
    w.destroy(a);
    // The world is stepped between the destroy and the read, so the test does not say whether A is
    // already gone before that step.
    w.step(0.0f);
    EXPECT_EQ(drawn(w), (Names{"B", "b1"}));
    EXPECT_EQ(CanvasList::of(w).size(), 1u);
}

TEST(CanvasList, CanvasesDrawBySortOrderThenInTheOrderTheyWereMade) {
    World w;
    SceneObject& late = makeCanvas(w, "Late", 5);
    SceneObject& first = makeCanvas(w, "First", 0);
    makeCanvas(w, "Second", 0);
    SceneObject& inner = makeCanvas(w, "Inner", -10);  // inside another canvas: part of its tree
    // Inner's sort order of -10 would put it ahead of the rest if it still counted as a canvas of
    // its own. Under Late it is read as a child, right after its parent, and its own number has no
    // say.
    inner.setParent(&late);
    EXPECT_EQ(drawn(w), (Names{"First", "Second", "Late", "Inner"}));
    // Switching off and on again does not move a canvas among its equals.
    first.setActive(false);
    first.setActive(true);
    EXPECT_EQ(drawn(w), (Names{"First", "Second", "Late", "Inner"}));
    // The order is written straight into a field, with no call that could tell the list, so the
    // next read must notice it. At -1 Late comes before the two at 0 and takes Inner with it.
    late.getComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(drawn(w), (Names{"Late", "Inner", "First", "Second"}));
}

TEST(CanvasList, NodesCarryTheirImageTextGroupsAndMaskAsTheObjectsHoldThem) {
    World w;
    SceneObject& c = makeCanvas(w, "C");
    Image& plate = makeImage(c, "Plate", glm::vec4(1), {0, 0}, {200, 100});
    Text& label = makeText(plate.object(), "Label", "Hi", {0, 0}, {200, 100}, 30.0f);
    // Two enabled groups on one object both count: 0.5 x 0.5 = 0.25. The third, at alpha 0, would
    // make the product 0 if being switched off did not leave it out.
    plate.object().addComponent<CanvasGroup>().setAlpha(0.5f);
    plate.object().addComponent<CanvasGroup>().setAlpha(0.5f);
    auto& off = plate.object().addComponent<CanvasGroup>();
    off.setAlpha(0.0f);
    off.setEnabled(false);  // a group switched off counts for nothing
    label.object().addComponent<RectMask>();
    std::vector<UiNode> nodes;
    collectNodes(w, nodes);
    // The nodes are C, Plate and Label in that order, which the indices below rely on.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].image, &plate);
    EXPECT_EQ(nodes[1].text, nullptr);
    EXPECT_FLOAT_EQ(nodes[1].alpha, 0.25f);
    EXPECT_EQ(nodes[2].text, &label);
    EXPECT_EQ(nodes[2].image, nullptr);
    // Label has no group of its own, so its 0.25 comes down from Plate.
    EXPECT_FLOAT_EQ(nodes[2].alpha, 0.25f);
    EXPECT_FALSE(nodes[1].clipped);
    // The mask sits on Label itself, so a mask marks its own node as clipped and leaves the
    // parent's alone.
    EXPECT_TRUE(nodes[2].clipped);
    // The same answers as the one-object questions the rest of the game asks.
    EXPECT_FLOAT_EQ(effectiveAlpha(label.object()), nodes[2].alpha);
    EXPECT_EQ(screenRectOf(label.object()).min, nodes[2].screenRect.min);
}

TEST(CanvasList, ASteadyFrameReadsTheTreesWithoutAllocating) {
    World w;
    w.input().setScreenSize({1280, 720});
    for (int s = 0; s < 3; ++s) {
        SceneObject& c = makeCanvas(w, "Canvas" + std::to_string(s), s);
        for (int i = 0; i < 20; ++i) {
            Image& img = makeImage(c, "Button" + std::to_string(i), glm::vec4(1), {0, 0}, {100, 50});
            makeText(img.object(), "Label", "Press", {0, 0}, {100, 50}, 30.0f);
            img.object().addComponent<CanvasGroup>();
        }
    }
    for (int i = 0; i < 100; ++i) w.createObject("prop");  // scenery the trees never look at
    std::vector<UiNode> nodes;
    collectNodes(w, nodes);
    // Each canvas gives 41 nodes: itself, 20 images and 20 labels. This first read also grows the
    // vector, so the measured one below can reuse its storage.
    ASSERT_EQ(nodes.size(), 3u * 41u);
    EXPECT_EQ(test::allocationsDuring([&] { collectNodes(w, nodes); }), 0u);
    // An unchanged count shows that a read replaces the old nodes instead of adding to them, and
    // that the read without allocations still did its work.
    EXPECT_EQ(nodes.size(), 3u * 41u);
}

}  // namespace
