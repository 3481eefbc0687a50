#include "engine/haptics/HapticPattern.h"

namespace engine {

namespace {

// Impacts are one pulse whose weight shifts between the motors: rigid is short and sharp on the
// fast motor, soft long and dull on the slow one. Notifications are short rhythms: success rises,
// warning repeats evenly, failure hits three times and hardest last.
constexpr HapticPulse kSelection[] = {{0, 15, 0.0f, 0.35f}};
constexpr HapticPulse kSuccess[] = {{0, 40, 0.25f, 0.55f}, {120, 70, 0.5f, 0.9f}};
constexpr HapticPulse kWarning[] = {{0, 70, 0.6f, 0.6f}, {160, 70, 0.6f, 0.6f}};
constexpr HapticPulse kFailure[] = {{0, 50, 0.7f, 0.6f}, {110, 50, 0.7f, 0.6f}, {220, 110, 1.0f, 0.8f}};
constexpr HapticPulse kLight[] = {{0, 20, 0.15f, 0.4f}};
constexpr HapticPulse kMedium[] = {{0, 35, 0.45f, 0.6f}};
constexpr HapticPulse kHeavy[] = {{0, 60, 0.95f, 0.9f}};
constexpr HapticPulse kRigid[] = {{0, 15, 0.2f, 1.0f}};
constexpr HapticPulse kSoft[] = {{0, 90, 0.55f, 0.1f}};

}  // namespace

std::string_view hapticName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: return "selection";
        case HapticPattern::Success: return "success";
        case HapticPattern::Warning: return "warning";
        case HapticPattern::Failure: return "failure";
        case HapticPattern::LightImpact: return "light impact";
        case HapticPattern::MediumImpact: return "medium impact";
        case HapticPattern::HeavyImpact: return "heavy impact";
        case HapticPattern::RigidImpact: return "rigid impact";
        case HapticPattern::SoftImpact: return "soft impact";
    }
    return "unknown";
}

std::span<const HapticPulse> hapticPulses(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: return kSelection;
        case HapticPattern::Success: return kSuccess;
        case HapticPattern::Warning: return kWarning;
        case HapticPattern::Failure: return kFailure;
        case HapticPattern::LightImpact: return kLight;
        case HapticPattern::MediumImpact: return kMedium;
        case HapticPattern::HeavyImpact: return kHeavy;
        case HapticPattern::RigidImpact: return kRigid;
        case HapticPattern::SoftImpact: return kSoft;
    }
    return {};
}

}  // namespace engine
