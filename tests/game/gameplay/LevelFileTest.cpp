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

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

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
    auto* levels = LevelsManager::Instance(app.world());
    ASSERT_NE(levels, nullptr);
    std::set<std::string> places, kinds;
    int cut = 0, fuel = 0, hurdles = 0, fails = 0, triggers = 0;
    std::size_t easyLength = 0, hardLength = 0;
    for (LevelType t : {LevelType::EASY, LevelType::HARD, LevelType::FREE}) {
        const auto& list = levels->ListOf(t);
        EXPECT_GE(list.size(), t == LevelType::FREE ? 6u : 12u);
        for (const Level& l : list) {
            EXPECT_EQ(CheckLevelFile(app.world(), l), "") << l.levelPrefab;
            LevelLoadResult r = LoadLevelFile(Context(app.world()).contentDir, l.levelPrefab);
            ASSERT_TRUE(r.file) << r.problem;
            const LevelFile& f = *r.file;
            EXPECT_TRUE(places.insert(f.name).second) << "two levels are called " << f.name;
            kinds.insert(std::string("loader:") + LoaderName(f.currentLoader));
            switch (f.currentLoader) {
                case LevelHandler::Loaders::ConcreteTanker:
                    kinds.insert("concrete:" + std::to_string(static_cast<int>(f.currentConcreteObject)));
                    break;
                case LevelHandler::Loaders::OilTanker:
                    kinds.insert("oil:" + std::to_string(static_cast<int>(f.currentOilObject)));
                    break;
                case LevelHandler::Loaders::VehicleTanker:
                    kinds.insert("vehicle:" + std::to_string(static_cast<int>(f.currentVehicleObject)));
                    break;
            }
            cut += f.canCutSceneShow;
            fuel += f.fuelStation.has_value() && f.pointIndex(LevelPoint::Action::Tank) >= 0;
            hurdles += !f.hurdles.empty();
            fails += !f.failVolumes.empty();
            for (const auto& p : f.points) triggers += p.marker == LevelPoint::Marker::Trigger;
            std::size_t& length = t == LevelType::HARD ? hardLength : easyLength;
            if (t != LevelType::FREE)
                for (const auto& road : f.roads) length += static_cast<std::size_t>(glm::length(road.to - road.from));
        }
    }
    EXPECT_EQ(kinds.size(), 3u + 4u + 1u + 3u) << "every loader kind and load variant";
    EXPECT_GT(cut, 0);
    EXPECT_GT(fuel, 0);
    EXPECT_GT(hurdles, 0);
    EXPECT_GT(fails, 0);
    EXPECT_GT(triggers, 0);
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
        {"fewer arrows than steps", [](json& j) { j["pathArrowDirection"].erase(0); },
         "pathArrowDirection: holds 2 entries"},
        {"the load as the last step",
         [](json& j) {
             j["points"].erase(2);
             j["instructionText"].erase(2);
             j["pathArrowDirection"].erase(2);
             j["totalPathNumber"] = 2;
         },
         "points[1].action: the load cannot be the route's last step"},
        {"an unknown loader", [](json& j) { j["currentLoader"] = "MilkTanker"; },
         "currentLoader: 'MilkTanker' is none of"},
        {"an unknown variant", [](json& j) { j["currentConcreteObject"] = "Gravel"; },
         "currentConcreteObject: 'Gravel'"},
        {"an unknown action", [](json& j) { j["points"][0]["action"] = "wash"; },
         "points[0].action: 'wash' is none of"},
        {"a position that is no place", [](json& j) { j["points"][1]["position"] = "here"; },
         "points[1].position: expected [x, z]"},
        {"no steps", [](json& j) { j["totalPathNumber"] = 0; }, "totalPathNumber: a route has at least one step"},
        {"the finish before the end", [](json& j) { std::swap(j["points"][1], j["points"][2]); },
         "points[1].action: the finish is the route's last step"},
        {"a tank without a station",
         [](json& j) {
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
        {"an unknown kind in the dressing",
         [](json& j) {
             j["dressing"] = {"bush", "windmill"};
         },
         "dressing[1]: unknown prop kind 'windmill'"},
        {"a dressing that is not a name", [](json& j) { j["dressing"] = {3}; },
         "dressing[0]: expected the name of a kind of prop"},
        {"a cut scene with a drive-through load",
         [](json& j) {
             j["canCutSceneShow"] = true;
             j["points"][1]["marker"] = "trigger";
         },
         "points[1].marker: a level with a cut scene takes its load on a pad"},
    };
    for (const auto& c : cases) {
        json j = ShippedLevel();
        c.change(j);
        LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_NE(r.problem.find(c.message), std::string::npos) << c.what << ": " << r.problem;
    }
    EXPECT_TRUE(ParseLevelFile(ShippedLevel().dump(), kFile).file) << "the unchanged file loads";
}

