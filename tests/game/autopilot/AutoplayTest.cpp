// The command line's autoplay: its argument, its result line, and that a seed repeats a run.

#include "game/autopilot/Autoplay.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using namespace game;

namespace {

TEST(Autoplay, TargetsAreModeColonIndex) {
    // A target is refused unless the whole text parses: the mode is case-sensitive, and the index
    // may carry no sign and no trailing letters. 99999999 would fit an int, so its refusal comes
    // from a bound on the index and not from overflow.
    const std::pair<const char*, std::optional<std::pair<LevelType, int>>> cases[] = {
        {"EASY:3", {{LevelType::EASY, 3}}}, {"HARD:0", {{LevelType::HARD, 0}}}, {"FREE:5", {{LevelType::FREE, 5}}},
        {"easy:3", std::nullopt},           {"EASY", std::nullopt},             {"EASY:", std::nullopt},
        {"EASY:-1", std::nullopt},          {"EASY:1x", std::nullopt},          {"MEDIUM:1", std::nullopt},
        {"EASY:99999999", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        auto got = ParseAutoplayTarget(text);
        // Stops the test on a mismatch, since a later row would only blur which text was parsed
        // wrongly.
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
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(), std::filesystem::copy_options::recursive);
    // Level files are numbered from 1 and indices from 0, so level02.json is what HARD index 1
    // loads. The content was copied first so that the project's own file stays intact.
    std::ofstream(content.path() / "levels" / "hard" / "level02.json") << R"({"format": 1})";
    LaunchOptions o;
    o.dataDir = dir.path();
    o.contentDir = content.path();
    AutoplayLine line;
    EXPECT_EQ(Autoplay(o, {LevelType::HARD, 1}, line), 2);
    EXPECT_EQ(line.result, "error");
    EXPECT_NE(line.problem.find("levels/hard/level02.json: name: missing"), std::string::npos) << line.problem;
    // The same line object is used again, so this call must replace the problem text left by the
    // first.
    EXPECT_EQ(Autoplay(o, {LevelType::EASY, 40}, line), 2);
    EXPECT_NE(line.problem.find("there is no level 40 in EASY"), std::string::npos);
}

}  // namespace

namespace {

// The autopilot drives closed-loop: a truck with half the pull and a lower top speed still wins a
// HARD level with a fuel stop, only more slowly.
TEST(Autoplay, AWeakerTruckStillWinsAHardLevel) {
    testsupport::TempDir dir, content;
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(), std::filesystem::copy_options::recursive);
    const auto vehiclesFile = content.path() / "vehicles.json";
    // The file is read completely before it is opened for writing below, because opening an
    // ofstream truncates it.
    nlohmann::json vehicles = nlohmann::json::parse(std::ifstream(vehiclesFile));
    for (auto& v : vehicles["vehicles"]) {
        v["engineTorque"] = v["engineTorque"].get<float>() * 0.5f;
        v["engineSpeed"] = 60;
    }
    // The temporary stream closes at the end of this statement, so the changed trucks are on disk
    // before Autoplay reads them.
    std::ofstream(vehiclesFile) << vehicles.dump(2);
    LaunchOptions o;
    o.dataDir = dir.path();
    o.contentDir = content.path();
    AutoplayLine line;
    EXPECT_EQ(Autoplay(o, {LevelType::HARD, 0}, line), 0) << line.json();
    EXPECT_GE(line.stars, 2) << line.json();
}

}  // namespace

namespace {

// The clocks are set for a careful drive: the autopilot's usual pace keeps three stars, a crawl at
// under half that pace still wins but with fewer.
TEST(Autoplay, ACrawlWinsWithFewerStarsThanACarefulDrive) {
    for (float cruise : {34.0f, 13.0f}) {
        testsupport::TempDir dir;
        LaunchOptions o;
        o.dataDir = dir.path();
        GameApp app(o);
        app.start();
        auto* levels = LevelsManager::Instance();
        // Mode and level are chosen before the scene loads, so that GamePlay starts on the third
        // EASY level.
        AppDataManager::Instance()->currentGameMode = LevelType::EASY;
        levels->currentSelectedLevel = &levels->easyLevels[2];
        app.world().loadSceneNow("GamePlay");
        Autopilot& pilot = StartAutopilot(app.world(), 1);
        // Set before the first frame runs, so the whole drive uses this pace.
        pilot.singleLevel = true;
        pilot.driver().cruiseKmh = cruise;
        engine::Ref<Autopilot> ref(&pilot);
        // Ends early if the pilot vanishes, leaving the assertion below to report it without
        // touching a dead object.
        app.runHeadless(60 * 400, [&] { return !ref || ref->finished(); });
        ASSERT_TRUE(ref && ref->result().won) << cruise;
        // The threshold of 20 only tells the two cruise speeds, 34 and 13, apart.
        if (cruise > 20.0f)
            EXPECT_EQ(ref->result().stars, 3);
        else
            EXPECT_LT(ref->result().stars, 3);
    }
}

}  // namespace
