/*
 * Checks how a slider turns pointer drags and calls from code into a value, and when it reports a
 * change. Drags are queued by the driver and take effect in the next frame(), where the handler
 * from SetUp records the reported values. Values set from code apply at once and are not reported.
 */
#include "engine/ui/Slider.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

struct SliderFixture : ::testing::Test {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Slider& slider = makeSlider(canvas, "Slider_Sound", {0, 0}, {1000, 60}, 0.0f, 1.0f, 0.5f);
    std::vector<float> changes;

    void SetUp() override {
        slider.onValueChanged.subscribe([this](float v) { changes.push_back(v); });
    }
    void frame() { w.step(1.0f / 60.0f); }
};

}  // namespace

TEST_F(SliderFixture, AValueSetFromCodeFiresNoEventAndIsClamped) {
    slider.setValue(0.8f);
    slider.setValue(3.0f);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    slider.setValue(-1.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    EXPECT_TRUE(changes.empty());
    frame();
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderFixture, AHandlerThatWritesTheSliderDoesNotRecurse) {
    int calls = 0;
    // The drag sets 0.9 and calls this handler, which writes back 0.45. That write fires no event,
    // otherwise the handler would call itself again with ever smaller values.
    slider.onValueChanged.subscribe([&](float v) {
        ++calls;
        slider.setValue(v * 0.5f);  // the handler rewrites the slider, as a settings screen may
    });
    drag(w, "Slider_Sound", {0.5f, 0.5f}, {0.9f, 0.5f}, 1);
    frame();
    // One call for the press at 0.5 (no change: no call) and one for the move to 0.9.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(slider.value(), 0.45f, 1e-4f);
}

TEST_F(SliderFixture, DraggingFollowsThePointerAndMovesFillAndHandle) {
    drag(w, "Slider_Sound", {0.5f, 0.5f}, {0.25f, 0.5f}, 2);
    frame();
    ASSERT_FALSE(changes.empty());
    // Only the last report is compared, because the moves on the way to 0.25 may report values of
    // their own.
    EXPECT_NEAR(changes.back(), 0.25f, 1e-4f);
    EXPECT_NEAR(slider.fill->fillAmount(), 0.25f, 1e-4f);
    EXPECT_NEAR(slider.handle->anchorMin.x, 0.25f, 1e-4f);
    // Dragging past the end stops at the end.
    pressAt(w, *screenPointOf(w, "Slider_Sound", {0.5f, 0.5f}));
    // The slider ends at x = 1460 on the default window, so 5000 is far past it.
    moveTo(w, {5000, 540});
    releaseAt(w, {5000, 540});
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(SliderFixture, WholeNumbersAndRange) {
    slider.wholeNumbers = true;
    slider.setRange(10.0f, 0.0f);  // given the wrong way round
    EXPECT_FLOAT_EQ(slider.minValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 10.0f);
    // A third of the way along 0 to 10 gives 3.3, which wholeNumbers rounds to 3.
    drag(w, "Slider_Sound", {0.5f, 0.5f}, {0.33f, 0.5f}, 1);
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
}
