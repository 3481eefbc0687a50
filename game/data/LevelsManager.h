#pragma once
// The three level lists, the level chosen for the next gameplay scene, and each level's progress
// in the store (unlocked, stars of the last win, recorded time, and which level a mode offers
// next). App-wide, like AppDataManager.
//
// Levels are held by identity: currentSelectedLevel and every lookup point at the records inside
// the lists this manager owns, never at copies.

#include "engine/core/Component.h"
#include "game/data/Level.h"
#include "game/data/Singleton.h"

#include <string>

namespace engine {
class PreferenceStore;
}

namespace game {

class LevelsManager : public engine::Component {
public:
    static LevelsManager* Instance(const engine::World& world) { return instance_.get(world); }

    LevelsList easyLevels;  // in play order
    LevelsList hardLevels;  // in play order
    LevelsList freeLevels;
    // The level the next gameplay scene plays; a record of the lists above. Not stored.
    Level* currentSelectedLevel = nullptr;
    bool isTesting = false;      // start on easyLevels[currentLevelNumber]
    int currentLevelNumber = 0;  // the test level's index; level select also writes it per button

    // True exactly when the level's stored Unlocked value is 1.
    bool IsLevelUnlocked(const Level& level) const;
    // Records a win of currentSelectedLevel: unlocks the next level and moves the mode's "next".
    void LevelCompleted();
    // EASY and HARD: the level at the mode's stored "next" index; FREE: none.
    Level* GetNextLevel(LevelType type) const;
    // A level of freeLevels drawn uniformly from the world's random source; none when empty.
    Level* GetRandomFreeLevel() const;
    int GetLevelStarsAchieved(const Level& level) const;
    void SetLevelStarsAchieved(const Level& level, int stars);
    float GetLevelTime(const Level& level) const;
    void SetLevelTime(const Level& level, float seconds);
    // Position in its mode's list (EASY, HARD); 0 for every FREE level; -1 when the record is not
    // in its list.
    int GetLevelIndex(const Level& level) const;

    // The list a mode plays from (FREE: freeLevels).
    LevelsList& ListOf(LevelType type);
    const LevelsList& ListOf(LevelType type) const;

    // Stored keys, built exactly as the game stores them.
    static std::string UnlockedKey(LevelType type, int index);
    static std::string StarsAchievedKey(LevelType type, int index);
    static std::string TimeCompletedKey(LevelType type, int index);
    static std::string NextLevelKey(LevelType type);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void UnlockLevel(const Level& level);
    void UnlockAndSetNextLevel(const Level& level);
    // The level's index for a write; -1 (and a log line) for a record that is not in its list, so
    // no key such as "EASYLevel-1Unlocked" is ever written.
    int indexForWrite(const Level& level, const char* what) const;
    engine::PreferenceStore& store() const;

    static constexpr InstanceSlot<LevelsManager> instance_{};
};

}  // namespace game
