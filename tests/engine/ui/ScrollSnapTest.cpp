#include "engine/ui/ScrollSnap.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

// Three pages of 1000 x 400, each with one button in its middle.
struct ScrollFixture : ::testing::Test {
    // Whether the pages' buttons are locked (not interactable); set before SetUp.
    bool locked = false;
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    ScrollSnap& view = makeScrollSnap(canvas, "ScrollSnap", {0, 0}, {1000, 400});
    int clicks[3] = {0, 0, 0};

    void SetUp() override {
        for (int p = 0; p < 3; ++p) {
            SceneObject& page = makePanel(*view.content(), "Page - " + std::to_string(p + 1)).object();
            Button& b = makeButton(page, "Level" + std::to_string(p), "", {0, 0}, {200, 200});
            b.onClick.subscribe([this, p] { ++clicks[p]; });
            b.interactable = !locked;
        }
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step(0.02f);
    }
    // A swipe across the view by dx canvas units, starting at its centre.
    void swipe(float dx) {
        const glm::vec2 c = screenRectOf(view.object()).centre();
        pressAt(w, c);
        for (int i = 1; i <= 4; ++i) moveTo(w, c + glm::vec2(dx * static_cast<float>(i) / 4.0f, 0));
        releaseAt(w, c + glm::vec2(dx, 0));
        frames(20);  // the glide ends well within this
    }
};

// The swipes are the same whether they start on a button that takes taps or on a locked one.
struct SwipeOnButton : ScrollFixture, ::testing::WithParamInterface<bool> {
    void SetUp() override {
        locked = GetParam();
        ScrollFixture::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Buttons, SwipeOnButton, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Locked" : "Open"; });

}  // namespace

TEST_F(ScrollFixture, PagesSitSideBySideAndOnlyTheOneInViewTakesTaps) {
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_NEAR(screenRectOf(*w.find("Level1")).centre().x, 960 + 1000, 1e-3f);
    EXPECT_TRUE(wouldReach(w, "Level0"));
    // The next page's button lies outside the viewport: clipped, so not reachable.
    pressAt(w, {1460, 540});
    releaseAt(w, {1460, 540});
    frames(1);
    EXPECT_EQ(clicks[1], 0);
}

TEST_P(SwipeOnButton, ASwipeSnapsToTheNextPageAndASmallOneSnapsBack) {
    swipe(-400.0f);  // starts on Level0's button
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_NEAR(view.scrollOffset(), 1000.0f, 1e-3f);
    EXPECT_NEAR(screenRectOf(*w.find("Level1")).centre().x, 960, 1e-3f);
    EXPECT_EQ(wouldReach(w, "Level1"), !locked);
    swipe(60.0f);  // not far enough
    EXPECT_EQ(view.currentPage(), 1);
    swipe(-2000.0f);  // beyond the last page: stops at it
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_NEAR(view.scrollOffset(), 2000.0f, 1e-3f);
}

TEST_P(SwipeOnButton, ASwipeThatStartsOnAButtonScrollsAndDoesNotClick) {
    swipe(-300.0f);  // starts on Level0's button
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(view.currentPage(), 1);
    // A tap that wanders less than a tap's reach is still a click, on a button that takes one;
    // on a locked one it neither clicks nor moves the pages.
    const glm::vec2 c = screenRectOf(*w.find("Level1")).centre();
    pressAt(w, c);
    moveTo(w, c + glm::vec2(5, 0));
    releaseAt(w, c + glm::vec2(5, 0));
    frames(20);
    EXPECT_EQ(clicks[1], locked ? 0 : 1);
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_NEAR(view.scrollOffset(), 1000.0f, 1e-3f);
}

TEST_F(ScrollFixture, ALockedButtonOutsideAScrollViewStillSwallowsThePress) {
    int behind = 0;
    Button& under = makeButton(canvas, "Under", "", {0, 400}, {300, 100});
    under.onClick.subscribe([&] { ++behind; });
    Button& locked = makeButton(canvas, "Locked", "", {0, 400}, {200, 80});
    locked.interactable = false;
    frames(1);
    const glm::vec2 c = screenRectOf(locked.object()).centre();
    pressAt(w, c);
    releaseAt(w, c);
    frames(1);
    EXPECT_EQ(behind, 0) << "nothing beneath a locked button is pressed";
    EXPECT_EQ(view.currentPage(), 0);
}

TEST_F(ScrollFixture, GoToPageFromCode) {
    int changes = 0;
    view.onPageChanged.subscribe([&](int) { ++changes; });
    view.goToPage(2, false);
    EXPECT_NEAR(view.scrollOffset(), 2000.0f, 1e-3f);
    view.goToPage(7);
    frames(20);
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollFixture, ASliderOnAPageKeepsItsOwnDrags) {
    SceneObject& page = *view.content()->child(0);
    Slider& volume = makeSlider(page, "Slider_Volume", {0, 150}, {600, 40}, 0.0f, 1.0f, 0.5f);
    frames(1);
    drag(w, "Slider_Volume", {0.5f, 0.5f}, {0.0f, 0.5f}, 4);
    frames(20);
    EXPECT_FLOAT_EQ(volume.value(), 0.0f);
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_FLOAT_EQ(view.scrollOffset(), 0.0f);
}
