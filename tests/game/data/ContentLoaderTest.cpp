/*
 * Feeds the content loader broken, odd and good JSON files and checks what it reports and what it
 * still hands over. The builders at the top make valid records, which tables then spoil in one
 * place, so an error can be traced to a single change. A test writes its files to a temporary
 * folder, loads through a ContentLoader and reads errors(), where a line names the file, the field
 * and the problem. Levels and trucks are cut at the first bad record because their position
 * matters, while avatars lose only the bad one. The closing tests hold the project's own content
 * to rules that span files.
 */
#include "game/data/ContentLoader.h"
#include "game/gameplay/TruckTemplates.h"

#include "engine/core/Log.h"
#include "game/data/AppDataManager.h"
#include "game/data/JsonFile.h"
#include "tests/game/data/DataTestWorld.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

using game::ContentLoader;
using game::LevelType;
using nlohmann::json;

namespace {

// Valid as it stands, so a test that spoils one field knows where the error comes from. The
// numbers are exact in a float, 40.5 included, which lets RecordsKeepTheirValues compare them with
// ==.
json levelRecord(const char* type = "EASY") {
    return {{"type", type},
            {"starsTime", 60},
            {"boostSpeed", 40.5},
            {"levelTime", 150},
            {"levelPrefab", "levels/easy/level01.json"}};
}

// The values grow with the index so that records can be told apart: index 1 gives price 1000,
// speed 70, torque 1000, steering 26 and brake 1600. Several fields read as floats are written as
// whole numbers here, which the loader has to accept.
json truckRecord(int i) {
    return {{"vehiclePrefab", "Truck" + std::to_string(i)},
            {"vehicleCategoryName", "TANKER"},
            {"vehicleName", "Hauler " + std::to_string(i)},
            {"vehiclePrice", 1000 * i},
            {"canEngineBehaviourChange", true},
            {"garageVehicleSize", 1},
            {"engineSpeed", 60 + 10 * i},
            {"engineTorque", 900 + 100 * i},
            {"steeringAngle", 25 + i},
            {"brake", 1500 + 100 * i}};
}

json avatarRecord(int id, const char* type = "SOFT", int price = 0) {
    return {{"ID", id}, {"type", type}, {"price", price}};
}

json listOf(const char* name, int count, const std::function<json(int)>& record) {
    // Set up as an array explicitly, since a default json value is null and a count of 0 would
    // otherwise write null instead of an empty list.
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(record(i));
    // The JSON library reads a braced list of pairs that start with a string as an object, so this
    // is one object with the list under `name`.
    return {{name, list}};
}

// Creates missing parent folders, as for levels/easy.json. The unnamed stream closes at the end of
// its statement, so the text is complete on disk before a loader opens it.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Levels count three times because each mode has a file of its own. fileOf and load both switch
// over these values, so a new one needs a branch in each.
enum class Catalogue { Easy, Hard, Free, Vehicles, Avatars };

// One row is one file with one mistake, expected to give exactly one error. The text is a function
// so that large documents, such as 20000 avatars or a name of a million letters, are built only
// when their row runs.
struct BrokenFile {
    const char* name;
    Catalogue catalogue;
    std::function<std::string()> text;
    const char* message;  // a fragment of the one expected line
    // For a spoiled level or truck this equals the index of the bad record, as the list is cut
    // there. For avatars it is the count less one: 4 records with one bad keep 3.
    int kept;             // records that come through
};

// Builds `count` good records and lets `spoil` change the one at `bad`, counted from 0. The index
// must be below `count`: the library's [] on a list grows it with nulls instead of failing, which
// would add further broken records.
std::string withLevel(int count, int bad, const std::function<void(json&)>& spoil, const char* type = "EASY") {
    json doc = listOf("levels", count, [&](int) { return levelRecord(type); });
    spoil(doc["levels"][static_cast<std::size_t>(bad)]);
    return doc.dump(2);
}

// Works like withLevel, on records whose values depend on their index, so the other trucks stay
// valid and distinct.
std::string withTruck(int count, int bad, const std::function<void(json&)>& spoil) {
    json doc = listOf("vehicles", count, truckRecord);
    spoil(doc["vehicles"][static_cast<std::size_t>(bad)]);
    return doc.dump(2);
}

// The lambda is needed because avatarRecord takes three parameters, and its defaults are lost when
// it is passed as a function of one int.
std::string withAvatar(int count, int bad, const std::function<void(json&)>& spoil) {
    json doc = listOf("avatars", count, [](int i) { return avatarRecord(i); });
    spoil(doc["avatars"][static_cast<std::size_t>(bad)]);
    return doc.dump(2);
}

// Messages are spelled out in full wording, limits included: 1001 levels against 1000, 105 trucks
// against 100. Changing a limit or a wording in the loader means changing the matching row.
const BrokenFile kBrokenFiles[] = {
    // A list past its limit keeps its first records, as one with a bad record does.
    {"too many levels", Catalogue::Easy,
     [] {
         // One record over the limit is the smallest list that triggers the cut, and exactly the
         // limit comes through.
         return listOf("levels", static_cast<int>(game::kMaxLevelRecords) + 1, [](int) { return levelRecord(); })
             .dump();
     },
     "content/levels/easy.json: levels: holds 1001 entries; the first 1000 are read", 1000},
    {"too many trucks", Catalogue::Vehicles,
     [] { return listOf("vehicles", static_cast<int>(game::kMaxVehicleRecords) + 5, truckRecord).dump(); },
     "content/vehicles.json: vehicles: holds 105 entries; the first 100 are read", 100},
    {"too many avatars", Catalogue::Avatars,
     [] { return listOf("avatars", 20000, [](int i) { return avatarRecord(i); }).dump(); },
     "content/avatars.json: avatars: holds 20000 entries; the first 1000 are read", 1000},
    {"number as text", Catalogue::Easy, [] { return withLevel(5, 3, [](json& r) { r["levelTime"] = "long"; }); },
     "content/levels/easy.json: levels[3].levelTime: expected a number", 3},
    {"missing field", Catalogue::Easy, [] { return withLevel(2, 0, [](json& r) { r.erase("levelPrefab"); }); },
     "content/levels/easy.json: levels[0].levelPrefab: missing", 0},
    {"unknown mode", Catalogue::Hard,
     [] {
         // The other records must carry HARD too; with the default EASY each of them would be an
         // error in this file, and the row expects one.
         return withLevel(
             3, 1, [](json& r) { r["type"] = "MEDIUM"; }, "HARD");
     },
     "content/levels/hard.json: levels[1].type: unknown mode \"MEDIUM\" (expected \"HARD\")", 1},
    {"mode of another list", Catalogue::Free,
     [] {
         // EASY is a mode the loader knows, so the message differs from the one for MEDIUM above:
         // the mode is valid but sits in the wrong list.
         return withLevel(
             3, 2, [](json& r) { r["type"] = "EASY"; }, "FREE");
     },
     "content/levels/free.json: levels[2].type: mode \"EASY\" does not belong in this list (expected \"FREE\")", 2},
    {"lower-case mode", Catalogue::Easy, [] { return withLevel(1, 0, [](json& r) { r["type"] = "easy"; }); },
     "levels[0].type: unknown mode \"easy\"", 0},
    {"mode as number", Catalogue::Easy, [] { return withLevel(1, 0, [](json& r) { r["type"] = 1; }); },
     "levels[0].type: expected a string", 0},
    {"no time on the clock", Catalogue::Easy, [] { return withLevel(2, 1, [](json& r) { r["levelTime"] = 0; }); },
     "levels[1].levelTime: must be above 0 seconds", 1},
    {"level file outside content", Catalogue::Easy,
     [] { return withLevel(2, 1, [](json& r) { r["levelPrefab"] = "../../secret.json"; }); },
     "levels[1].levelPrefab: expected the name of a level file inside the content folder", 1},
    {"record not an object", Catalogue::Easy, [] { return withLevel(2, 1, [](json& r) { r = 7; }); },
     "content/levels/easy.json: levels[1]: expected an object", 1},
    {"empty list", Catalogue::Easy, [] { return std::string(R"({"levels": []})"); },
     "content/levels/easy.json: levels: the list is empty", 0},
    {"list missing", Catalogue::Hard, [] { return std::string(R"({"level": []})"); },
     "content/levels/hard.json: levels: missing", 0},
    {"list not a list", Catalogue::Hard, [] { return std::string(R"({"levels": {"type": "HARD"}})"); },
     "content/levels/hard.json: levels: expected a list", 0},
    {"not JSON", Catalogue::Easy, [] { return std::string(R"({"levels": [ {"type": "EASY",)"); },
     "content/levels/easy.json: not valid JSON: parse error at line 1", 0},
    {"list at the top", Catalogue::Vehicles, [] { return std::string("[]"); },
     "content/vehicles.json: expected an object at the top", 0},
    {"huge name", Catalogue::Vehicles,
     [] { return withTruck(3, 1, [](json& r) { r["vehicleName"] = std::string(1'000'000, 'n'); }); },
     "content/vehicles.json: vehicles[1].vehicleName: a text of at most 2048 characters, got 1000000", 1},
    {"negative price", Catalogue::Vehicles, [] { return withTruck(3, 1, [](json& r) { r["vehiclePrice"] = -5; }); },
     "content/vehicles.json: vehicles[1].vehiclePrice: must not be negative", 1},
    {"fractional price", Catalogue::Vehicles, [] { return withTruck(3, 2, [](json& r) { r["vehiclePrice"] = 2.5; }); },
     "vehicles[2].vehiclePrice: expected a whole number", 2},
    {"price beyond 32 bits", Catalogue::Vehicles,
     [] { return withTruck(3, 2, [](json& r) { r["vehiclePrice"] = 99999999999LL; }); },
     "vehicles[2].vehiclePrice: expected a whole number that fits 32 bits", 2},
    {"flag as text", Catalogue::Vehicles,
     [] { return withTruck(2, 0, [](json& r) { r["canEngineBehaviourChange"] = "yes"; }); },
     "vehicles[0].canEngineBehaviourChange: expected true or false", 0},
    {"name as number", Catalogue::Vehicles, [] { return withTruck(2, 1, [](json& r) { r["vehicleName"] = 5; }); },
     "vehicles[1].vehicleName: expected a string", 1},
    {"negative bar", Catalogue::Vehicles, [] { return withTruck(2, 1, [](json& r) { r["brake"] = -1; }); },
     "vehicles[1].brake: must not be negative", 1},
    {"empty truck list", Catalogue::Vehicles, [] { return std::string(R"({"vehicles": []})"); },
     "content/vehicles.json: vehicles: the list is empty", 0},
    // Avatars are keyed by ID, so only the bad record is left out.
    {"duplicate avatar", Catalogue::Avatars, [] { return withAvatar(4, 2, [](json& r) { r["ID"] = 1; }); },
     "content/avatars.json: avatars[2].ID: duplicate avatar ID 1 (first used by avatars[1])", 3},
    {"unknown buy type", Catalogue::Avatars, [] { return withAvatar(4, 0, [](json& r) { r["type"] = "FREE"; }); },
     "avatars[0].type: unknown buy type \"FREE\" (expected \"WATCH\", \"SOFT\" or \"HARD\")", 3},
    {"negative avatar price", Catalogue::Avatars, [] { return withAvatar(4, 3, [](json& r) { r["price"] = -1; }); },
     "avatars[3].price: must not be negative", 3},
    {"negative avatar ID", Catalogue::Avatars, [] { return withAvatar(2, 1, [](json& r) { r["ID"] = -4; }); },
     "avatars[1].ID: must not be negative", 1},
    {"avatar ID as text", Catalogue::Avatars, [] { return withAvatar(2, 1, [](json& r) { r["ID"] = "1"; }); },
     "avatars[1].ID: expected a whole number", 1},
    {"empty avatar list", Catalogue::Avatars, [] { return std::string(R"({"avatars": []})"); },
     "content/avatars.json: avatars: the list is empty", 0},
};

// Level file names come from the loader itself, so the tests follow a rename there, while the
// other two names are repeated here.
std::string fileOf(Catalogue c) {
    switch (c) {
        case Catalogue::Easy: return ContentLoader::LevelsFile(LevelType::EASY);
        case Catalogue::Hard: return ContentLoader::LevelsFile(LevelType::HARD);
        case Catalogue::Free: return ContentLoader::LevelsFile(LevelType::FREE);
        case Catalogue::Vehicles: return "vehicles.json";
        case Catalogue::Avatars: return "avatars.json";
    }
    // Reached only with a value outside the enumeration, as each named one returns above.
    return {};
}

// Runs the loader call that belongs to the catalogue and answers how many records came through, so
// that table tests need not care about the different list types.
int load(ContentLoader& loader, Catalogue c) {
    switch (c) {
        case Catalogue::Easy: return loader.loadLevels(LevelType::EASY).count();
        case Catalogue::Hard: return loader.loadLevels(LevelType::HARD).count();
        case Catalogue::Free: return loader.loadLevels(LevelType::FREE).count();
        case Catalogue::Vehicles: return loader.loadVehicles().count();
        case Catalogue::Avatars: return static_cast<int>(loader.loadAvatars().size());
    }
    // No row expects a negative count, so a value that slipped through the switch fails its
    // comparison.
    return -1;
}

TEST(ContentLoader, ABrokenFileIsNamedWithItsFieldAndWhatIsValidComesThrough) {
    for (const BrokenFile& c : kBrokenFiles) {
        SCOPED_TRACE(c.name);
        // A new folder per row keeps the file of an earlier row from being read, and the new
        // loader below starts with no errors.
        testsupport::TempDir content;
        writeFile(content.path() / fileOf(c.catalogue), c.text());
        // Must be in place before the load, because the loader logs a mistake as it finds it.
        engine::log::Capture log;
        ContentLoader loader(content.path());
        EXPECT_EQ(load(loader, c.catalogue), c.kept);
        // Stops the test unless there is exactly one error, since the next line reads the first
        // entry.
        ASSERT_EQ(loader.errors().size(), 1u) << ::testing::PrintToString(loader.errors());
        EXPECT_NE(loader.errors()[0].find(c.message), std::string::npos) << loader.errors()[0];
        EXPECT_FALSE(loader.ok());
        EXPECT_TRUE(log.contains(c.message)) << "the mistake is also logged";
    }
}

TEST(ContentLoader, AMissingFileIsNamedAndGivesAnEmptyList) {
    testsupport::TempDir content;
    ContentLoader loader(content.path());
    EXPECT_TRUE(loader.loadVehicles().empty());
    EXPECT_TRUE(loader.loadLevels(LevelType::HARD).empty());
    // Errors pile up in the loader over several calls, in the order of the loads. A catalogue file
    // that is missing is a mistake, unlike an absent app-data.json.
    EXPECT_EQ(loader.errors(), (std::vector<std::string>{"content/vehicles.json: cannot be read (no such file)",
                                                         "content/levels/hard.json: cannot be read (no such file)"}));
}

TEST(ContentLoader, EveryMistakeOfAFileIsNamedInOnePass) {
    testsupport::TempDir content;
    json doc = listOf("levels", 6, [](int) { return levelRecord(); });
    doc["levels"][1].erase("starsTime");
    // Record 1 now has two mistakes, one missing field and one of the wrong kind. Both must be
    // named, so reading a record does not stop at its first problem.
    doc["levels"][1]["boostSpeed"] = true;
    // Null is present but not a number, so it is reported as a wrong kind and not as missing.
    // Record 4 lies behind the cut at record 1 and is still checked.
    doc["levels"][4]["levelTime"] = nullptr;
    writeFile(content.path() / "levels/easy.json", doc.dump());
    ContentLoader loader(content.path());
    // Progress is stored by position: nothing after the first bad record may take its place.
    EXPECT_EQ(loader.loadLevels(LevelType::EASY).count(), 1);
    EXPECT_EQ(loader.errors(), (std::vector<std::string>{
                                   "content/levels/easy.json: levels[1].starsTime: missing",
                                   "content/levels/easy.json: levels[1].boostSpeed: expected a number",
                                   "content/levels/easy.json: levels[4].levelTime: expected a number",
                               }));
}

TEST(ContentLoader, RecordsKeepTheirValues) {
    testsupport::TempDir content;
    json levels = listOf("levels", 1, [](int) { return levelRecord("HARD"); });
    writeFile(content.path() / "levels/hard.json", levels.dump());
    writeFile(content.path() / "vehicles.json", listOf("vehicles", 2, truckRecord).dump());
    // Neither the type, the price nor the ID matches what avatarRecord or the list position would
    // give by default, so a value that was filled in instead of read would show.
    writeFile(content.path() / "avatars.json", json{{"avatars", {avatarRecord(7, "WATCH", 300)}}}.dump());
    ContentLoader loader(content.path());
    game::LevelsList hard = loader.loadLevels(LevelType::HARD);
    game::VehicleList trucks = loader.loadVehicles();
    std::vector<game::UserAvatar> avatars = loader.loadAvatars();
    EXPECT_TRUE(loader.ok()) << ::testing::PrintToString(loader.errors());
    ASSERT_EQ(hard.count(), 1);
    EXPECT_EQ(hard[0].type, LevelType::HARD);
    EXPECT_EQ(hard[0].starsTime, 60.0f);
    EXPECT_EQ(hard[0].boostSpeed, 40.5f);
    EXPECT_EQ(hard[0].levelTime, 150.0f);
    EXPECT_EQ(hard[0].levelPrefab, "levels/easy/level01.json");
    ASSERT_EQ(trucks.count(), 2);
    // The second truck is checked because the first has price 0, which a field that was never read
    // might show as well.
    const game::Vehicle& t = trucks[1];
    EXPECT_EQ(t.vehiclePrefab, "Truck1");
    EXPECT_EQ(t.vehicleCategoryName, "TANKER");
    EXPECT_EQ(t.vehicleName, "Hauler 1");
    EXPECT_EQ(t.vehiclePrice, 1000);
    EXPECT_TRUE(t.canEngineBehaviourChange);
    EXPECT_EQ(t.garageVehicleSize, 1.0f);
    EXPECT_EQ(t.engineSpeed, 70.0f);
    EXPECT_EQ(t.engineTorque, 1000.0f);
    EXPECT_EQ(t.steeringAngle, 26.0f);
    EXPECT_EQ(t.brake, 1600.0f);
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars[0].ID, 7);
    EXPECT_EQ(avatars[0].type, game::UserAvatar::BuyType::WATCH);
    EXPECT_EQ(avatars[0].price, 300);
}

