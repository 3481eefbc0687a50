// Level files: every shipped level loads and keeps the rules the route needs; a broken file is
// refused with a line that names file and field.

#include "engine/core/World.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/LevelFile.h"
#include "game/scenes/GameApp.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

using namespace game;
using json = nlohmann::json;

namespace {

// Serves both as the path below the content folder and as the name handed to ParseLevelFile, which
// is why expected messages can begin with it.
const char* kFile = "levels/easy/level01.json";

// Reads the file anew on each call, so a case can edit its copy without affecting the next one. A
// missing file makes json::parse throw, which fails the test.
json ShippedLevel() {
    std::ifstream in(testsupport::sourceDir() / "content" / kFile);
    return json::parse(in);
}

TEST(LevelFile, EveryShippedLevelLoadsAndTogetherTheyUseEveryKind) {
    testsupport::TempDir dir;
    LaunchOptions o;
    o.dataDir = dir.path();
    GameApp app(o);
    app.start();
    auto* levels = LevelsManager::Instance();
    ASSERT_NE(levels, nullptr);
    std::set<std::string> places, kinds;
    // Tallied over all three modes; the checks at the end ask only that each feature occurs
    // somewhere, not in every level or mode.
    int cut = 0, fuel = 0, hurdles = 0, fails = 0, triggers = 0;
    std::size_t easyLength = 0, hardLength = 0;
    for (LevelType t : {LevelType::EASY, LevelType::HARD, LevelType::FREE}) {
        const auto& list = levels->ListOf(t);
        EXPECT_GE(list.size(), t == LevelType::FREE ? 6u : 12u);
        for (const Level& l : list) {
            // The same level goes through both entry points: this one yields only the problem
            // text, LoadLevelFile below also yields the parsed file.
            EXPECT_EQ(CheckLevelFile(app.world(), l), "") << l.levelPrefab;
            LevelLoadResult r = LoadLevelFile(Context(app.world()).contentDir, l.levelPrefab);
            // Has to be an ASSERT, since the next line dereferences r.file.
            ASSERT_TRUE(r.file) << r.problem;
            const LevelFile& f = *r.file;
            // The set lives outside both loops, so a name has to be unique across modes, not just
            // within its own list.
            EXPECT_TRUE(places.insert(f.name).second) << "two levels are called " << f.name;
            kinds.insert(std::string("loader:") + LoaderName(f.currentLoader));
            // Each loader has its own variant field, and only the field of the loader in use is
            // recorded. The prefix keeps equal enum numbers of different loaders apart.
            switch (f.currentLoader) {
                case LevelHandler::Loaders::ConcreteTanker: kinds.insert("concrete:" + std::to_string(static_cast<int>(f.currentConcreteObject))); break;
                case LevelHandler::Loaders::OilTanker: kinds.insert("oil:" + std::to_string(static_cast<int>(f.currentOilObject))); break;
                case LevelHandler::Loaders::VehicleTanker: kinds.insert("vehicle:" + std::to_string(static_cast<int>(f.currentVehicleObject))); break;
            }
            cut += f.canCutSceneShow;
            // Counts a level only when it has both a station and a tank step; a negative
            // pointIndex means the route has no such step.
            fuel += f.fuelStation.has_value() && f.pointIndex(LevelPoint::Action::Tank) >= 0;
            hurdles += !f.hurdles.empty();
            fails += !f.failVolumes.empty();
            for (const auto& p : f.points) triggers += p.marker == LevelPoint::Marker::Trigger;
            // FREE levels also bind to easyLength here, but the condition below keeps their roads
            // out of the sum.
            std::size_t& length = t == LevelType::HARD ? hardLength : easyLength;
            if (t != LevelType::FREE)
                for (const auto& road : f.roads) length += static_cast<std::size_t>(glm::length(road.to - road.from));
        }
    }
    // Three loader entries plus eight variant entries make 11. Repeats merge in the set, so a
    // single variant that no level uses leaves 10 and fails.
    EXPECT_EQ(kinds.size(), 3u + 4u + 1u + 3u) << "every loader kind and load variant";
    EXPECT_GT(cut, 0);
    EXPECT_GT(fuel, 0);
    EXPECT_GT(hurdles, 0);
    EXPECT_GT(fails, 0);
    EXPECT_GT(triggers, 0);
    // Compares the totals of the two lists, not level by level, so adding levels to one list
    // shifts the result too.
    EXPECT_GT(hardLength, easyLength) << "HARD routes are longer";
}

struct BrokenCase {
    const char* what;
    // Edits the parsed shipped level in place, before it is turned back into text.
    std::function<void(json&)> change;
    const char* message;  // a part of the first problem line
};

TEST(LevelFile, ABrokenFileIsRefusedNamingFileAndField) {
    const BrokenCase cases[] = {
        {"fewer points than steps", [](json& j) { j["totalPathNumber"] = 7; },
         "levels/easy/level01.json: points: holds 3 entries; totalPathNumber needs 7"},
        {"fewer texts than steps", [](json& j) { j["instructionText"].erase(1); }, "instructionText: holds 2 entries"},
        {"fewer arrows than steps", [](json& j) { j["pathArrowDirection"].erase(0); }, "pathArrowDirection: holds 2 entries"},
        {"the load as the last step",
         [](json& j) {
             // Dropping the third entry from all three lists and lowering the total to 2 keeps the
             // counts consistent, so the check on the last step is reached instead of a count
             // error. The load at index 1 is then last.
             j["points"].erase(2);
             j["instructionText"].erase(2);
             j["pathArrowDirection"].erase(2);
             j["totalPathNumber"] = 2;
         },
         "points[1].action: the load cannot be the route's last step"},
        {"an unknown loader", [](json& j) { j["currentLoader"] = "MilkTanker"; }, "currentLoader: 'MilkTanker' is none of"},
        {"an unknown variant", [](json& j) { j["currentConcreteObject"] = "Gravel"; }, "currentConcreteObject: 'Gravel'"},
        {"an unknown action", [](json& j) { j["points"][0]["action"] = "wash"; }, "points[0].action: 'wash' is none of"},
        {"a position that is no place", [](json& j) { j["points"][1]["position"] = "here"; }, "points[1].position: expected [x, z]"},
        {"no steps", [](json& j) { j["totalPathNumber"] = 0; }, "totalPathNumber: a route has at least one step"},
        {"the finish before the end",
         [](json& j) { std::swap(j["points"][1], j["points"][2]); }, "points[1].action: the finish is the route's last step"},
        {"a tank without a station",
         [](json& j) {
             // Turns the three-step route into four: the first point, load, tank, finish. The tank
             // is set at index 1 before the insertion pushes it to index 2, and the inserted copy
             // of point 0 then becomes the load. Texts, arrows and the total grow along, leaving
             // the absent station as the fault to report.
             j["points"][1]["action"] = "tank";
             j.erase("fuelStation");
             j["points"].insert(j["points"].begin() + 1, j["points"][0]);
             j["points"][1]["action"] = "load";
             j["instructionText"].push_back("x");
             j["pathArrowDirection"].push_back(j["pathArrowDirection"][0]);
             j["totalPathNumber"] = 4;
         },
         "fuelStation: a route that delivers fuel into a tank needs a fuel station"},
        {"no roads", [](json& j) { j["roads"] = json::array(); }, "roads: a level has at least one road"},
        {"an unknown prop", [](json& j) { j["props"][0]["kind"] = "windmill"; }, "props: unknown prop kind 'windmill'"},
        {"a cut scene with a drive-through load", [](json& j) { j["canCutSceneShow"] = true; j["points"][1]["marker"] = "trigger"; },
         "points[1].marker: a level with a cut scene takes its load on a pad"},
    };
    for (const auto& c : cases) {
        json j = ShippedLevel();
        c.change(j);
        // Goes back through text, so the parser sees what it would read from a file.
        LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_NE(r.problem.find(c.message), std::string::npos) << c.what << ": " << r.problem;
    }
    // The control: with no edit the same path succeeds, so the refusals above come from the edits
    // alone.
    EXPECT_TRUE(ParseLevelFile(ShippedLevel().dump(), kFile).file) << "the unchanged file loads";
}

TEST(LevelFile, AFileThatCannotBeReadOrLeavesTheContentFolderIsRefused) {
    const auto content = testsupport::sourceDir() / "content";
    // Joining an absolute path to the content folder discards the folder, and an empty one yields
    // the folder itself, so both are refused by the path rule, like the one that climbs out. That
    // message names levelPrefab instead of the path.
    const std::pair<const char*, const char*> cases[] = {
        {"levels/easy/missing.json", "levels/easy/missing.json: the level file cannot be read"},
        {"../CMakeLists.txt", "levelPrefab must name a level file inside the content folder"},
        {"/etc/passwd", "levelPrefab must name a level file inside the content folder"},
        {"", "levelPrefab must name a level file inside the content folder"},
        {"levels/easy.json", "levels/easy.json: "},
    };
    for (const auto& [path, message] : cases) {
        LevelLoadResult r = LoadLevelFile(content, path);
        EXPECT_FALSE(r.file) << path;
        EXPECT_NE(r.problem.find(message), std::string::npos) << path << ": " << r.problem;
    }
    // Compared whole, not as a fragment. The second argument is just the label put before the
    // problem; no x.json has to exist.
    EXPECT_EQ(ParseLevelFile("{not json", "x.json").problem, "x.json: not valid JSON");
}

}  // namespace
