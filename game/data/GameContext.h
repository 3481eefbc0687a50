#pragma once
// Where the game finds its content and keeps its data, and how it runs; the application sets it
// on the world as a service before the first scene loads. Tests that set nothing get the
// built-in content folder (see ContentFolder.h) and a headless run.

#include "game/data/QualityType.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
class PreferenceStore;
}  // namespace engine

namespace game {

struct GameContext {
    std::filesystem::path contentDir;  // the content/ folder
    std::filesystem::path dataDir;     // where the store and caches live; empty: nothing on disk
    bool headless = true;
    std::uint64_t seed = 0;
    // The graphics quality of this run when the command line chose one; it is never stored, so
    // the player's own choice comes back on the next run.
    std::optional<QualityType> quality;
    bool developer = false;  // developer aids on screen (the main menu's add-coins button)
    std::string openScreen;  // a menu screen to open at start, by name (screenshots, checks)
};

// The world's context, or the defaults above with the built-in content folder.
const GameContext& Context(engine::World& world);

// The world's store. A world without one gets a private in-memory store (logged once), so game
// code never has to test for a missing store.
engine::PreferenceStore& Prefs(engine::World& world);

}  // namespace game