// --- every field against every kind of wrong value ---

enum class Kind { Number, Integer, Flag, Text };

// Names one field of one catalogue and the kind of value it takes, which decides the wrong values
// that are tried on it.
struct FieldOf {
    Catalogue catalogue;
    const char* field;
    Kind kind;
};

// Holds each field that the record builders write; the level fields are tried through the EASY
// list only. A field added to a record is left out of the sweep until it gets a row here.
const FieldOf kFields[] = {
    {Catalogue::Easy, "type", Kind::Text},
    {Catalogue::Easy, "starsTime", Kind::Number},
    {Catalogue::Easy, "boostSpeed", Kind::Number},
    {Catalogue::Easy, "levelTime", Kind::Number},
    {Catalogue::Easy, "levelPrefab", Kind::Text},
    {Catalogue::Vehicles, "vehiclePrefab", Kind::Text},
    {Catalogue::Vehicles, "vehicleCategoryName", Kind::Text},
    {Catalogue::Vehicles, "vehicleName", Kind::Text},
    {Catalogue::Vehicles, "vehiclePrice", Kind::Integer},
    {Catalogue::Vehicles, "canEngineBehaviourChange", Kind::Flag},
    {Catalogue::Vehicles, "garageVehicleSize", Kind::Number},
    {Catalogue::Vehicles, "engineSpeed", Kind::Number},
    {Catalogue::Vehicles, "engineTorque", Kind::Number},
    {Catalogue::Vehicles, "steeringAngle", Kind::Number},
    {Catalogue::Vehicles, "brake", Kind::Number},
    {Catalogue::Avatars, "ID", Kind::Integer},
    {Catalogue::Avatars, "type", Kind::Text},
    {Catalogue::Avatars, "price", Kind::Integer},
};

