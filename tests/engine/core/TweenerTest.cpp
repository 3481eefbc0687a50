/*
 * Checks the easing curves and the tweens that a world advances as it is stepped. Each tween hands
 * its current value to a callback that writes into a local variable, and the test compares that
 * variable after a known amount of time. The tests also cover how tweens end: by completing, by
 * being killed or with the object they target.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop counts up to InOutBounce, so a curve listed after it in the enum would not be
    // covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(ease(e, 0.0f), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(ease(e, 1.0f), 1.0f, 1e-5f) << i;
    }
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(ease(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(ease(Ease::OutQuad, 0.5f), 0.5f);
}

TEST(Tweener, RealTimeTweensRunWhilePausedAndScaledOnesWait) {
    World w;
    w.time().timeScale = 0.0f;
    float real = 0, scaled = 0;
    bool realDone = false;
    w.tweens().value(0, 10, 1.0f, [&](float v) { real = v; }).realTime().onComplete([&] { realDone = true; });
    w.tweens().value(0, 10, 1.0f, [&](float v) { scaled = v; });
    // 25 frames of 0.02 s are half of the tween's second, so an even run from 0 to 10 stands at 5.
    for (int i = 0; i < 25; ++i) w.step(0.02f);
    EXPECT_NEAR(real, 5.0f, 1e-3f);
    EXPECT_FALSE(realDone);
    for (int i = 0; i < 25; ++i) w.step(0.02f);
    EXPECT_FLOAT_EQ(real, 10.0f);
    EXPECT_TRUE(realDone);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
}

TEST(Tweener, CountWritesWholeNumbersAndEndsOnTheTarget) {
    World w;
    std::vector<int> seen;
    w.tweens().count(500, 1250, 1.0f, [&](int v) { seen.push_back(v); }).realTime();
    // 60 frames make 1.2 s, enough to pass the end, where the last value written must be the
    // target itself.
    for (int i = 0; i < 60; ++i) w.step(0.02f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1250);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(withThousands(1250), "1,250");
    EXPECT_EQ(withThousands(1234567), "1,234,567");
    EXPECT_EQ(withThousands(-5000), "-5,000");
    EXPECT_EQ(withThousands(999), "999");
}

TEST(Tweener, KilledWithItsTargetOrByTarget) {
    World w;
    SceneObject& o = w.createObject("o");
    bool completed = false;
    w.tweens().moveTo(o, {10, 0, 0}, 1.0f).onComplete([&] { completed = true; });
    w.step(0.5f);
    EXPECT_NEAR(o.transform().position.x, 5.0f, 1e-3f);
    // The answer is the number of tweens killed. The object stays where the tween had brought it,
    // and onComplete is not called.
    EXPECT_EQ(w.tweens().killTweensOf(&o), 1);
    w.step(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(o.transform().position.x, 5.0f, 1e-3f);

    SceneObject& gone = w.createObject("gone");
    int applied = 0;
    w.tweens().value(0, 1, 1.0f, [&](float) { ++applied; }).target(&gone);
    w.destroy(gone);
    w.step(0.1f);
    // The target was freed before the first step, so the callback must not run even once.
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(w.tweens().active(), 0u);
}

TEST(Tweener, LoopsAndYoyo) {
    World w;
    float v = 0;
    // Two loops count both runs: 0.5 s up to 1, then 0.5 s back down to 0, after which the tween
    // is gone.
    w.tweens().value(0, 1, 0.5f, [&](float x) { v = x; }).loops(2, true);
    w.step(0.5f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    w.step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(w.tweens().active(), 0u);
}

// 16777217 is the first whole number a float cannot hold, so interpolating in float would miss it.
// The last pair spans more than an int can hold, so computing the distance as an int would
// overflow.
TEST(Tweener, CountEndsExactlyOnLargeNumbers) {
    for (auto [from, to] :
         {std::pair{0, 16777217}, std::pair{500, 2147483647}, std::pair{2147483647, -2147483647 - 1}}) {
        World w;
        int last = 0;
        w.tweens().count(from, to, 1.0f, [&](int v) { last = v; });
        for (int i = 0; i < 60; ++i) w.step(0.02f);
        EXPECT_EQ(last, to) << from << " -> " << to;
    }
}
