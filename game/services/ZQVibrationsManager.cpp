/*
 * Turns each named feedback call into a haptic pattern and sends it through give(), the one place
 * that checks the stored switch before reaching the backend.
 */
#include "game/services/ZQVibrationsManager.h"

#include "engine/core/World.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

void ZQVibrationsManager::onCreate() { instance_.registerOrDestroy(this); }

void ZQVibrationsManager::onDestroy() { instance_.release(this); }

// The default of 1 makes an absent key count as on; a stored 2 would count as off.
bool ZQVibrationsManager::IsVibrationEnabled() const { return Prefs(world()).getInt(kVibrationKey, 1) == 1; }

// Only the store changes here: a pattern already handed to the backend is not stopped, and the
// next give() sees the new value.
void ZQVibrationsManager::SetVibration(bool enabled) { Prefs(world()).setInt(kVibrationKey, enabled ? 1 : 0); }

void ZQVibrationsManager::give(engine::HapticPattern pattern) {
    if (!IsVibrationEnabled()) return;
    engine::hapticsBackend(world()).play(pattern);
}

void ZQVibrationsManager::LightImpact() { give(engine::HapticPattern::LightImpact); }
void ZQVibrationsManager::MediumImpact() { give(engine::HapticPattern::MediumImpact); }
void ZQVibrationsManager::HeavyImpact() { give(engine::HapticPattern::HeavyImpact); }
void ZQVibrationsManager::SoftImpact() { give(engine::HapticPattern::SoftImpact); }
void ZQVibrationsManager::RigidImpact() { give(engine::HapticPattern::RigidImpact); }
void ZQVibrationsManager::Success() { give(engine::HapticPattern::Success); }
void ZQVibrationsManager::Failure() { give(engine::HapticPattern::Failure); }

}  // namespace game
