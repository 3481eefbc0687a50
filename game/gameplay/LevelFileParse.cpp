// Reading and checking level files. Every mistake becomes one line "<file>: <field>: <problem>";
// a file with any mistake is refused as a whole, so a half-built level never reaches the player.

#include "engine/core/World.h"
#include "game/data/GameContext.h"
#include "game/data/Level.h"
#include "game/gameplay/LevelFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace game {

namespace {

using json = nlohmann::json;

// Collects mistakes instead of stopping at the first, so one pass over a file can report them all.
// The readers share a pattern: they look the key up, check the JSON type, write `out` and return
// true. On a false return the problem is already recorded, unless an optional key was simply
// absent. That makes `ok()`, not a single return value, the verdict on the file. `field` is the
// full dotted name shown to the level's author, while `key` is the bare name looked up in `obj`.
class Reader {
public:
    Reader(std::string file) : file_(std::move(file)) {}

    // Returns nothing, so callers write `return fail(...), false;`: the comma operator records the
    // message and then yields the false (or nullptr) that the reader returns.
    void fail(const std::string& field, const std::string& problem) {
        errors_.push_back(file_ + ": " + field + ": " + problem);
    }
    bool ok() const { return errors_.empty(); }
    // Puts the line break before each message but the first, so the text has no trailing newline
    // and is empty when nothing failed.
    std::string joined() const {
        std::string out;
        for (const auto& e : errors_) out += (out.empty() ? "" : "\n") + e;
        return out;
    }