struct WrongValue {
    const char* literal;  // as written in the file
    // The kinds of field that must reject the literal. A kind left out of the list is skipped: 2.5
    // is no whole number, but it is fine where any number is taken.
    std::vector<Kind> wrongFor;
    // When set, it must match the rest of the error exactly; when null, only the file, record and
    // field named in the error are compared.
    const char* problem;  // the expected problem, or nullptr for the kind's own wording
};

// 1e999 is too large for a double, so the range is reported whatever kind the field takes, even
// text. 1e39 fits a double but lies above the float limit of about 3.4e38. The 30-digit number is
// about 1.2e29, so it passes as a number and fails as an integer. In the last row the oversized
// number sits inside an object, and the error still has to name the field around it.
const WrongValue kWrongValues[] = {
    {"1e999", {Kind::Number, Kind::Integer, Kind::Flag, Kind::Text}, "number out of range (1e999)"},
    {"-1E+400", {Kind::Number, Kind::Integer, Kind::Flag, Kind::Text}, "number out of range (-1E+400)"},
    {"1e39", {Kind::Number, Kind::Integer, Kind::Flag, Kind::Text}, nullptr},  // fits a double, not a float
    {"123456789012345678901234567890", {Kind::Integer, Kind::Flag, Kind::Text}, nullptr},
    {"2.5", {Kind::Integer, Kind::Flag, Kind::Text}, nullptr},
    {"\"12\"", {Kind::Number, Kind::Integer, Kind::Flag}, nullptr},
    {"true", {Kind::Number, Kind::Integer, Kind::Text}, nullptr},
    {"null", {Kind::Number, Kind::Integer, Kind::Flag, Kind::Text}, nullptr},
    {"[1]", {Kind::Number, Kind::Integer, Kind::Flag, Kind::Text}, nullptr},
    {"{\"a\": 1e999}", {Kind::Number, Kind::Integer, Kind::Flag, Kind::Text}, nullptr},
};

