#include "game/data/AppDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

void AppDataManager::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
}

void AppDataManager::onDestroy() { instance_.release(this); }

engine::PreferenceStore& AppDataManager::store() const { return Prefs(world()); }

int AppDataManager::COINS() const { return store().getInt(kCoinsKey, kDefaultCoins); }

void AppDataManager::COINS(int value) { writeCoins(value); }

bool AppDataManager::writeCoins(int value, bool countLater) {
    const int previous = COINS();
    // The balance is stored before anyone hears of it, so whatever the top bar reads is the new one.
    const bool kept = store().setInt(kCoinsKey, value);
    // A scene being torn down or a late advert callback may write coins with no bar left to hear.
    const bool outer = countsLater_;
    countsLater_ = countLater;
    coinsChanged.invoke(previous, COINS());
    countsLater_ = outer;
    return kept;
}

bool AppDataManager::AddCoins(std::int64_t delta, bool countLater) {
    const int before = COINS();
    const int after = engine::addSaturated(before, delta);
    if (static_cast<std::int64_t>(after) - before != delta)
        engine::log::warn("Coins", "the coin balance stops at " + std::to_string(after) + " instead of wrapping round");
    return writeCoins(after, countLater);
}

int AppDataManager::LEVEL_SESSIONS() const { return store().getInt(kLevelSessionsKey, 0); }

void AppDataManager::LEVEL_SESSIONS(int value) { store().setInt(kLevelSessionsKey, value); }

int AppDataManager::AddLevelSession() {
    store().addInt(kLevelSessionsKey, 1, 0);
    return LEVEL_SESSIONS();
}

VehicleControlType AppDataManager::CURRENT_CONTROLS() const {
    return static_cast<VehicleControlType>(
        store().getInt(kCurrentControlsKey, static_cast<int>(VehicleControlType::STEERING)));
}

void AppDataManager::CURRENT_CONTROLS(VehicleControlType value) {
    store().setInt(kCurrentControlsKey, static_cast<int>(value));
}

QualityType AppDataManager::GRAPHICS_QUALITY() const {
    return static_cast<QualityType>(store().getInt(kGraphicsQualityKey, static_cast<int>(QualityType::MEDIUM)));
}

void AppDataManager::GRAPHICS_QUALITY(QualityType value) {
    store().setInt(kGraphicsQualityKey, static_cast<int>(value));
}

}  // namespace game
