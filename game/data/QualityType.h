#pragma once
// The graphics quality the player picks in the settings. There is no value 0: a stored value
// outside 1 to 3 selects nothing.

namespace game {

enum class QualityType : int {
    LOW = 1,
    MEDIUM = 2,
    HIGH = 3,
};

// The renderer's quality level for a choice (1, 3, 5); 0 for a value that names no quality, which
// callers treat as "leave the current level alone".
constexpr int EngineQualityLevel(QualityType quality) {
    switch (quality) {
        case QualityType::LOW: return 1;
        case QualityType::MEDIUM: return 3;
        case QualityType::HIGH: return 5;
    }
    return 0;
}

}  // namespace game
