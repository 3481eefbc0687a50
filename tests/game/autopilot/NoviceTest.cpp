// The novice driver beside the expert, and the difficulty ramp of the EASY and HARD lists.

#include "game/autopilot/Autoplay.h"
#include "game/autopilot/NoviceDriver.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <set>

using namespace game;

namespace {

TEST(Novice, TheDriverFlagNamesExpertOrNovice) {
    EXPECT_EQ(ParseAutoplayDriver("expert"), AutoplayDriver::Expert);
    EXPECT_EQ(ParseAutoplayDriver("novice"), AutoplayDriver::Novice);
    for (const char* bad : {"", "Novice", "pro", "novice "}) EXPECT_FALSE(ParseAutoplayDriver(bad).has_value()) << bad;
}

// Each seed is another new player, always within a new player's range, and the same seed the same one.
TEST(Novice, TraitsComeFromTheSeedWithinANewPlayersRange) {
    std::set<float> reactions;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const NoviceTraits t = DrawNoviceTraits(seed);
        EXPECT_GE(t.reactionSeconds, 0.3f);
        EXPECT_LE(t.reactionSeconds, 0.5f);
        EXPECT_GE(t.cruiseShare, 0.5f);
        EXPECT_LE(t.cruiseShare, 0.6f);
        EXPECT_GT(t.brakeDecel, 1.1f) << "it brakes later than the expert's careful plan";
        EXPECT_GT(t.overholdSeconds, 0.0f);
        reactions.insert(t.reactionSeconds);
        EXPECT_EQ(DrawNoviceTraits(seed).reactionSeconds, t.reactionSeconds);
    }
    EXPECT_GT(reactions.size(), 150u);
}

nlohmann::json WithoutWallTime(const AutoplayLine& line) {
    auto j = nlohmann::json::parse(line.json());
    j.erase("wall_seconds");
    return j;
}

AutoplayLine Play(LevelType mode, int index, std::uint64_t seed, AutoplayDriver driver) {
    testsupport::TempDir dir;
    LaunchOptions o;
    o.dataDir = dir.path();
    o.seed = seed;
    AutoplayLine line;
    Autoplay(o, {mode, index}, line, false, driver);
    return line;
}

// A new player wins the first and the last EASY level, on two seeds.
TEST(Novice, WinsEasyLevelsOnTwoSeeds) {
    for (int index : {0, 11}) {
        for (std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE("EASY " + std::to_string(index) + ", seed " + std::to_string(seed));
            const AutoplayLine line = Play(LevelType::EASY, index, seed, AutoplayDriver::Novice);
            EXPECT_EQ(line.result, "win") << line.json();
            EXPECT_GE(line.stars, 1) << line.json();
            EXPECT_EQ(nlohmann::json::parse(line.json()).value("driver", ""), "novice");
        }
    }
}

// On the first HARD level the expert keeps three stars; the new player overruns pads, backs onto
// them and comes in again, and finishes later with fewer.
TEST(Novice, IsSlowerThanTheExpertOnAHardLevel) {
    const AutoplayLine expert = Play(LevelType::HARD, 0, 1, AutoplayDriver::Expert);
    ASSERT_EQ(expert.result, "win") << expert.json();
    EXPECT_EQ(expert.stars, 3) << expert.json();
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const AutoplayLine line = Play(LevelType::HARD, 0, seed, AutoplayDriver::Novice);
        EXPECT_EQ(line.result, "win") << line.json();
        EXPECT_LT(line.stars, 3) << line.json();
        EXPECT_LT(line.timeLeft, expert.timeLeft - 5.0f) << line.json() << " against the expert's " << expert.json();
    }
}

// The novice's line says who drove; the expert's stays as it was. One seed repeats the drive,
// another seed gives another one.
TEST(Novice, TheSeedRepeatsTheDriveAndTheLineSaysWhoDrove) {
    const AutoplayLine a = Play(LevelType::EASY, 1, 7, AutoplayDriver::Novice);
    const AutoplayLine b = Play(LevelType::EASY, 1, 7, AutoplayDriver::Novice);
    const AutoplayLine c = Play(LevelType::EASY, 1, 8, AutoplayDriver::Novice);
    EXPECT_EQ(WithoutWallTime(a), WithoutWallTime(b));
    EXPECT_NE(a.simSeconds, c.simSeconds) << a.json() << " / " << c.json();
    const AutoplayLine expert = Play(LevelType::EASY, 1, 7, AutoplayDriver::Expert);
    EXPECT_FALSE(nlohmann::json::parse(expert.json()).contains("driver")) << expert.json();
}