    // Shared lookup of the readers. An explicit null counts as absent, so `"heading": null`
    // behaves like leaving the key out. `find` on a JSON value that is not an object finds
    // nothing, so a `ground` written as a number ends in "ground.size: missing" rather than an
    // exception. The pointer refers into the parsed document and is valid only while that document
    // lives.
    const json* get(const json& obj, const std::string& key, const std::string& field, bool required) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) fail(field, "missing");
            return nullptr;
        }
        return &*it;
    }
    // An absent optional key leaves `out` untouched, which is how the defaults in the LevelFile
    // structs survive. A key that is present with the wrong type is a mistake even when it is
    // optional. Whole numbers are accepted too, so 10 and 10.0 both read as 10.
    bool number(const json& obj, const std::string& key, const std::string& field, float& out, bool required = true) {
        const json* v = get(obj, key, field, required);
        if (!v) return false;
        if (!v->is_number()) return fail(field, "expected a number"), false;
        out = v->get<float>();
        return true;
    }
    // Stricter than `number`: 3.0 is stored by the JSON library as a floating-point value and is
    // refused here; only 3 passes.
    bool integer(const json& obj, const std::string& key, const std::string& field, int& out) {
        const json* v = get(obj, key, field, true);
        if (!v) return false;
        if (!v->is_number_integer()) return fail(field, "expected a whole number"), false;
        out = v->get<int>();
        return true;
    }
    bool boolean(const json& obj, const std::string& key, const std::string& field, bool& out, bool required = true) {
        const json* v = get(obj, key, field, required);
        if (!v) return false;
        if (!v->is_boolean()) return fail(field, "expected true or false"), false;
        out = v->get<bool>();
        return true;
    }
    bool text(const json& obj, const std::string& key, const std::string& field, std::string& out, bool required = true) {
        const json* v = get(obj, key, field, required);
        if (!v) return false;
        if (!v->is_string()) return fail(field, "expected a text"), false;
        out = v->get<std::string>();
        return true;
    }
    // [x, z] on the ground, or [x, y, z].
    bool place(const json& v, const std::string& field, glm::vec3& out) {
        // Two numbers are x and z with height 0, so [5, 8] becomes (5, 0, 8); with three numbers
        // the height sits in the middle, so [5, 2, 8] becomes (5, 2, 8).
        if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return fail(field, "expected [x, z] or [x, y, z]"), false;
        for (const auto& n : v)
            if (!n.is_number()) return fail(field, "expected numbers"), false;
        if (v.size() == 2)
            out = {v[0].get<float>(), 0.0f, v[1].get<float>()};
        else
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }
    // `out` must have room for `n` floats. The list length has to match exactly. On a wrong
    // element the earlier ones are already written, so callers use the buffer only after a true
    // return.
    bool vec(const json& v, const std::string& field, std::size_t n, float* out) {
        if (!v.is_array() || v.size() != n) return fail(field, "expected " + std::to_string(n) + " numbers"), false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return fail(field, "expected numbers"), false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    // Always optional: without the key the struct's default colour stays. The file gives three
    // parts and alpha is set to 1. `out` is written only after all three parts pass the range
    // check, so a refused colour never mixes with the default.
    bool colour(const json& obj, const std::string& key, const std::string& field, glm::vec4& out) {
        const json* v = get(obj, key, field, false);
        if (!v) return false;
        float c[3];
        if (!vec(*v, field, 3, c)) return false;
        for (float x : c)
            if (x < 0.0f || x > 1.0f) return fail(field, "colour parts lie between 0 and 1"), false;
        out = {c[0], c[1], c[2], 1.0f};
        return true;
    }
    // The result depends on the position alone. A heading of the wrong type is recorded through
    // `number` but still returns true; the file is refused anyway because the mistake is in the
    // list. Without a heading the pose keeps the one it came with.
    bool pose(const json& obj, const std::string& field, LevelPose& out) {
        if (!obj.is_object()) return fail(field, "expected an object"), false;
        const json* p = get(obj, "position", field + ".position", true);
        bool good = p && place(*p, field + ".position", out.position);
        number(obj, "heading", field + ".heading", out.heading, false);
        return good;
    }
    // Reads the pose first and stops there if it fails, so size, colour and kind of such a box are
    // not checked in that run. With `needSize` false a missing size keeps the 1 x 1 x 1 default,
    // but a size that is given must still be three numbers above 0. Colour and kind are optional
    // here; what kinds are allowed is checked by the caller.
    bool box(const json& obj, const std::string& field, LevelBox& out, bool needSize = true) {
        if (!pose(obj, field, out.pose)) return false;
        if (const json* s = get(obj, "size", field + ".size", needSize)) {
            float v[3];
            if (!vec(*s, field + ".size", 3, v)) return false;
            if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) return fail(field + ".size", "sizes are above 0"), false;
            out.size = {v[0], v[1], v[2]};
        }
        // The return value is ignored on purpose: false also means "not given", and a real mistake
        // is already in the error list.
        colour(obj, "color", field + ".color", out.color);
        text(obj, "kind", field + ".kind", out.kind, false);
        return true;
    }
    template <class E>
    bool enumeration(const json& obj, const std::string& key, const std::string& field, E& out,
                     std::initializer_list<std::pair<const char*, E>> names, bool required = true) {
        // Matching is exact, including upper and lower case. While searching, the names passed
        // over are gathered, so a miss can list them all: "'Gravel' is none of Bricks, Pipe, Roof,
        // Sand". An absent optional key leaves `out` at its default without a message.
        std::string name;
        if (!text(obj, key, field, name, required)) return false;
        std::string known;
        for (const auto& [n, e] : names) {
            if (name == n) {
                out = e;
                return true;
            }
            known += (known.empty() ? "" : ", ") + std::string(n);
        }
        fail(field, "'" + name + "' is none of " + known);
        return false;
    }
    // Uses `key` as the field name as well, so it fits lists at the top of the document only; a
    // nested list would be reported without its parent.
    const json* array(const json& obj, const std::string& key, bool required) {
        const json* v = get(obj, key, key, required);
        if (!v) return nullptr;
        if (!v->is_array()) return fail(key, "expected a list"), nullptr;
        return v;
    }

private:
    std::string file_;
    // Messages in the order they were found. Nothing removes an entry, so once `ok()` turns false
    // it stays false.
    std::vector<std::string> errors_;
};

// Index counts from 0, as in the JSON list: `item("points", 2)` gives "points[2]", the third
// entry.
std::string item(const std::string& key, std::size_t i) { return key + "[" + std::to_string(i) + "]"; }

using L = LevelHandler;

}  // namespace

// Searches the whole list, including points past `totalPathNumber`, which the route checks do not
// look at.
int LevelFile::pointIndex(LevelPoint::Action action) const {
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].action == action) return static_cast<int>(i);
    return -1;
}