// A three-record catalogue whose middle record holds `literal` in `field`, written as raw text so
// that values no JSON library would write (1e999) reach the loader.
std::string catalogueWith(Catalogue c, const char* field, const std::string& literal) {
    json doc;
    // Picks the list name by catalogue; the three level lists share one name.
    const char* list = c == Catalogue::Vehicles ? "vehicles" : c == Catalogue::Avatars ? "avatars" : "levels";
    doc = listOf(list, 3, [c](int i) {
        return c == Catalogue::Vehicles ? truckRecord(i) : c == Catalogue::Avatars ? avatarRecord(i) : levelRecord();
    });
    // A marker text takes the place of the value, because the library could not write 1e999
    // itself. It must not appear anywhere else in the records.
    doc[list][1][field] = "@@wrong@@";
    std::string text = doc.dump(2);
    // Replaces 11 characters, the 9 of the marker and its 2 quotes, so the literal lands bare, as
    // in "levelTime": 1e999. A literal that should be text brings its own quotes.
    text.replace(text.find("\"@@wrong@@\""), 11, literal);
    return text;
}

TEST(ContentLoader, EveryFieldNamesAWrongValueAndTheGameGoesOnWithTheRest) {
    for (const FieldOf& f : kFields) {
        for (const WrongValue& w : kWrongValues) {
            // Passes over pairs in which the value would be right for the field.
            if (std::find(w.wrongFor.begin(), w.wrongFor.end(), f.kind) == w.wrongFor.end()) continue;
            SCOPED_TRACE(std::string(f.field) + " = " + w.literal);
            testsupport::TempDir content;
            writeFile(content.path() / fileOf(f.catalogue), catalogueWith(f.catalogue, f.field, w.literal));
            ContentLoader loader(content.path());
            // Starts at -1, which is not a count either branch below expects.
            int kept = -1;
            // The JSON library itself raises an error while parsing a number such as 1e999. The
            // loader has to deal with that inside the call and still deliver the good records.
            ASSERT_NO_THROW(kept = load(loader, f.catalogue));
            // Levels and trucks are stored by position: the bad record and those after it go.
            EXPECT_EQ(kept, f.catalogue == Catalogue::Avatars ? 2 : 1);
            ASSERT_EQ(loader.errors().size(), 1u) << ::testing::PrintToString(loader.errors());
            const std::string list = f.catalogue == Catalogue::Vehicles  ? "vehicles"
                                     : f.catalogue == Catalogue::Avatars ? "avatars"
                                                                         : "levels";
            // Record 1 is the middle of three and the one catalogueWith spoils, for example
            // "content/vehicles.json: vehicles[1].brake: ".
            const std::string where = "content/" + fileOf(f.catalogue) + ": " + list + "[1]." + f.field + ": ";
            // rfind with position 0 can match only at the start, so this tests a prefix without
            // searching the rest of the line.
            EXPECT_EQ(loader.errors()[0].rfind(where, 0), 0u) << loader.errors()[0];
            if (w.problem) {
                EXPECT_EQ(loader.errors()[0], where + w.problem);
            }
        }
    }
}

