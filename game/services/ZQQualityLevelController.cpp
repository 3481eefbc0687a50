#include "game/services/ZQQualityLevelController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/QualityType.h"

#include <string>

namespace game {

int ZQQualityLevelController::StartLevelFor(int storedQuality) {
    const int level = EngineQualityLevel(static_cast<QualityType>(storedQuality));
    return level > 0 ? level : EngineQualityLevel(QualityType::MEDIUM);
}

void ZQQualityLevelController::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
    // The stored choice is applied rather than always MEDIUM's level, so the level drawn matches
    // the choice that the Settings screen shows as picked.
    // A quality chosen on the command line holds for this run only and leaves the stored one alone.
    if (const auto& chosen = Context(world()).quality) {
        const int level = StartLevelFor(static_cast<int>(*chosen));
        engine::qualitySettings(world()).setLevel(level);
        engine::log::info("Quality", "quality level " + std::to_string(level) + " for this run, as asked; not stored");
        return;
    }
    engine::PreferenceStore& prefs = Prefs(world());
    const int stored = prefs.getInt(AppDataManager::kGraphicsQualityKey, static_cast<int>(QualityType::MEDIUM));
    if (EngineQualityLevel(static_cast<QualityType>(stored)) == 0)
        engine::log::warn("Quality", "the stored graphics quality " + std::to_string(stored) +
                                         " names no quality; starting at MEDIUM");
    engine::qualitySettings(world()).setLevel(StartLevelFor(stored));
}

void ZQQualityLevelController::onDestroy() { instance_.release(this); }

}  // namespace game