// Returns the same words the "action" field accepts in ParseLevelFile; a new action needs an entry
// in both places. The last return is reached only by a value outside the enum.
const char* PointActionName(LevelPoint::Action action) {
    switch (action) {
        case LevelPoint::Action::Loader: return "loader";
        case LevelPoint::Action::Load: return "load";
        case LevelPoint::Action::Tank: return "tank";
        case LevelPoint::Action::Finish: return "finish";
    }
    return "finish";
}

// Works in three stages: read every field into `f`, check how the route's parts fit together, then
// hand out either the file or the joined messages. Only text that is not a JSON object ends the
// work early, since there are no fields to name then. Values that fail a range check may still be
// stored in `f`; that does no harm because `f` is dropped when the reader holds any mistake.
LevelLoadResult ParseLevelFile(const std::string& textIn, const std::string& path) {
    LevelLoadResult result;
    Reader r(path);
    // The third argument turns exceptions off: broken text yields a discarded value, which the
    // next line tests.
    json doc = json::parse(textIn, nullptr, false);
    if (doc.is_discarded()) {
        result.problem = path + ": not valid JSON";
        return result;
    }
    if (!doc.is_object()) {
        result.problem = path + ": expected an object at the top";
        return result;
    }
    LevelFile f;
    f.path = path;
    int format = 0;
    // The comparison runs only after a successful read, so a missing format is reported once, as
    // missing.
    if (r.integer(doc, "format", "format", format) && format != 1) r.fail("format", "only format 1 is known");
    r.text(doc, "name", "name", f.name);
    r.text(doc, "place", "place", f.place);

    if (const json* g = r.get(doc, "ground", "ground", true)) {
        float s[2];
        if (const json* size = r.get(*g, "size", "ground.size", true))
            if (r.vec(*size, "ground.size", 2, s)) {
                // The limits are inclusive: 20 and 4000 pass.
                if (s[0] < 20 || s[1] < 20 || s[0] > 4000 || s[1] > 4000)
                    r.fail("ground.size", "expected 20 to 4000 metres each way");
                f.groundSize = {s[0], s[1]};
            }
        r.colour(*g, "color", "ground.color", f.groundColor);
        r.colour(*g, "sky", "ground.sky", f.skyColor);
    }
    if (const json* s = r.get(doc, "spawn", "spawn", true)) r.pose(*s, "spawn", f.spawn);
    if (const json* c = r.get(doc, "finishCamera", "finishCamera", true)) {
        if (const json* p = r.get(*c, "position", "finishCamera.position", true))
            r.place(*p, "finishCamera.position", f.finishCameraPosition);
        if (const json* p = r.get(*c, "lookAt", "finishCamera.lookAt", true))
            r.place(*p, "finishCamera.lookAt", f.finishCameraLookAt);
    }

    r.enumeration(doc, "currentLoader", "currentLoader", f.currentLoader,
                  {{"ConcreteTanker", L::Loaders::ConcreteTanker},
                   {"OilTanker", L::Loaders::OilTanker},
                   {"VehicleTanker", L::Loaders::VehicleTanker}});
    // The cargo fields are optional whatever the loader is. Left out, they stay at Bricks, Oil and
    // Cars.
    r.enumeration(doc, "currentConcreteObject", "currentConcreteObject", f.currentConcreteObject,
                  {{"Bricks", L::CONCRETE_OBJECTS::Bricks},
                   {"Pipe", L::CONCRETE_OBJECTS::Pipe},
                   {"Roof", L::CONCRETE_OBJECTS::Roof},
                   {"Sand", L::CONCRETE_OBJECTS::Sand}},
                  false);
    r.enumeration(doc, "currentOilObject", "currentOilObject", f.currentOilObject, {{"Oil", L::OIL_OBJECTS::Oil}}, false);
    r.enumeration(doc, "currentVehicleObject", "currentVehicleObject", f.currentVehicleObject,
                  {{"Cars", L::VEHICLE_OBJECTS::Cars},
                   {"PolicePradoCar", L::VEHICLE_OBJECTS::PolicePradoCar},
                   {"VigoCar", L::VEHICLE_OBJECTS::VigoCar}},
                  false);
    r.boolean(doc, "canCutSceneShow", "canCutSceneShow", f.canCutSceneShow, false);
    // The duration is looked at only for a level that shows the cut scene; otherwise whatever the
    // file says is ignored. Without the key the default of 5 seconds stays.
    if (f.canCutSceneShow)
        if (r.number(doc, "cutSceneSeconds", "cutSceneSeconds", f.cutSceneSeconds, false) &&
            (f.cutSceneSeconds < 1.0f || f.cutSceneSeconds > 30.0f))
            r.fail("cutSceneSeconds", "expected 1 to 30 seconds");

    // The route.
    r.integer(doc, "totalPathNumber", "totalPathNumber", f.totalPathNumber);
    // Zero is also what stays when the number could not be read, so that case gets this line too.
    // The check matters below: the count is converted to an unsigned size and `n - 1` is used as
    // an index, which both need at least 1.
    if (f.totalPathNumber < 1) r.fail("totalPathNumber", "a route has at least one step");
    if (const json* pts = r.array(doc, "points", true)) {
        for (std::size_t i = 0; i < pts->size(); ++i) {
            const json& p = (*pts)[i];
            const std::string at = item("points", i);
            LevelPoint point;
            if (!p.is_object()) {
                r.fail(at, "expected an object");
                // A skipped entry makes `f.points` shorter than the JSON list, so its indices no
                // longer match the file's. The recorded mistake keeps the route checks, which rely
                // on matching indices, from running.
                continue;
            }
            r.enumeration(p, "action", at + ".action", point.action,
                          {{"loader", LevelPoint::Action::Loader},
                           {"load", LevelPoint::Action::Load},
                           {"tank", LevelPoint::Action::Tank},
                           {"finish", LevelPoint::Action::Finish}});
            r.enumeration(p, "marker", at + ".marker", point.marker,
                          {{"pad", LevelPoint::Marker::Pad}, {"trigger", LevelPoint::Marker::Trigger}});
            r.pose(p, at, point.pose);
            if (const json* s = r.get(p, "padSize", at + ".padSize", false)) {
                float v[2];
                if (r.vec(*s, at + ".padSize", 2, v)) {
                    if (v[0] < 2.5f || v[1] < 2.5f || v[0] > 30 || v[1] > 30)
                        r.fail(at + ".padSize", "expected 2.5 to 30 metres each way");
                    point.padSize = {v[0], v[1]};
                }
            }
            f.points.push_back(point);
        }
    }
    if (const json* texts = r.array(doc, "instructionText", true))
        for (std::size_t i = 0; i < texts->size(); ++i) {
            if (!(*texts)[i].is_string() || (*texts)[i].get<std::string>().empty())
                r.fail(item("instructionText", i), "expected a text that is not empty");
            else
                f.instructionText.push_back((*texts)[i].get<std::string>());
        }
    if (const json* arrows = r.array(doc, "pathArrowDirection", false))
        for (std::size_t i = 0; i < arrows->size(); ++i) {
            LevelPose a;
            if (r.pose((*arrows)[i], item("pathArrowDirection", i), a)) f.pathArrowDirection.push_back(a);
        }

    // The counts are compared only while everything so far has been read cleanly; a rejected entry
    // is left out of its list and would otherwise cause a second, misleading message about the
    // count. More entries than needed are allowed: with `totalPathNumber` 4, three points are
    // refused and five pass.
    if (r.ok()) {
        const auto n = static_cast<std::size_t>(f.totalPathNumber);
        if (f.points.size() < n)
            r.fail("points", "holds " + std::to_string(f.points.size()) + " entries; totalPathNumber needs " +
                                 std::to_string(n));
        if (f.instructionText.size() < n)
            r.fail("instructionText", "holds " + std::to_string(f.instructionText.size()) +
                                          " entries; totalPathNumber needs " + std::to_string(n));
        // Arrows are all or nothing: an absent or empty list means none, otherwise there must be
        // at least one for each step.
        if (!f.pathArrowDirection.empty() && f.pathArrowDirection.size() < n)
            r.fail("pathArrowDirection", "holds " + std::to_string(f.pathArrowDirection.size()) +
                                             " entries; totalPathNumber needs " + std::to_string(n) + " (or none)");
    }
    // Asked again because the count checks above may have failed. Passing here guarantees at least
    // `n` points, so indexing up to `n - 1` stays within the list.
    if (r.ok()) {
        const auto n = static_cast<std::size_t>(f.totalPathNumber);
        int loads = 0, loaders = 0, tanks = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const LevelPoint& p = f.points[i];
            const std::string at = item("points", i) + ".action";
            switch (p.action) {
                case LevelPoint::Action::Load:
                    ++loads;
                    // The load's route step is done by the loading action; a load as the last step
                    // would end the level inside the mid-level stage, where the win is swallowed.
                    if (i + 1 >= n) r.fail(at, "the load cannot be the route's last step; a step must follow it");
                    if (f.canCutSceneShow && p.marker != LevelPoint::Marker::Pad)
                        r.fail(item("points", i) + ".marker", "a level with a cut scene takes its load on a pad");
                    break;
                case LevelPoint::Action::Loader:
                    ++loaders;
                    // Compares with the first load: with the load at index 1, a loader at index 2
                    // is refused and one at index 0 passes. Without any load `pointIndex` gives -1
                    // and this check is skipped; the count of loads below reports that case.
                    if (f.pointIndex(LevelPoint::Action::Load) >= 0 &&
                        static_cast<int>(i) > f.pointIndex(LevelPoint::Action::Load))
                        r.fail(at, "the loader is fitted before the load is taken");
                    break;
                case LevelPoint::Action::Tank:
                    ++tanks;
                    if (p.marker != LevelPoint::Marker::Pad) r.fail(item("points", i) + ".marker", "a tank is a pad");
                    break;
                case LevelPoint::Action::Finish:
                    // Together with the check after the loop this leaves exactly one finish among
                    // the steps, at index `n - 1`.
                    if (i + 1 != n) r.fail(at, "the finish is the route's last step");
                    break;
            }
        }
        if (f.points[n - 1].action != LevelPoint::Action::Finish)
            r.fail(item("points", n - 1) + ".action", "the route's last step is the finish");
        if (loads != 1) r.fail("points", "a route takes its load exactly once (has " + std::to_string(loads) + ")");
        if (loaders > 1) r.fail("points", "a route fits its loader at most once");
        if (tanks > 1) r.fail("points", "a route delivers fuel at most once");
        if (tanks == 1 && !doc.contains("fuelStation"))
            r.fail("fuelStation", "a route that delivers fuel into a tank needs a fuel station");
    }

    if (const json* s = r.get(doc, "fuelStation", "fuelStation", false)) {
        LevelPose p;
        if (r.pose(*s, "fuelStation", p)) f.fuelStation = p;
    }
    if (const json* roads = r.array(doc, "roads", true)) {
        if (roads->empty()) r.fail("roads", "a level has at least one road");
        for (std::size_t i = 0; i < roads->size(); ++i) {
            const json& o = (*roads)[i];
            const std::string at = item("roads", i);
            if (!o.is_object()) {
                r.fail(at, "expected an object");
                continue;
            }
            LevelRoad road;
            float a[2], b[2];
            // `a` and `b` start uninitialised and are read only when `vec` has filled them. An end
            // that could not be read stays at (0, 0).
            if (const json* v = r.get(o, "from", at + ".from", true); v && r.vec(*v, at + ".from", 2, a)) road.from = {a[0], a[1]};
            if (const json* v = r.get(o, "to", at + ".to", true); v && r.vec(*v, at + ".to", 2, b)) road.to = {b[0], b[1]};
            r.number(o, "width", at + ".width", road.width, false);
            r.boolean(o, "kerbs", at + ".kerbs", road.kerbs, false);
            r.boolean(o, "markings", at + ".markings", road.markings, false);
            // Straight distance between the ends: from [0, 0] to [3, 4] is 5 m and passes, from
            // [0, 0] to [0, 0.5] is refused. An unread end takes part as (0, 0), so this line can
            // follow a message about `from` or `to`.
            if (glm::length(road.to - road.from) < 1.0f) r.fail(at, "a road is at least 1 m long");
            if (road.width < 3.0f || road.width > 60.0f) r.fail(at + ".width", "expected 3 to 60 metres");
            f.roads.push_back(road);
        }
    }
    // Reads one optional list of boxes; an absent list leaves `out` empty. Boxes that fail are
    // left out while the rest are still checked, so mistakes in several entries show up together.
    auto boxes = [&](const char* key, std::vector<LevelBox>& out, bool needSize) {
        if (const json* list = r.array(doc, key, false))
            for (std::size_t i = 0; i < list->size(); ++i) {
                LevelBox b;
                if (r.box((*list)[i], item(key, i), b, needSize)) out.push_back(b);
            }
    };
    boxes("buildings", f.buildings, true);
    boxes("props", f.props, false);
    boxes("hurdles", f.hurdles, true);
    boxes("failVolumes", f.failVolumes, true);
    // `box` treats the kind as optional, but a prop needs one: a missing kind is the empty string,
    // matches nothing and is refused here. Buildings, hurdles and fail volumes do not get this
    // check.
    for (const LevelBox& p : f.props) {
        static const char* kinds[] = {"crate", "barrel", "cone", "container", "haybale", "rock",
                                      "lamp",  "cactus", "silo", "crane",     "pallet",  "bench"};
        bool known = false;
        for (const char* k : kinds) known = known || p.kind == k;
        if (!known) r.fail("props", "unknown prop kind '" + p.kind + "'");
    }
    // Takes exactly two numbers, x and z. Unlike `place`, a third number for the height is
    // refused.
    auto spots = [&](const char* key, std::vector<glm::vec2>& out) {
        if (const json* list = r.array(doc, key, false))
            for (std::size_t i = 0; i < list->size(); ++i) {
                float v[2];
                if (r.vec((*list)[i], item(key, i), 2, v)) out.push_back({v[0], v[1]});
            }
    };
    spots("trees", f.trees);
    spots("coins", f.coins);

    // The single point of decision for the fields: either `problem` is filled and `file` stays
    // empty, or `file` is set and `problem` stays empty. Callers such as CheckLevelFile rely on
    // that.
    if (!r.ok()) {
        result.problem = r.joined();
        return result;
    }
    result.file = std::move(f);
    return result;
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& contentDir, const std::string& levelPrefab) {
    LevelLoadResult result;
    // Gives the message something to stand before the colon when the record names no file. Past
    // the name check `levelPrefab` is known not to be empty, so the later messages use it
    // directly.
    const std::string shown = levelPrefab.empty() ? "(no level file)" : levelPrefab;
    // The name comes from a content file: it may only name a file inside the content folder.
    std::filesystem::path rel(levelPrefab);
    bool inside = !levelPrefab.empty() && rel.is_relative() && !rel.has_root_name();
    // Compares whole path components, so a file called "a..b.json" is fine, while
    // "levels/../x.json" is refused even though it would resolve within the folder.
    for (const auto& part : rel)
        if (part == "..") inside = false;
    if (!inside) {
        result.problem = shown + ": levelPrefab must name a level file inside the content folder";
        return result;
    }
    std::ifstream in(contentDir / rel, std::ios::binary);
    if (!in) {
        result.problem = levelPrefab + ": the level file cannot be read";
        return result;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which ParseLevelFile then reports as not valid JSON.
    text << in.rdbuf();
    // The limit is 8 * 1024 * 1024 = 8388608 bytes, and a file of exactly that size still passes.
    // Larger texts never reach the JSON parser.
    if (text.str().size() > 8u * 1024u * 1024u) {
        result.problem = levelPrefab + ": the level file is larger than 8 MB";
        return result;
    }
    return ParseLevelFile(text.str(), levelPrefab);
}

// Does a complete load and keeps only the messages, so the answer matches what LoadLevelFile would
// report for the same file. Nothing is cached: each call reads and parses the file again, which
// counts when asking for a whole catalogue.
std::string CheckLevelFile(engine::World& world, const Level& level) {
    return LoadLevelFile(Context(world).contentDir, level.levelPrefab).problem;
}

}  // namespace game
