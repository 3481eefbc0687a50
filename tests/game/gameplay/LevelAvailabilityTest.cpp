#include "engine/core/World.h"
#include "game/data/GameContext.h"
#include "game/data/Level.h"
#include "game/gameplay/LevelFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace game;

// The level select marks a level unavailable with the level loader's own answer: a file that is
// missing, not a level, or a level that breaks its rules.
TEST(LevelAvailability, ALevelIsPlayableOnlyWithAFileTheLoaderTakes) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    std::filesystem::copy_file(testsupport::sourceDir() / "content/levels/easy/level01.json",
                               dir.path() / "levels/good.json");
    std::ofstream(dir.path() / "levels/not-a-level.json") << R"({"route": []})";
    std::ofstream(dir.path() / "levels/broken.json") << "{ \"route\": [";
    std::ofstream(dir.path() / "levels/empty.json") << "";
    std::filesystem::create_directories(dir.path() / "levels/folder.json");
    engine::World world;
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = dir.path();
    world.setService<GameContext>(ctx);

    const struct {
        const char* prefab;
        const char* problem;  // a fragment of the answer; empty: playable
    } cases[] = {{"levels/good.json", ""},
                 {"levels/not-a-level.json", "levels/not-a-level.json: points: missing"},
                 {"levels/missing.json", "levels/missing.json: the level file cannot be read"},
                 {"levels/folder.json", "folder.json"},
                 {"levels/broken.json", "levels/broken.json"},
                 {"levels/empty.json", "levels/empty.json"},
                 {"", "levelPrefab"}};
    for (const auto& c : cases) {
        const Level level(LevelType::EASY, 100.0f, c.prefab);
        const std::string problem = CheckLevelFile(world, level);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.prefab;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.prefab << ": " << problem;
    }
}