// The ramp, from the level files: along each of the EASY and HARD lists the route grows longer,
// the bends sharper, the road narrower, the steps more and the clock tighter over the expert's
// careful drive.
struct Facts {
    double length = 0.0, meanTurn = 0.0, width = 0.0, slack = 0.0;
    int steps = 0;
};

Facts FactsOf(const nlohmann::json& record) {
    const auto doc = nlohmann::json::parse(
        std::ifstream(testsupport::sourceDir() / "content" / record["levelPrefab"].get<std::string>()));
    Facts f;
    const auto& roads = doc["roads"];
    double turned = 0.0;
    f.width = 1e9;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        const double dx = roads[i]["to"][0].get<double>() - roads[i]["from"][0].get<double>();
        const double dz = roads[i]["to"][1].get<double>() - roads[i]["from"][1].get<double>();
        f.length += std::hypot(dx, dz);
        f.width = std::min(f.width, roads[i].value("width", 12.0));
        if (i == 0) continue;
        const double px = roads[i - 1]["to"][0].get<double>() - roads[i - 1]["from"][0].get<double>();
        const double pz = roads[i - 1]["to"][1].get<double>() - roads[i - 1]["from"][1].get<double>();
        turned += std::fabs(std::atan2(px * dz - pz * dx, px * dx + pz * dz)) * 180.0 / std::numbers::pi;
    }
    f.meanTurn = roads.size() > 1 ? turned / static_cast<double>(roads.size() - 1) : 0.0;
    f.steps = doc["totalPathNumber"].get<int>();
    int pads = 0;
    for (int i = 0; i < f.steps; ++i) pads += doc["points"][static_cast<std::size_t>(i)]["marker"] == "pad" ? 1 : 0;
    // The expert's careful drive, as scripts/make-levels.py sums it: 11 m/s along the road, nine
    // seconds a pad, seven a gate, six for the cut scene and six for the fuel stop.
    const double careful = f.length / 11.0 + 9.0 * pads + 7.0 * (f.steps - pads) +
                           (doc.value("canCutSceneShow", false) ? 6.0 : 0.0) +
                           (doc.contains("fuelStation") ? 6.0 : 0.0);
    f.slack = record["levelTime"].get<double>() / careful;
    return f;
}

TEST(LevelRamp, EachListGetsHarderInOrder) {
    for (const char* mode : {"easy", "hard"}) {
        const auto catalogue = nlohmann::json::parse(
            std::ifstream(testsupport::sourceDir() / "content" / "levels" / (std::string(mode) + ".json")));
        const auto& levels = catalogue["levels"];
        ASSERT_GE(levels.size(), 6u) << mode;
        Facts prev = FactsOf(levels[0]);
        const Facts first = prev;
        for (std::size_t i = 1; i < levels.size(); ++i) {
            SCOPED_TRACE(std::string(mode) + " level " + std::to_string(i + 1));
            const Facts f = FactsOf(levels[i]);
            EXPECT_GE(f.length, prev.length * 0.98);
            EXPECT_GE(f.meanTurn, prev.meanTurn - 2.0);
            EXPECT_LE(f.width, prev.width + 0.05);
            EXPECT_GE(f.steps, prev.steps);
            // A level may keep a little more clock than the one before where play-testing with the
            // novice found it harder than its sum says (make-levels.py's "clock"); the measured ramp
            // is scripts/level-report's to prove.
            EXPECT_LE(f.slack, prev.slack + 0.1);
            prev = f;
        }
        // And by a clear margin from the first level to the last.
        EXPECT_GT(prev.length, first.length * 1.3) << mode;
        EXPECT_GT(prev.meanTurn, first.meanTurn + 20.0) << mode;
        EXPECT_LT(prev.width, first.width - 1.0) << mode;
        EXPECT_LT(prev.slack, first.slack - 0.2) << mode;
    }
}

}  // namespace
