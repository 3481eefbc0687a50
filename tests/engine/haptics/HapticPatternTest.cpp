/*
 * Checks the haptic pattern table through its public functions. The first test walks all patterns
 * and holds each pulse list to the same limits: not empty, starting at 0 ms, strictly ordered,
 * with bounded lengths and motor levels. The second compares impact patterns with each other, so
 * retuning one impact can break its relation to its neighbours.
 */
#include "engine/haptics/HapticPattern.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(HapticPattern, EveryPatternHasItsOwnNameAndPulsesWithinTheMotorsRange) {
    std::set<std::string> names;
    for (auto p : engine::kAllHapticPatterns) {
        names.insert(std::string(engine::hapticName(p)));
        auto pulses = engine::hapticPulses(p);
        ASSERT_FALSE(pulses.empty()) << engine::hapticName(p);
        EXPECT_EQ(pulses.front().startMs, 0) << engine::hapticName(p);  // felt at once
        // Starting at -1 lets the first pulse at 0 pass the strict comparison; a later pulse with
        // an equal or earlier start fails.
        int previousStart = -1;
        for (const auto& pulse : pulses) {
            EXPECT_GT(pulse.startMs, previousStart);
            previousStart = pulse.startMs;
            EXPECT_GT(pulse.durationMs, 0);
            EXPECT_LE(pulse.durationMs, 200);
            EXPECT_GE(pulse.low, 0.0f);
            EXPECT_LE(pulse.low, 1.0f);
            EXPECT_GE(pulse.high, 0.0f);
            EXPECT_LE(pulse.high, 1.0f);
        }
    }
    // The set drops duplicates, so two patterns sharing a name leave it smaller than the array.
    EXPECT_EQ(names.size(), std::size(engine::kAllHapticPatterns));
}

TEST(HapticPattern, ImpactsGrowFromLightToHeavy) {
    auto strength = [](engine::HapticPattern p) {
        const auto& pulse = engine::hapticPulses(p).front();
        // Both motors count, weighted by time: levels 0.5 and 0.5 for 20 ms give 20.
        return (pulse.low + pulse.high) * static_cast<float>(pulse.durationMs);
    };
    EXPECT_LT(strength(engine::HapticPattern::LightImpact), strength(engine::HapticPattern::MediumImpact));
    EXPECT_LT(strength(engine::HapticPattern::MediumImpact), strength(engine::HapticPattern::HeavyImpact));
    // Rigid is sharp (fast motor), soft is dull (slow motor).
    const auto& rigid = engine::hapticPulses(engine::HapticPattern::RigidImpact).front();
    const auto& soft = engine::hapticPulses(engine::HapticPattern::SoftImpact).front();
    EXPECT_GT(rigid.high, rigid.low);
    EXPECT_GT(soft.low, soft.high);
}