// --- files that are no files ---

TEST(ContentLoader, AFileThatCannotBeReadIsNamedWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        // Compared as the start of the problem, so rows whose message goes on with details, such
        // as a parse position, give only the fixed part.
        const char* problem;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
         "is a folder, not a file"},
        {"a symbolic-link loop",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directories(p.parent_path());
             // Each link names the other, so the path never resolves and the system's own error
             // text ends up in the message.
             std::filesystem::create_symlink(p.filename().string() + ".b", p);
             std::filesystem::create_symlink(p.filename(), p.string() + ".b");
         },
         "cannot be read (Too many levels of symbolic links)"},
        {"a broken link",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directories(p.parent_path());
             std::filesystem::create_symlink("gone.json", p);
         },
         "cannot be read (no such file)"},
        {"a pipe",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directories(p.parent_path());
             // A failed ASSERT inside a lambda leaves only the lambda, so the load below would
             // still run and report on a missing file. The loader has to recognise the pipe before
             // opening it, as a pipe without a writer would block.
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         "is a named pipe, not a regular file"},
        {"a device",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directories(p.parent_path());
             // The link itself is harmless; the loader must judge what it leads to, here a device
             // whose data never ends.
             std::filesystem::create_symlink("/dev/zero", p);
         },
         "is a device, not a regular file"},
        {"an empty file", [](const std::filesystem::path& p) { writeFile(p, ""); }, "not valid JSON: "},
        {"far too large",
         [](const std::filesystem::path& p) {
             writeFile(p, "{}");
             // Stretches the file to one byte over the limit without writing that much data. The
             // stretched part reads as zero bytes, which are not JSON either, so the expected
             // message also shows that the size is checked before parsing.
             std::filesystem::resize_file(p, game::kMaxJsonFileBytes + 1);
         },
         "is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir content;
        c.make(content.path() / "vehicles.json");
        ContentLoader loader(content.path());
        EXPECT_TRUE(loader.loadVehicles().empty());
        ASSERT_EQ(loader.errors().size(), 1u);
        EXPECT_EQ(loader.errors()[0].rfind("content/vehicles.json: " + std::string(c.problem), 0), 0u)
            << loader.errors()[0];
    }
}

