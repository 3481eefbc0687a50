#pragma once
// One level of the catalogue and the ordered lists that hold them. A level is shared by
// identity: the chosen level and the running level point at the record inside its list. A Level
// cannot be copied, so a stray copy (whose index would read as -1) cannot come about by accident.

#include "game/data/LevelType.h"
#include "game/data/RecordList.h"

#include <string>
#include <utility>

namespace game {

struct Level {
    LevelType type = LevelType::FREE;  // must match the list that holds the level
    float starsTime = 0.0f;            // not read by the game
    float boostSpeed = 0.0f;           // not read by the game
    float levelTime = 123.0f;          // seconds on the clock when the run starts
    std::string levelPrefab;           // the level content file, relative to content/

    Level() = default;
    Level(LevelType type_, float levelTime_, std::string levelPrefab_ = {})
        : type(type_), levelTime(levelTime_), levelPrefab(std::move(levelPrefab_)) {}
    Level(Level&&) noexcept = default;
    Level& operator=(Level&&) noexcept = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
};

using LevelsList = RecordList<Level>;

}  // namespace game
