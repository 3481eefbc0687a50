/*
 * Keeps the level lists and translates between a level record and its saved progress. Records have
 * no number of their own: a level's position in the list of its type is looked up and built into
 * the store key, so reordering a list moves saved progress to other levels. Writes go through one
 * index check that logs and drops a record missing from its list, while reads quietly give a
 * default. A win runs from the selected level to the next level's unlock and the mode's stored
 * "next" index, which later picks the level to offer.
 */
#include "game/data/LevelsManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

namespace {

// EASY, 3 and "Unlocked" give "EASYLevel3Unlocked", with the index counted from 0. Changing any
// part of the spelling orphans progress that is already saved.
std::string levelKey(LevelType type, int index, const char* word) {
    return std::string(LevelTypeName(type)) + "Level" + std::to_string(index) + word;
}

}  // namespace

std::string LevelsManager::UnlockedKey(LevelType type, int index) { return levelKey(type, index, "Unlocked"); }

std::string LevelsManager::StarsAchievedKey(LevelType type, int index) {
    return levelKey(type, index, "StarsAchieved");
}

std::string LevelsManager::TimeCompletedKey(LevelType type, int index) {
    return levelKey(type, index, "TimeCompleted");
}

std::string LevelsManager::NextLevelKey(LevelType type) { return std::string("Next") + LevelTypeName(type) + "Level"; }

void LevelsManager::onCreate() {
    // Returning here keeps a second instance from going on to select a level.
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
    // The pointer can be null when the number is outside the list; LevelCompleted checks for that.
    if (isTesting) currentSelectedLevel = easyLevels.at(currentLevelNumber);
}

void LevelsManager::onStart() {
    // Stored again on every launch, so the first level of each list can always be played.
    if (const Level* first = easyLevels.first()) UnlockLevel(*first);
    if (const Level* first = hardLevels.first()) UnlockLevel(*first);
}

void LevelsManager::onDestroy() { instance_.release(this); }

engine::PreferenceStore& LevelsManager::store() const { return Prefs(world()); }

LevelsList& LevelsManager::ListOf(LevelType type) {
    switch (type) {
        case LevelType::EASY: return easyLevels;
        case LevelType::HARD: return hardLevels;
        // FREE leaves the switch, as does a value outside the enum, so the caller gets a list in
        // every case.
        case LevelType::FREE: break;
    }
    return freeLevels;
}

const LevelsList& LevelsManager::ListOf(LevelType type) const { return const_cast<LevelsManager*>(this)->ListOf(type); }

// The search is for the record itself, not for an equal one. FREE levels share index 0 and
// therefore one set of keys, such as "FREELevel0StarsAchieved".
int LevelsManager::GetLevelIndex(const Level& level) const {
    switch (level.type) {
        case LevelType::HARD: return hardLevels.indexOf(level);
        case LevelType::EASY: return easyLevels.indexOf(level);
        case LevelType::FREE: break;
    }
    return 0;
}

int LevelsManager::indexForWrite(const Level& level, const char* what) const {
    const int index = GetLevelIndex(level);
    if (index < 0)
        engine::log::warn("Levels", std::string(what) + ": the " + LevelTypeName(level.type) +
                                        " level is not in its list; nothing is stored");
    return index;
}

bool LevelsManager::IsLevelUnlocked(const Level& level) const {
    const int index = GetLevelIndex(level);
    // A record that is not in its list reads as locked, without a log line.
    return index >= 0 && store().getInt(UnlockedKey(level.type, index), 0) == 1;
}

void LevelsManager::UnlockLevel(const Level& level) {
    const int index = indexForWrite(level, "unlock");
    if (index >= 0) store().setInt(UnlockedKey(level.type, index), 1);
}

void LevelsManager::UnlockAndSetNextLevel(const Level& level) {
    const int i = indexForWrite(level, "level completed");
    if (i < 0) return;
    // Written even after the last level: winning index 9 of ten levels stores the key for index
    // 10. If the list later grows, that new level is already unlocked.
    store().setInt(UnlockedKey(level.type, i + 1), 1);
    // The wrap of every mode but HARD counts the easy list; for FREE levels nothing reads the result.
    const int n = level.type == LevelType::HARD ? hardLevels.count() : easyLevels.count();
    // With three levels, winning index 1 stores 2, and winning index 2 wraps to 0.
    store().setInt(NextLevelKey(level.type), i + 1 < n ? i + 1 : 0);
}

// The selection itself does not move; the level to offer next comes from GetNextLevel.
void LevelsManager::LevelCompleted() {
    if (!currentSelectedLevel) {
        engine::log::warn("Levels", "a level was completed but no level is selected; nothing is stored");
        return;
    }
    UnlockAndSetNextLevel(*currentSelectedLevel);
}

Level* LevelsManager::GetNextLevel(LevelType type) const {
    if (type != LevelType::EASY && type != LevelType::HARD) return nullptr;
    const LevelsList& list = ListOf(type);
    // With nothing stored the index is 0, the first level. The index alone decides here; whether
    // the level is unlocked is not looked at. An empty list gives null from both lookups.
    if (Level* next = list.at(store().getInt(NextLevelKey(type), 0))) return next;
    // A stored index beyond a list that has since become shorter starts the mode over.
    return list.first();
}

Level* LevelsManager::GetRandomFreeLevel() const {
    if (freeLevels.empty()) {
        engine::log::warn("Levels", "there are no free levels to choose from");
        return nullptr;
    }
    // The empty check above guarantees that there is at least one index to draw from.
    return freeLevels.at(world().random().range(0, freeLevels.count()));
}

int LevelsManager::GetLevelStarsAchieved(const Level& level) const {
    const int index = GetLevelIndex(level);
    return index < 0 ? 0 : store().getInt(StarsAchievedKey(level.type, index), 0);
}

// Replaces the stored value without comparing, so a weaker result overwrites a better one unless
// the caller checks first.
void LevelsManager::SetLevelStarsAchieved(const Level& level, int stars) {
    const int index = indexForWrite(level, "stars");
    if (index >= 0) store().setInt(StarsAchievedKey(level.type, index), stars);
}

// 0 stands for no recorded time as well as for a record that is not in its list.
float LevelsManager::GetLevelTime(const Level& level) const {
    const int index = GetLevelIndex(level);
    return index < 0 ? 0.0f : store().getFloat(TimeCompletedKey(level.type, index), 0.0f);
}

// As with the stars, the latest value wins, whether faster or slower.
void LevelsManager::SetLevelTime(const Level& level, float seconds) {
    const int index = indexForWrite(level, "time");
    if (index >= 0) store().setFloat(TimeCompletedKey(level.type, index), seconds);
}

}  // namespace game