// --- app-data.json ---

struct AppDataFile : ::testing::Test {
    // The world comes before `app`, which is added to it, and each test gets its own world and its
    // own empty content folder.
    datatest::DataTestWorld t;
    testsupport::TempDir content;
    game::AppDataManager* app = t.add<game::AppDataManager>("AppDataManager");
};

TEST_F(AppDataFile, AnAbsentFileKeepsTheDefaultsQuietly) {
    ContentLoader loader(content.path());
    loader.loadAppData(*app);
    // This file is optional: its absence is no error and changes nothing, while a missing
    // catalogue is reported.
    EXPECT_TRUE(loader.ok());
    EXPECT_EQ(app->freeCurrencyReward, 1000);
}

TEST_F(AppDataFile, FieldsThatAreGivenOverrideTheDefaults) {
    writeFile(content.path() / "app-data.json",
              R"({"freeCurrencyReward": 250, "reviveCurrencyCost": 900, "vehicleSize": 1.5, "SCENE_MAIN": "Menu2"})");
    // No scene names are given to this loader, and it takes "Menu2" as it is. Names are checked
    // only after setSceneNames has been called.
    ContentLoader loader(content.path());
    loader.loadAppData(*app);
    EXPECT_TRUE(loader.ok()) << ::testing::PrintToString(loader.errors());
    EXPECT_EQ(app->freeCurrencyReward, 250);
    EXPECT_EQ(app->reviveCurrencyCost, 900);
    EXPECT_EQ(app->vehicleSize, 1.5f);
    EXPECT_EQ(app->SCENE_MAIN, "Menu2");
    // A field that the file does not mention keeps its default, though the other scene name was
    // given.
    EXPECT_EQ(app->SCENE_GAMEPLAY, "GamePlay");
}

