/*
 * Turns the JSON catalogues into checked game data. The three list loaders share one path:
 * openList parses the file and hands over its records, a fresh ContentFields reads each record,
 * and the record is kept or dropped by that reader's ok(). App data takes a shorter path and
 * writes straight into the manager, field by field. Mistakes from each load gather in the same
 * errors_, which is not cleared between loads, so ok() speaks for everything loaded so far. Scene
 * names have to be set before loadAppData to have an effect.
 */
#include "game/data/ContentLoader.h"

#include "engine/core/Log.h"
#include "game/data/AppDataManager.h"
#include "game/data/ContentFields.h"
#include "game/data/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace game {

using nlohmann::json;
using Presence = ContentFields::Presence;

// The check cannot see that the implicit move goes through the JSON library's own noexcept move.
struct ContentLoader::List {  // NOLINT(bugprone-exception-escape)
    std::string label;        // "content/vehicles.json"
    std::string name;         // "vehicles"
    json document;
    // Points into document, so it is usable only as long as that document is; a copied List would
    // still point into the original's. Null until openList succeeds.
    const json* records = nullptr;
    // Gives "content/vehicles.json: vehicles[2]"; the closing ']' is what makes ContentFields join
    // a field name with "." instead of ": ".
    std::string where(std::size_t index) const { return label + ": " + name + "[" + std::to_string(index) + "]"; }
    // The record at index when it is an object; otherwise the mistake is reported and null given.
    const json* object(std::size_t index, std::vector<std::string>& errors) const;
};

const json* ContentLoader::List::object(std::size_t index, std::vector<std::string>& errors) const {
    // Not bounds-checked: records must be set and index below its size, as in the loaders' loops.
    const json& record = (*records)[index];
    if (record.is_object()) return &record;
    ReportContentError(errors, where(index) + ": expected an object");
    return nullptr;
}