// Solid scenery keeps out of the margin beside the road; lamp posts and cones (which give way) and
// hurdles (which are meant to be in the way) may stand in it.
TEST(LevelFile, SolidSceneryInsideTheRoadsMarginIsRefusedNamingTheThing) {
    // Places a thing beside the middle of the first road, `gap` metres past its edge, on the side
    // away from the second road.
    const json level = ShippedLevel();
    const glm::vec2 a(level["roads"][0]["from"][0].get<float>(), level["roads"][0]["from"][1].get<float>());
    const glm::vec2 b(level["roads"][0]["to"][0].get<float>(), level["roads"][0]["to"][1].get<float>());
    const glm::vec2 next(level["roads"][1]["to"][0].get<float>(), level["roads"][1]["to"][1].get<float>());
    const float width = level["roads"][0]["width"].get<float>();
    const glm::vec2 along = glm::normalize(b - a);
    glm::vec2 across(-along.y, along.x);
    if (glm::dot(across, next - b) > 0.0f) across = -across;
    const float heading = glm::degrees(std::atan2(-along.x, -along.y));
    auto beside = [&](float gap) {
        const glm::vec2 p = (a + b) * 0.5f + across * (width * 0.5f + gap);
        return json::array({p.x, p.y});
    };
    const int container = [&] {
        for (std::size_t i = 0; i < level["props"].size(); ++i)
            if (level["props"][i]["kind"] == "container") return static_cast<int>(i);
        return -1;
    }();
    ASSERT_GE(container, 0) << "the depot level has a container";
    const std::string at = "props[" + std::to_string(container) + "]";
    auto move = [&](json& j, float gap, float turn) {
        j["props"][container]["position"] = beside(gap);
        j["props"][container]["heading"] = heading + turn;
    };
    const struct {
        const char* what;
        std::function<void(json&)> change;
        const char* message;  // a part of the problem; empty when the file loads
    } cases[] = {
        {"a container 2 m from the edge", [&](json& j) { move(j, 2.0f + 1.25f, 0.0f); },
         "levels/easy/level01.json: props[N]: a solid prop (container) inside the road's margin: 2.0 m from the edge of roads[0]; solid scenery keeps 4 m clear"},
        {"a container turned across the road, its end 2.75 m from the edge", [&](json& j) { move(j, 5.75f, 90.0f); },
         "props[N]: a solid prop (container) inside the road's margin"},
        {"a building on the road", [&](json& j) { j["buildings"][0]["position"] = beside(-3.0f); },
         "buildings[0]: a building inside the road's margin: on roads[0]"},
        {"a tree 3 m from the edge", [&](json& j) { j["trees"][0] = beside(3.0f + kTreeTrunk * 0.5f); },
         "trees[0]: a tree inside the road's margin: 3.0 m from the edge of roads[0]"},
        {"a container just past the margin", [&](json& j) { move(j, 4.2f + 1.25f, 0.0f); }, ""},
        {"a lamp post at the kerb",
         [&](json& j) {
             j["props"][0] = {{"kind", "lamp"}, {"position", beside(0.5f)}};
         },
         ""},
        {"a cone on the road",
         [&](json& j) {
             j["props"][0] = {{"kind", "cone"}, {"position", beside(-2.0f)}};
         },
         ""},
        {"a hurdle on the shoulder",
         [&](json& j) {
             j["hurdles"] = json::array({{{"position", beside(1.0f)}, {"size", {1.0, 1.2, 3.0}}}});
         },
         ""},
    };
    for (const auto& c : cases) {
        json j = level;
        c.change(j);
        LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
        std::string message = c.message;
        if (auto n = message.find("props[N]"); n != std::string::npos) message.replace(n, 8, at);
        if (message.empty()) {
            EXPECT_TRUE(r.file) << c.what << ": " << r.problem;
        } else {
            EXPECT_FALSE(r.file) << c.what;
            EXPECT_NE(r.problem.find(message), std::string::npos) << c.what << ": " << r.problem;
        }
    }
}