TEST_F(AppDataFile, SceneNamesMustBeScenesOfTheGame) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: taken
    };
    // Names are compared with their case, so "gameplay" is refused while "GamePlay" is known. The
    // last row swaps the two scenes, which is allowed, as each name only has to be a known one.
    const Case cases[] = {
        {R"({"SCENE_MAIN": "Nowhere"})",
         "content/app-data.json: SCENE_MAIN: \"Nowhere\" is not a scene of the game (known: \"GamePlay\", \"MainMenu\")"},
        {R"({"SCENE_GAMEPLAY": "gameplay"})", "content/app-data.json: SCENE_GAMEPLAY: \"gameplay\" is not a scene"},
        {R"({"SCENE_MAIN": 1e999})", "content/app-data.json: SCENE_MAIN: number out of range (1e999)"},
        {R"({"SCENE_MAIN": "GamePlay", "SCENE_GAMEPLAY": "MainMenu"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This is the fixture's one manager under another name, not a new object, so both scene
        // names are put back before each row; otherwise the values of one row would reach the
        // next.
        game::AppDataManager& fresh = *app;
        fresh.SCENE_MAIN = "MainMenu";
        fresh.SCENE_GAMEPLAY = "GamePlay";
        writeFile(content.path() / "app-data.json", c.text);
        ContentLoader loader(content.path());
        // Has to come before loadAppData, which checks the scene names against this list.
        loader.setSceneNames({"GamePlay", "MainMenu"});
        loader.loadAppData(fresh);
        if (!c.error) {
            EXPECT_TRUE(loader.ok()) << ::testing::PrintToString(loader.errors());
            EXPECT_EQ(fresh.SCENE_MAIN, "GamePlay");
            continue;
        }
        ASSERT_EQ(loader.errors().size(), 1u);
        EXPECT_EQ(loader.errors()[0].rfind(c.error, 0), 0u) << loader.errors()[0];
        // A refused name must not be written to the manager at all, not even for the field that
        // was wrong.
        EXPECT_EQ(fresh.SCENE_MAIN, "MainMenu") << "the default stays";
        EXPECT_EQ(fresh.SCENE_GAMEPLAY, "GamePlay");
    }
}

TEST_F(AppDataFile, AWrongFieldKeepsItsDefaultAndIsNamed) {
    // Four of the five fields are wrong, each in its own way, and vehicleSize is valid. It must be
    // taken although its neighbours are refused, so the file is judged field by field.
    writeFile(content.path() / "app-data.json",
              R"({"freeCurrencyReward": "lots", "reviveCurrencyCost": -1, "vehicleSize": 2, "cameraHigh": 3,
                  "cameraDistnce": -1e999})");
    ContentLoader loader(content.path());
    loader.loadAppData(*app);
    // The unknown field comes last although it stands before cameraDistnce in the text: known
    // fields are read first and leftovers reported afterwards. A misspelt cameraHigh is thus named
    // instead of being silently ignored.
    EXPECT_EQ(loader.errors(), (std::vector<std::string>{
                                   "content/app-data.json: freeCurrencyReward: expected a whole number",
                                   "content/app-data.json: reviveCurrencyCost: must not be negative",
                                   "content/app-data.json: cameraDistnce: number out of range (-1e999)",
                                   "content/app-data.json: cameraHigh: unknown field",
                               }));
    EXPECT_EQ(app->freeCurrencyReward, 1000);
    EXPECT_EQ(app->reviveCurrencyCost, 2000);
    EXPECT_EQ(app->vehicleSize, 2.0f);
    EXPECT_EQ(app->cameraDistnce, 9.0f);
}

// --- the project's own content ---

struct ProjectContent : ::testing::Test {
    // Declared before `loader`, which is built from it; the other way round the loader would read
    // a path that does not exist yet.
    std::filesystem::path dir = testsupport::sourceDir() / "content";
    ContentLoader loader{dir};
};

