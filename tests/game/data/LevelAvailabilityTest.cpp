/*
 * Checks what LevelFileProblem answers for a level's prefab path. It builds a temporary content
 * folder, publishes it to the world through the GameContext service, and then compares the text
 * for readable, absent, malformed and empty paths.
 */
#include "engine/core/World.h"
#include "game/data/GameContext.h"
#include "game/data/Level.h"
#include "game/data/LevelAvailability.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace game;

TEST(LevelAvailability, ALevelIsPlayableOnlyWithAReadableJsonFile) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before any level is checked.
    std::ofstream(dir.path() / "levels/good.json") << R"({"route": []})";
    std::ofstream(dir.path() / "levels/broken.json") << "{ \"route\": [";
    std::ofstream(dir.path() / "levels/empty.json") << "";
    // A folder with a .json name exists on disk, yet it has to be reported like an absent file.
    std::filesystem::create_directories(dir.path() / "levels/folder.json");
    engine::World world;
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = dir.path();
    world.setService<GameContext>(ctx);

    const struct {
        const char* prefab;
        const char* problem;  // a fragment of the answer; empty: playable
    } cases[] = {{"levels/good.json", ""},
                 {"levels/missing.json", "levels/missing.json: the level file is missing"},
                 {"levels/folder.json", "is missing"},
                 {"levels/broken.json", "levels/broken.json: the level file is not valid JSON"},
                 {"levels/empty.json", "not valid JSON"},
                 {"", "names no content file"}};
    for (const auto& c : cases) {
        const Level level(LevelType::EASY, 100.0f, c.prefab);
        const std::string problem = LevelFileProblem(world, level);
        // Searching for an empty fragment succeeds in any string, so the playable case needs an
        // exact comparison.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.prefab;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.prefab << ": " << problem;
    }
}