namespace {

// Files are named as a maintainer finds them in the project, whatever folder the game runs from.
std::string labelOf(const std::string& relative) { return "content/" + relative; }

// False means either an absent file, for which no line is added here, or a problem that has been
// reported; callers stop in both cases. True says only that the file parsed, not that its top
// level is an object.
bool parseDocument(const std::filesystem::path& path, const std::string& label, bool optional, json& out,
                   std::vector<std::string>& errors) {
    JsonFile file = JsonFile::read(path, optional ? JsonFile::Need::Optional : JsonFile::Need::Required);
    if (file.absent) return false;
    if (!file.ok()) {
        ReportContentError(errors, label + ": " + file.problem);
        return false;
    }
    out = std::move(file.document);
    return true;
}

// A file name given by content must stay inside the content folder.
bool isContentPath(const std::string& relative) {
    // A check of the text alone: "levels/a.json" passes, while an empty name, "/a.json" and
    // "levels/../a.json" do not. Whether the file exists is not asked.
    const std::filesystem::path p(relative);
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// total is counted after openList has cut the list: 1200 good levels become 1000 of 1000 and give
// no warning here, only the error about the limit.
void noteLeftOut(const std::string& label, const char* word, int kept, int total) {
    if (kept < total)
        engine::log::warn("Content", label + ": " + std::to_string(kept) + " of " + std::to_string(total) + " " + word +
                                         " kept; the rest are left out until the file is mended");
}

}  // namespace

ContentLoader::ContentLoader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

std::string ContentLoader::LevelsFile(LevelType mode) {
    switch (mode) {
        case LevelType::EASY: return "levels/easy.json";
        case LevelType::HARD: return "levels/hard.json";
        case LevelType::FREE: break;
    }
    // Serves FREE and also a value outside the enum, so the function returns a file name for
    // whatever it is given.
    return "levels/free.json";
}

bool ContentLoader::openList(const std::string& relative, const char* listName, const char* recordWord,
                             std::size_t limit, List& out) {
    out.label = labelOf(relative);
    out.name = listName;
    if (!parseDocument(contentDir_ / relative, out.label, false, out.document, errors_)) return false;
    // A file whose top level is not an object also gives end() here and is reported as lacking the
    // list.
    auto it = out.document.find(listName);
    if (it == out.document.end()) {
        ReportContentError(errors_, out.label + ": " + listName + ": missing");
        return false;
    }
    if (!it->is_array()) {
        ReportContentError(errors_, out.label + ": " + listName + ": expected a list");
        return false;
    }
    // An empty list counts as a failure, so the caller never sees records with a size of 0.
    if (it->empty()) {
        ReportContentError(
            errors_, out.label + ": " + listName + ": the list is empty (at least one " + recordWord + " is needed)");
        return false;
    }
    if (it->size() > limit) {
        // Each record becomes screens, buttons and stored keys; past the limit it is no catalogue.
        ReportContentError(errors_, out.label + ": " + listName + ": holds " + std::to_string(it->size()) +
                                        " entries; the first " + std::to_string(limit) + " are read");
        // Cut in the document itself, so records->size() is within the limit for the loops and for
        // the count of records left out. The load goes on, but the reported line still makes ok()
        // false.
        it->erase(it->begin() + static_cast<std::ptrdiff_t>(limit), it->end());
    }
    out.records = &*it;
    return true;
}

LevelsList ContentLoader::loadLevels(LevelType mode) {
    LevelsList levels;
    List list;
    if (!openList(LevelsFile(mode), "levels", "level", kMaxLevelRecords, list)) return levels;

    // Progress is stored by position, so the list stops at the first bad record; the rest are
    // still checked so that one pass names every mistake.
    bool intact = true;
    for (std::size_t i = 0; i < list.records->size(); ++i) {
        const json* record = list.object(i, errors_);
        if (!record) {
            intact = false;
            continue;
        }
        // One reader per record, so f.ok() judges this record alone; intact carries the verdict
        // across records.
        ContentFields f(*record, list.where(i), errors_);
        Level level;
        std::string type;
        // When text() fails it has already reported why, so the value checks run only on a value
        // that was really read. The same pattern below keeps a missing field from also being
        // reported as out of range.
        if (f.text("type", type)) {
            const auto parsed = ParseLevelType(type);
            if (!parsed)
                f.fail("type", "unknown mode \"" + type + "\" (expected \"" + LevelTypeName(mode) + "\")");
            else if (*parsed != mode)
                f.fail("type",
                       "mode \"" + type + "\" does not belong in this list (expected \"" + LevelTypeName(mode) + "\")");
            else
                level.type = *parsed;
        }
        // These two take any finite number, zero and negative included.
        f.number("starsTime", level.starsTime);
        f.number("boostSpeed", level.boostSpeed);
        // Checked after the conversion to float, so a value too small for one, such as 1e-50, has
        // become 0 and is refused.
        if (f.number("levelTime", level.levelTime) && level.levelTime <= 0.0f)
            f.fail("levelTime", "must be above 0 seconds");
        if (f.text("levelPrefab", level.levelPrefab) && !isContentPath(level.levelPrefab))
            f.fail("levelPrefab", "expected the name of a level file inside the content folder");
        // Once false, intact stays false: with 10 records and a mistake in levels[3], records 0 to
        // 2 are added, 4 to 9 are only checked, and the warning says 3 of 10.
        intact = intact && f.ok();
        if (intact) levels.add(std::move(level));
    }
    noteLeftOut(list.label, "levels", levels.count(), static_cast<int>(list.records->size()));
    return levels;
}

VehicleList ContentLoader::loadVehicles() {
    VehicleList vehicles;
    List list;
    if (!openList("vehicles.json", "vehicles", "truck", kMaxVehicleRecords, list)) return vehicles;

    bool intact = true;  // ownership is stored by position, as for levels
    for (std::size_t i = 0; i < list.records->size(); ++i) {
        const json* record = list.object(i, errors_);
        if (!record) {
            intact = false;
            continue;
        }
        ContentFields f(*record, list.where(i), errors_);
        Vehicle v;
        if (f.text("vehiclePrefab", v.vehiclePrefab) && v.vehiclePrefab.empty())
            f.fail("vehiclePrefab", "expected the name of a truck template");
        f.text("vehicleCategoryName", v.vehicleCategoryName);
        if (f.text("vehicleName", v.vehicleName) && v.vehicleName.empty()) f.fail("vehicleName", "must not be empty");
        // A price of 0 is accepted; only a negative one is a mistake.
        if (f.integer("vehiclePrice", v.vehiclePrice) && v.vehiclePrice < 0)
            f.fail("vehiclePrice", "must not be negative");
        f.boolean("canEngineBehaviourChange", v.canEngineBehaviourChange);
        if (f.number("garageVehicleSize", v.garageVehicleSize) && v.garageVehicleSize <= 0.0f)
            f.fail("garageVehicleSize", "must be above 0");
        // The pointers lead into this record's v, so the table is built anew for each record and
        // used up before v is moved into the list.
        const std::pair<const char*, float*> bars[] = {{"engineSpeed", &v.engineSpeed},
                                                       {"engineTorque", &v.engineTorque},
                                                       {"steeringAngle", &v.steeringAngle},
                                                       {"brake", &v.brake}};
        for (const auto& [name, value] : bars)
            if (f.number(name, *value) && *value < 0.0f) f.fail(name, "must not be negative");
        intact = intact && f.ok();
        if (intact) vehicles.add(std::move(v));
    }
    noteLeftOut(list.label, "trucks", vehicles.count(), static_cast<int>(list.records->size()));
    return vehicles;
}

std::vector<UserAvatar> ContentLoader::loadAvatars() {
    std::vector<UserAvatar> avatars;
    List list;
    if (!openList("avatars.json", "avatars", "avatar", kMaxAvatarRecords, list)) return avatars;

    // Holds positions in the file, not in avatars: the two drift apart once a record is skipped,
    // and the message must name the record as the file has it.
    std::map<int, std::size_t> seen;  // ID -> first record with it
    for (std::size_t i = 0; i < list.records->size(); ++i) {
        const json* record = list.object(i, errors_);
        if (!record) continue;
        ContentFields f(*record, list.where(i), errors_);
        UserAvatar a;
        int id = 0;
        if (f.integer("ID", id)) {
            if (id < 0) {
                f.fail("ID", "must not be negative (it names the avatar's picture)");
            } else if (auto first = seen.find(id); first != seen.end()) {
                f.fail("ID", "duplicate avatar ID " + std::to_string(id) + " (first used by " + list.name + "[" +
                                 std::to_string(first->second) + "])");
            } else {
                // On a refused ID, a.ID keeps its default, which does no harm because the failed
                // reader drops the record before it reaches seen or avatars.
                a.ID = id;
            }
        }
        std::string type;
        if (f.text("type", type)) {
            if (auto parsed = ParseBuyType(type))
                a.type = *parsed;
            else
                f.fail("type", "unknown buy type \"" + type + "\" (expected \"WATCH\", \"SOFT\" or \"HARD\")");
        }
        if (f.integer("price", a.price) && a.price < 0) f.fail("price", "must not be negative");
        if (!f.ok()) continue;
        // Only a kept avatar claims its ID. If avatars[0] has ID 5 and a price of -1, it is
        // dropped, and a good avatars[4] with ID 5 is then accepted rather than called a
        // duplicate.
        seen.emplace(a.ID, i);
        avatars.push_back(a);
    }
    noteLeftOut(list.label, "avatars", static_cast<int>(avatars.size()), static_cast<int>(list.records->size()));
    return avatars;
}

void ContentLoader::loadAppData(AppDataManager& into) {
    const std::string relative = "app-data.json";
    const std::string label = labelOf(relative);
    json document;
    // An absent file ends here with no mistake reported and the manager untouched.
    if (!parseDocument(contentDir_ / relative, label, true, document, errors_)) return;

    ContentFields f(document, label, errors_);
    const auto optional = Presence::Optional;
    // Each field is checked before it is taken, so a bad value leaves the default in place.
    int amount = 0;
    if (f.integer("freeCurrencyReward", amount, optional)) {
        if (amount < 0)
            f.fail("freeCurrencyReward", "must not be negative");
        else
            into.freeCurrencyReward = amount;
    }
    // amount may still hold the previous field's value, but it is read only after integer() has
    // returned true and so has overwritten it.
    if (f.integer("reviveCurrencyCost", amount, optional)) {
        if (amount < 0)
            f.fail("reviveCurrencyCost", "must not be negative");
        else
            into.reviveCurrencyCost = amount;
    }
    // A scene name the game does not know would strand the player where it is used (after a win,
    // on the way home), so it is refused here and the default kept.
    auto sceneName = [&](const char* name, std::string& target) {
        std::string scene;
        if (!f.text(name, scene, optional)) return;
        if (scene.empty()) {
            // An empty name is refused even when no scene names were given; the comparison below
            // is exact, so a difference in case makes a name unknown.
            f.fail(name, "must not be empty");
        } else if (!sceneNames_.empty() &&
                   std::find(sceneNames_.begin(), sceneNames_.end(), scene) == sceneNames_.end()) {
            std::string known;
            for (const std::string& n : sceneNames_) known += (known.empty() ? "\"" : ", \"") + n + "\"";
            f.fail(name, "\"" + scene + "\" is not a scene of the game (known: " + known + ")");
        } else {
            target = scene;
        }
    };
    sceneName("SCENE_MAIN", into.SCENE_MAIN);
    sceneName("SCENE_GAMEPLAY", into.SCENE_GAMEPLAY);
    float size = 0.0f;
    if (f.number("vehicleSize", size, optional)) {
        if (size <= 0.0f)
            f.fail("vehicleSize", "must be above 0");
        else
            into.vehicleSize = size;
    }
    // These go straight into the manager: number() assigns only on success, so a bad or absent
    // value keeps the default. No range is checked, and negative values are taken.
    f.number("cameraHight", into.cameraHight, optional);
    f.number("cameraDistnce", into.cameraDistnce, optional);
    f.number("cameraLoaderHight", into.cameraLoaderHight, optional);
    f.number("cameraLoaderDistance", into.cameraLoaderDistance, optional);

    // Must name each field read above: one that is read but not added here would take effect and
    // still be reported as unknown. If the top level is a list, its elements are reported by
    // index, as in "0: unknown field".
    f.rejectUnknown({"freeCurrencyReward", "reviveCurrencyCost", "SCENE_MAIN", "SCENE_GAMEPLAY", "vehicleSize",
                     "cameraHight", "cameraDistnce", "cameraLoaderHight", "cameraLoaderDistance"});
}

}  // namespace game
