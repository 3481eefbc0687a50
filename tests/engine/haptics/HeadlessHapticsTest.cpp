/*
 * Checks the recording haptics back end, first by itself and then as the service a world hands
 * out. The first two tests play patterns on a bare recorder and compare its list and its counts.
 * The rest go through hapticsBackend, installHaptics and createHapticsBackend and look at which
 * back end comes out.
 */
#include "engine/haptics/HeadlessHaptics.h"

#include "engine/core/Log.h"
#include "engine/haptics/GamepadHaptics.h"

#include <gtest/gtest.h>

using engine::HapticPattern;

TEST(HeadlessHaptics, RecordsEveryPatternInOrder) {
    engine::HeadlessHaptics h;
    h.play(HapticPattern::MediumImpact);
    h.play(HapticPattern::Success);
    h.play(HapticPattern::MediumImpact);
    EXPECT_EQ(h.played(), (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::Success,
                                                      HapticPattern::MediumImpact}));
    EXPECT_EQ(h.count(HapticPattern::MediumImpact), 2);
    h.clear();
    EXPECT_TRUE(h.played().empty());
}

TEST(HeadlessHaptics, ALongRunKeepsTheLatestPatternsAndCountsThemAll) {
    engine::HeadlessHaptics h;
    // Seven times kKept is far beyond what the list may hold, so old entries have to go while
    // count still reaches the full number.
    const int taps = static_cast<int>(engine::HeadlessHaptics::kKept) * 7;
    for (int i = 0; i < taps; ++i) h.play(HapticPattern::MediumImpact);
    h.play(HapticPattern::Success);
    // Anything from kKept to twice kKept entries passes, so the moment of trimming is left open.
    EXPECT_LE(h.played().size(), 2 * engine::HeadlessHaptics::kKept);
    EXPECT_GE(h.played().size(), engine::HeadlessHaptics::kKept);
    EXPECT_EQ(h.played().back(), HapticPattern::Success);
    EXPECT_EQ(h.count(HapticPattern::MediumImpact), taps);
}

TEST(HeadlessHaptics, AWorldWithoutABackEndGetsTheRecorderOnce) {
    engine::log::Capture log;
    engine::World world;
    engine::HapticsBackend& b = engine::hapticsBackend(world);
    EXPECT_EQ(b.name(), "headless");
    // A second lookup must give the same object without logging again, hence one message below.
    EXPECT_EQ(&engine::hapticsBackend(world), &b);
    EXPECT_EQ(log.count("no haptics back end"), 1);
}

TEST(HeadlessHaptics, InstalledBackEndIsTheWorldsService) {
    engine::World world;
    auto h = std::make_shared<engine::HeadlessHaptics>();
    engine::installHaptics(world, h);
    engine::hapticsBackend(world).play(HapticPattern::Failure);
    EXPECT_EQ(h->count(HapticPattern::Failure), 1);
    engine::installHaptics(world, std::make_shared<engine::HeadlessHaptics>());
    world.step(0.02f);  // the replaced back end no longer takes part in frames
    EXPECT_NE(&engine::hapticsBackend(world), h.get());
}

TEST(HeadlessHaptics, HeadlessRunsNeverGetTheGamepad) {
    EXPECT_EQ(engine::createHapticsBackend(false)->name(), "headless");
}