TEST(LevelFile, AFileThatCannotBeReadOrLeavesTheContentFolderIsRefused) {
    const auto content = testsupport::sourceDir() / "content";
    const std::pair<const char*, const char*> cases[] = {
        {"levels/easy/missing.json", "levels/easy/missing.json: the level file cannot be read"},
        {"../CMakeLists.txt", "levelPrefab must name a level file inside the content folder"},
        {"/etc/passwd", "levelPrefab must name a level file inside the content folder"},
        {"", "levelPrefab must name a level file inside the content folder"},
        {"levels/easy.json", "levels/easy.json: "},
    };
    // A name from the catalogue begins every problem line: a huge one is refused, quoted in part.
    const std::string huge = "levels/" + std::string(1'000'000, 'n') + ".json";
    const std::string problem = LoadLevelFile(content, huge).problem;
    EXPECT_NE(problem.find("...' (1000012 bytes): levelPrefab: a path of at most 255 characters, got 1000012"),
              std::string::npos)
        << problem.substr(0, 300);
    EXPECT_LT(problem.size(), 200u);
    for (const auto& [path, message] : cases) {
        LevelLoadResult r = LoadLevelFile(content, path);
        EXPECT_FALSE(r.file) << path;
        EXPECT_NE(r.problem.find(message), std::string::npos) << path << ": " << r.problem;
    }
    EXPECT_EQ(ParseLevelFile("{not json", "x.json").problem, "x.json: not valid JSON");
}

// The shipped level with one of everything a level may hold, so every field can be spoilt.
json FullLevel() {
    json j = ShippedLevel();
    j["cutSceneSeconds"] = 5.0;
    j["hurdles"] = json::array({{{"position", {10.0, 12.0}}, {"size", {1.0, 1.0, 1.0}}, {"heading", 10.0}}});
    j["failVolumes"] = json::array({{{"position", {30.0, 32.0}}, {"size", {4.0, 1.0, 4.0}}}});
    j["fuelStation"] = {{"position", {20.0, 22.0}}, {"heading", 90.0}};
    return j;
}

// The file's text with the value at `pointer` written as `literal`, which may be a number no JSON
// library holds (1e999).
std::string WithLiteral(json j, const std::string& pointer, const std::string& literal) {
    j[json::json_pointer(pointer)] = "@BAD@";
    std::string text = j.dump();
    text.replace(text.find("\"@BAD@\""), 7, literal);
    return text;
}

TEST(LevelFile, ANumberBeyondItsFieldOrAnyFloatIsRefusedNamingTheField) {
    ASSERT_TRUE(ParseLevelFile(FullLevel().dump(), kFile).file) << ParseLevelFile(FullLevel().dump(), kFile).problem;
    const std::pair<const char*, const char*> fields[] = {
        {"/ground/size/0", "ground.size"},
        {"/ground/color/1", "ground.color"},
        {"/ground/sky/2", "ground.sky"},
        {"/spawn/position/0", "spawn.position"},
        {"/spawn/heading", "spawn.heading"},
        {"/finishCamera/position/1", "finishCamera.position"},
        {"/finishCamera/lookAt/2", "finishCamera.lookAt"},
        {"/cutSceneSeconds", "cutSceneSeconds"},
        {"/points/0/position/1", "points[0].position"},
        {"/points/1/heading", "points[1].heading"},
        {"/points/0/padSize/0", "points[0].padSize"},
        {"/pathArrowDirection/2/position/0", "pathArrowDirection[2].position"},
        {"/pathArrowDirection/0/heading", "pathArrowDirection[0].heading"},
        {"/roads/0/from/0", "roads[0].from"},
        {"/roads/1/to/1", "roads[1].to"},
        {"/roads/0/width", "roads[0].width"},
        {"/buildings/0/position/0", "buildings[0].position"},
        {"/buildings/0/size/1", "buildings[0].size"},
        {"/buildings/0/heading", "buildings[0].heading"},
        {"/buildings/0/color/0", "buildings[0].color"},
        {"/trees/3/1", "trees[3]"},
        {"/props/0/position/1", "props[0].position"},
        {"/props/0/heading", "props[0].heading"},
        {"/coins/2/0", "coins[2]"},
        {"/hurdles/0/position/0", "hurdles[0].position"},
        {"/hurdles/0/size/2", "hurdles[0].size"},
        {"/hurdles/0/heading", "hurdles[0].heading"},
        {"/failVolumes/0/size/0", "failVolumes[0].size"},
        {"/fuelStation/position/0", "fuelStation.position"},
        {"/fuelStation/heading", "fuelStation.heading"},
        {"/totalPathNumber", "totalPathNumber"},
        {"/format", "format"},
    };
    // Past every float, past every double, and past what the field means (a heading of 400
    // degrees, a place 20 km out, a box 2 km across).
    const char* values[] = {"1e39", "1e300", "-1e300", "1e999", "-1e999", "20000"};
    for (const auto& [pointer, field] : fields)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(pointer) + " = " + value);
            LevelLoadResult r = ParseLevelFile(WithLiteral(FullLevel(), pointer, value), kFile);
            EXPECT_FALSE(r.file);
            EXPECT_NE(r.problem.find(std::string(kFile) + ": " + field + ": "), std::string::npos) << r.problem;
            EXPECT_EQ(r.problem.find("not valid JSON"), std::string::npos) << r.problem;
        }
    struct Named {
        const char* pointer;
        const char* value;
        const char* line;
    };
    const Named named[] = {
        {"/points/1/heading", "400", "points[1].heading: expected -360 to 360, got 400"},
        {"/buildings/0/size/0", "2000", "buildings[0].size: expected 0 to 1000, got 2000"},
        {"/spawn/position/1", "20000", "spawn.position: expected -10000 to 10000, got 20000"},
        {"/trees/0/0", "1e39", "trees[0]: number out of range (1e+39)"},
    };
    for (const Named& n : named) {
        const std::string problem = ParseLevelFile(WithLiteral(FullLevel(), n.pointer, n.value), kFile).problem;
        EXPECT_NE(problem.find(n.line), std::string::npos) << problem;
    }
    EXPECT_NE(ParseLevelFile(WithLiteral(FullLevel(), "/spawn/heading", "1e999"), kFile)
                  .problem.find("spawn.heading: number out of range (1e999)"),
              std::string::npos);
}