TEST_F(ProjectContent, LoadsWithoutAnyMistake) {
    datatest::DataTestWorld t;
    auto* app = t.add<game::AppDataManager>("AppDataManager");
    // Most counts are lower bounds, so content may grow without touching this test. The number of
    // trucks is exact, and the next test relies on it.
    EXPECT_GE(loader.loadLevels(LevelType::EASY).count(), 12);
    EXPECT_GE(loader.loadLevels(LevelType::HARD).count(), 12);
    EXPECT_GE(loader.loadLevels(LevelType::FREE).count(), 6);
    EXPECT_EQ(loader.loadVehicles().count(), 6);
    EXPECT_GE(loader.loadAvatars().size(), 12u);
    loader.loadAppData(*app);
    // One loader did all the loads above, so this single check covers mistakes from each of the
    // files.
    EXPECT_TRUE(loader.ok()) << ::testing::PrintToString(loader.errors());
    EXPECT_EQ(app->SCENE_MAIN, "MainMenu");
    EXPECT_EQ(app->SCENE_GAMEPLAY, "GamePlay");
}

TEST_F(ProjectContent, TrucksRiseAndTheLastIsStrongestInEveryBar) {
    game::VehicleList trucks = loader.loadVehicles();
    // Stops here on a wrong count, because the next line reads the first truck.
    ASSERT_EQ(trucks.count(), 6);
    EXPECT_EQ(trucks[0].vehiclePrice, 0);
    for (int i = 0; i < trucks.count(); ++i) {
        const game::Vehicle& v = trucks[static_cast<std::size_t>(i)];
        EXPECT_EQ(v.vehiclePrefab, "Truck" + std::to_string(i));
        // The first truck has no predecessor to compare with. For the others each value must be
        // strictly above the one before, so the last truck comes out strongest in each bar.
        if (i == 0) continue;
        const game::Vehicle& before = trucks[static_cast<std::size_t>(i - 1)];
        EXPECT_GT(v.vehiclePrice, before.vehiclePrice) << i;
        EXPECT_GT(v.engineSpeed, before.engineSpeed) << i;
        EXPECT_GT(v.engineTorque, before.engineTorque) << i;
        EXPECT_GT(v.steeringAngle, before.steeringAngle) << i;
        EXPECT_GT(v.brake, before.brake) << i;
    }
    // Level start hands these values to the truck, so they are the ones its template is tuned for.
    for (const game::Vehicle& v : trucks) {
        // Truck and template are matched by prefab name, and a null result means that no template
        // has that name. A change of speed or torque in vehicles.json needs the same change in the
        // template.
        const game::TruckTemplate* t = game::FindTruckTemplate(v.vehiclePrefab);
        ASSERT_NE(t, nullptr) << v.vehiclePrefab;
        EXPECT_FLOAT_EQ(v.engineSpeed, t->maxSpeed) << v.vehiclePrefab;
        EXPECT_FLOAT_EQ(v.engineTorque, t->engineTorque) << v.vehiclePrefab;
    }
}

TEST_F(ProjectContent, AvatarsCoverEveryWayOfGettingOneAndEachHasAPicture) {
    const auto avatars = loader.loadAvatars();
    // Each flag is raised by at least one matching avatar and stays up; all four must be up after
    // the loop.
    bool freeSoft = false, pricedSoft = false, watch = false, hard = false;
    std::set<int> ids;
    for (const auto& a : avatars) {
        using B = game::UserAvatar::BuyType;
        freeSoft = freeSoft || (a.type == B::SOFT && a.price == 0);
        pricedSoft = pricedSoft || (a.type == B::SOFT && a.price > 0);
        watch = watch || a.type == B::WATCH;
        hard = hard || a.type == B::HARD;
        ids.insert(a.ID);
        // Pictures are found by avatar ID, not by list position, so avatar 7 needs 7.png.
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Avatars-assets" / (std::to_string(a.ID) + ".png")))
            << "picture of avatar " << a.ID;
    }
    EXPECT_TRUE(freeSoft && pricedSoft && watch && hard);
    EXPECT_TRUE(ids.count(0)) << "the first avatar, current on a fresh install";
    const auto* first = &avatars.front();
    // A price of 0 with any type but WATCH counts as owned without a stored key, the rule
    // AvatarTest checks. A free WATCH avatar would leave a new player with a current avatar they
    // do not own.
    EXPECT_TRUE(first->type != game::UserAvatar::BuyType::WATCH && first->price == 0)
        << "avatar 0 is owned on a fresh install";
}

TEST_F(ProjectContent, LevelRecordsNameTheirLevelFiles) {
    for (LevelType mode : {LevelType::EASY, LevelType::HARD, LevelType::FREE}) {
        game::LevelsList list = loader.loadLevels(mode);
        // The set drops repeated names, so equal sizes below mean that no file is used twice. It
        // is new for each mode, so a file shared between two modes would not be noticed here.
        std::set<std::string> files;
        for (const game::Level& l : list) {
            EXPECT_EQ(l.type, mode);
            EXPECT_GT(l.levelTime, 0.0f);
            files.insert(l.levelPrefab);
        }
        EXPECT_EQ(files.size(), list.size()) << "each level has its own file";
    }
}

}  // namespace
