#include "engine/ui/UiTree.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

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
