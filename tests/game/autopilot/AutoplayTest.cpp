// The command line's autoplay: its argument, its result line, and that a seed repeats a run.

#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Autoplay.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using namespace game;

namespace {

TEST(Autoplay, TargetsAreModeColonIndex) {
    const std::pair<const char*, std::optional<std::pair<LevelType, int>>> cases[] = {
        {"EASY:3", {{LevelType::EASY, 3}}},
        {"HARD:0", {{LevelType::HARD, 0}}},
        {"FREE:5", {{LevelType::FREE, 5}}},
        {"easy:3", std::nullopt},
        {"EASY", std::nullopt},
        {"EASY:", std::nullopt},
        {"EASY:-1", std::nullopt},
        {"EASY:1x", std::nullopt},
        {"MEDIUM:1", std::nullopt},
        {"EASY:99999999", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        auto got = ParseAutoplayTarget(text);
        ASSERT_EQ(got.has_value(), want.has_value()) << text;
        if (got) {
            EXPECT_EQ(got->mode, want->first) << text;
            EXPECT_EQ(got->index, want->second) << text;
        }
    }
}

// Real elapsed time differs between two runs even with the same seed, so it is dropped before the
// lines are compared.
nlohmann::json WithoutWallTime(const AutoplayLine& line) {
    auto j = nlohmann::json::parse(line.json());
    j.erase("wall_seconds");
    return j;
}

TEST(Autoplay, TheSameSeedGivesTheSameLine) {
    AutoplayLine first, second;
    for (AutoplayLine* line : {&first, &second}) {
        // Each run gets its own empty data folder, so nothing saved by the first run can change
        // the second.
        testsupport::TempDir dir;
        LaunchOptions o;
        o.dataDir = dir.path();
        o.seed = 42;
        EXPECT_EQ(Autoplay(o, {LevelType::FREE, 1}, *line), 0) << line->json();
    }
    EXPECT_EQ(first.result, "win");
    EXPECT_GE(first.stars, 1);
    EXPECT_GT(first.simSeconds, 10.0);
    // Parsed JSON is compared, so every remaining field must agree, not just the result.
    EXPECT_EQ(WithoutWallTime(first), WithoutWallTime(second));
    for (const char* key : {"mode", "level", "result", "stars", "coins", "time_left", "sim_seconds", "wall_seconds"})
        EXPECT_TRUE(nlohmann::json::parse(first.json()).contains(key)) << key;
}

TEST(Autoplay, ALevelThatDoesNotLoadOrExistIsNotPlayable) {
    testsupport::TempDir dir, content;
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    std::ofstream(content.path() / "levels" / "hard" / "level02.json") << R"({"format": 1})";
    LaunchOptions o;
    o.dataDir = dir.path();
    o.contentDir = content.path();
    AutoplayLine line;
    EXPECT_EQ(Autoplay(o, {LevelType::HARD, 1}, line), 2);
    EXPECT_EQ(line.result, "error");
    EXPECT_NE(line.problem.find("levels/hard/level02.json: name: missing"), std::string::npos) << line.problem;
    EXPECT_EQ(Autoplay(o, {LevelType::EASY, 40}, line), 2);
    EXPECT_NE(line.problem.find("there is no level 40 in EASY"), std::string::npos);
}

}  // namespace

namespace {

// The autopilot drives closed-loop: a truck with half the pull and a lower top speed still wins a
// HARD level with a fuel stop, only more slowly.
TEST(Autoplay, AWeakerTruckStillWinsAHardLevel) {
    testsupport::TempDir dir, content;
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    const auto vehiclesFile = content.path() / "vehicles.json";
    nlohmann::json vehicles = nlohmann::json::parse(std::ifstream(vehiclesFile));
    for (auto& v : vehicles["vehicles"]) {
        v["engineTorque"] = v["engineTorque"].get<float>() * 0.5f;
        v["engineSpeed"] = 60;
    }
    std::ofstream(vehiclesFile) << vehicles.dump(2);
    // The first HARD level with a fuel station.
    const auto hard = nlohmann::json::parse(std::ifstream(content.path() / "levels" / "hard.json"));
    int withFuel = -1;
    for (std::size_t i = 0; i < hard["levels"].size() && withFuel < 0; ++i) {
        const auto file =
            nlohmann::json::parse(std::ifstream(content.path() / hard["levels"][i]["levelPrefab"].get<std::string>()));
        if (file.contains("fuelStation")) withFuel = static_cast<int>(i);
    }
    ASSERT_GE(withFuel, 0);
    LaunchOptions o;
    o.dataDir = dir.path();
    o.contentDir = content.path();
    AutoplayLine line;
    EXPECT_EQ(Autoplay(o, {LevelType::HARD, withFuel}, line), 0) << line.json();
    // Half the pull, with a tank that weighs what it carries, on a clock set for the real trucks:
    // a win with time to spare, though not always the second star.
    EXPECT_GE(line.stars, 1) << line.json();
    EXPECT_GT(line.timeLeft, 30.0f) << line.json();
}

}  // namespace

namespace {

// The clocks are set for a careful drive: the autopilot's usual pace keeps three stars on an open
// EASY level and two or three on a HARD one with sharp bends and hurdles, a crawl at under half
// that pace still wins but with fewer.
TEST(Autoplay, ACrawlWinsWithFewerStarsThanACarefulDrive) {
    for (auto [mode, index] : {std::pair{LevelType::EASY, 2}, std::pair{LevelType::HARD, 6}}) {
        for (float cruise : {34.0f, 13.0f}) {
            SCOPED_TRACE(std::string(mode == LevelType::EASY ? "EASY " : "HARD ") + std::to_string(index) + " at " +
                         std::to_string(cruise) + " km/h");
            testsupport::TempDir dir;
            LaunchOptions o;
            o.dataDir = dir.path();
            GameApp app(o);
            app.start();
            auto* levels = LevelsManager::Instance(app.world());
            AppDataManager::Instance(app.world())->currentGameMode = mode;
            levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
            app.world().loadSceneNow("GamePlay");
            Autopilot& pilot = StartAutopilot(app.world(), 1);
            pilot.singleLevel = true;
            pilot.driver().cruiseKmh = cruise;
            engine::Ref<Autopilot> ref(&pilot);
            app.runHeadless(60 * 600, [&] { return !ref || ref->finished(); });
            ASSERT_TRUE(ref && ref->result().won);
            if (cruise > 20.0f && mode == LevelType::HARD)
                EXPECT_GE(ref->result().stars, 2);
            else if (cruise > 20.0f)
                EXPECT_EQ(ref->result().stars, 3);
            else
                EXPECT_LT(ref->result().stars, 3);
        }
    }
}

}  // namespace

namespace {

// Every level of a mode is won by a careful drive, on the trucks' real physics: sharp HARD bends
// with hurdles just past them, fuel stops, cut scenes and drive-through gates. EASY and FREE with
// three stars; the tighter HARD clocks leave two or three.
class EveryLevel : public testing::TestWithParam<std::pair<LevelType, const char*>> {};

TEST_P(EveryLevel, IsWonWithThreeStarsOrTwoOnHard) {
    const auto [mode, file] = GetParam();
    const auto catalogue = nlohmann::json::parse(std::ifstream(testsupport::sourceDir() / "content" / "levels" / file));
    const int count = static_cast<int>(catalogue["levels"].size());
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        testsupport::TempDir dir;
        LaunchOptions o;
        o.dataDir = dir.path();
        o.seed = 5;
        AutoplayLine line;
        EXPECT_EQ(Autoplay(o, {mode, i}, line), 0) << line.json();
        if (mode == LevelType::HARD)
            EXPECT_GE(line.stars, 2) << line.json();
        else
            EXPECT_EQ(line.stars, 3) << line.json();
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, EveryLevel,
                         testing::Values(std::pair{LevelType::EASY, "easy.json"},
                                         std::pair{LevelType::HARD, "hard.json"},
                                         std::pair{LevelType::FREE, "free.json"}),
                         [](const auto& info) { return std::string(info.param.second).substr(0, 4); });

}  // namespace