TEST(LevelFile, AWholeNumberBeyondItsTypeIsRefusedNotWrappedRound) {
    struct Case {
        const char* pointer;
        const char* value;
        const char* line;
    };
    const Case cases[] = {
        // 4294967297 is 2^32 + 1: read straight into an int it is 1, the only format there is.
        {"/format", "4294967297", "format: expected a whole number from -2147483648 to 2147483647, got 4294967297"},
        {"/format", "18446744073709551615", "format: expected a whole number"},
        {"/format", "-4294967295", "format: expected a whole number"},
        {"/totalPathNumber", "4294967299", "totalPathNumber: expected a whole number"},
        {"/totalPathNumber", "65", "totalPathNumber: a route has at most 64 steps"},
        {"/totalPathNumber", "3.5", "totalPathNumber: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value);
        LevelLoadResult r = ParseLevelFile(WithLiteral(ShippedLevel(), c.pointer, c.value), kFile);
        EXPECT_FALSE(r.file);
        EXPECT_NE(r.problem.find(c.line), std::string::npos) << r.problem;
    }
}

TEST(LevelFile, ANullWhereSomethingIsNeededIsRefused) {
    const BrokenCase cases[] = {
        {"a null fuel station with a tank step",
         [](json& j) {
             j["points"][0]["action"] = "tank";
             j["fuelStation"] = nullptr;
         },
         "fuelStation: expected an object"},
        {"a null ground", [](json& j) { j["ground"] = nullptr; }, "ground: expected an object"},
        {"a null finish camera", [](json& j) { j["finishCamera"] = nullptr; }, "finishCamera: expected an object"},
        {"a null spawn", [](json& j) { j["spawn"] = nullptr; }, "spawn: expected an object"},
        {"a null point", [](json& j) { j["points"][0] = nullptr; }, "points[0]: expected an object"},
        {"a null heading", [](json& j) { j["points"][0]["heading"] = nullptr; },
         "points[0].heading: expected a number"},
        {"a null list", [](json& j) { j["trees"] = nullptr; }, "trees: expected a list"},
        {"a null name", [](json& j) { j["name"] = nullptr; }, "name: expected a text"},
    };
    for (const auto& c : cases) {
        json j = ShippedLevel();
        c.change(j);
        LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_NE(r.problem.find(c.message), std::string::npos) << c.what << ": " << r.problem;
    }
}

TEST(LevelFile, EveryListHasALimitAndALongerOneIsRefusedNamingIt) {
    const std::pair<const char*, std::size_t> lists[] = {
        {"points", kMaxLevelSteps},
        {"instructionText", kMaxLevelSteps},
        {"pathArrowDirection", kMaxLevelSteps},
        {"roads", kMaxLevelRoads},
        {"buildings", kMaxLevelBuildings},
        {"trees", kMaxLevelTrees},
        {"props", kMaxLevelProps},
        {"coins", kMaxLevelCoins},
        {"hurdles", kMaxLevelHurdles},
        {"failVolumes", kMaxLevelFailVolumes},
    };
    for (const auto& [key, limit] : lists) {
        SCOPED_TRACE(key);
        for (std::size_t n : {limit, limit + 1}) {
            json j = FullLevel();
            const json first = j[key][0];
            j[key] = json::array();
            for (std::size_t i = 0; i < n; ++i) j[key].push_back(first);
            LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
            const std::string line = std::string(kFile) + ": " + key + ": holds " + std::to_string(n) +
                                     " entries; a level has at most " + std::to_string(limit);
            if (n == limit) {
                EXPECT_EQ(r.problem.find(line), std::string::npos) << "a full list is still a list";
            } else {
                EXPECT_FALSE(r.file);
                EXPECT_NE(r.problem.find(line), std::string::npos) << r.problem.substr(0, 300);
            }
        }
    }
    // The route's rules stop a full route of the same step; every other full list loads.
    json full = FullLevel();
    for (const char* key : {"roads", "buildings", "trees", "props", "coins", "hurdles", "failVolumes"}) {
        const json first = full[key][0];
        const std::size_t limit = std::string(key) == "trees" ? kMaxLevelTrees : 10;
        for (std::size_t i = full[key].size(); i < limit; ++i) full[key].push_back(first);
    }
    EXPECT_TRUE(ParseLevelFile(full.dump(), kFile).file);
}

TEST(LevelFile, ATextBeyondItsLengthIsRefusedAndQuotedOnlyInPart) {
    const BrokenCase cases[] = {
        {"a long name", [](json& j) { j["name"] = std::string(81, 'n'); },
         "name: a text of at most 80 characters, got 81"},
        {"a huge name", [](json& j) { j["name"] = std::string(10'000'000, 'n'); },
         "name: a text of at most 80 characters"},
        {"a long place", [](json& j) { j["place"] = std::string(200, 'p'); }, "place: a text of at most 80 characters"},
        {"a long instruction", [](json& j) { j["instructionText"][1] = std::string(201, 'i'); },
         "instructionText[1]: a text of at most 200 characters, got 201"},
        {"a huge unknown loader", [](json& j) { j["currentLoader"] = std::string(150, 'L'); },
         "currentLoader: 'LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL...' (150 bytes) is none of"},
    };
    for (const auto& c : cases) {
        json j = ShippedLevel();
        c.change(j);
        LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_NE(r.problem.find(c.message), std::string::npos) << c.what << ": " << r.problem.substr(0, 300);
        EXPECT_LT(r.problem.size(), 200u) << c.what << ": the problem quotes a bounded part of the file";
    }
}

TEST(LevelFile, ThousandsOfMistakesAreNamedTwentyAndCounted) {
    json j = ShippedLevel();
    j["trees"] = json::array();
    for (int i = 0; i < 1500; ++i) j["trees"].push_back({"x", "z"});
    const std::string problem = ParseLevelFile(j.dump(), kFile).problem;
    EXPECT_EQ(std::count(problem.begin(), problem.end(), '\n'), 20) << problem.substr(0, 300);
    EXPECT_EQ(problem.rfind("levels/easy/level01.json: trees[0]: expected a number", 0), 0u) << problem.substr(0, 300);
    EXPECT_NE(problem.find("\nlevels/easy/level01.json: and 1480 more mistakes"), std::string::npos)
        << problem.substr(problem.size() - 200);
}

// A level file that is no file is refused at once, naming it: a pipe would wait in open() for a
// writer, a link to /dev/zero would read until memory runs out.
TEST(LevelFile, AFileThatIsNoFileOrFarTooLargeIsRefusedBeforeItIsRead) {
    testsupport::TempDir content;
    const auto dir = content.path() / "levels/easy";
    std::filesystem::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    std::ofstream(dir / "large.json") << "{}";
    std::filesystem::resize_file(dir / "large.json", kMaxLevelFileBytes + 1);
    const std::pair<const char*, std::string> cases[] = {
        {"levels/easy/pipe.json", "levels/easy/pipe.json: the level file is a named pipe, not a regular file"},
        {"levels/easy/zero.json", "levels/easy/zero.json: the level file is a device, not a regular file"},
        {"levels/easy/folder.json", "levels/easy/folder.json: the level file is a folder, not a file"},
        {"levels/easy/large.json", "levels/easy/large.json: the level file is too large (" +
                                       std::to_string(kMaxLevelFileBytes + 1) + " bytes; at most " +
                                       std::to_string(kMaxLevelFileBytes) + ")"},
    };
    for (const auto& [path, message] : cases) {
        LevelLoadResult r = LoadLevelFile(content.path(), path);
        EXPECT_FALSE(r.file) << path;
        EXPECT_EQ(r.problem, message) << path;
    }
}

}  // namespace
