#include "game/data/LevelAvailability.h"

#include "game/data/GameContext.h"
#include "game/data/Level.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace game {

std::string LevelFileProblem(engine::World& world, const Level& level) {
    if (level.levelPrefab.empty()) return "the level names no content file";
    const std::filesystem::path file = Context(world).contentDir / level.levelPrefab;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return file.string() + ": the level file is missing";
    std::ifstream in(file);
    if (!in) return file.string() + ": the level file cannot be read";
    // The file is only checked for being JSON here; what a level must hold is the level loader's
    // business.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return file.string() + ": the level file is not valid JSON";
    return {};
}

}  // namespace game
