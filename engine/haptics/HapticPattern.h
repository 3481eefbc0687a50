#pragma once
// The named haptic patterns a game asks for, and how each feels on a rumbling gamepad: a few
// pulses of the two motors (low: the heavy, slow one; high: the light, fast one).

#include <span>
#include <string_view>

namespace engine {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

inline constexpr HapticPattern kAllHapticPatterns[] = {
    HapticPattern::Selection,   HapticPattern::Success,     HapticPattern::Warning,
    HapticPattern::Failure,     HapticPattern::LightImpact, HapticPattern::MediumImpact,
    HapticPattern::HeavyImpact, HapticPattern::RigidImpact, HapticPattern::SoftImpact};

struct HapticPulse {
    int startMs = 0;  // after the pattern begins
    int durationMs = 0;
    float low = 0.0f;   // 0..1
    float high = 0.0f;  // 0..1
};

// "selection", "success", "warning", "failure", "light impact", ...
std::string_view hapticName(HapticPattern pattern);

std::span<const HapticPulse> hapticPulses(HapticPattern pattern);

}  // namespace engine
