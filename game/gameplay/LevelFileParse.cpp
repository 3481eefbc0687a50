// Reading and checking level files. Every mistake becomes one line "<file>: <field>: <problem>";
// a file with any mistake is refused as a whole, so a half-built level never reaches the player.

#include "engine/core/RegularFile.h"
#include "engine/core/World.h"
#include "game/data/GameContext.h"
#include "game/data/JsonFile.h"
#include "game/data/Level.h"
#include "game/gameplay/LevelFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace game {

namespace {

using json = nlohmann::json;

// Every number of a level file has a range: a value past it (or past what a float holds, which
// the parser would turn into infinity) would build a level that plays wrongly, or not at all.
constexpr double kMaxCoordinate = 10000.0;  // metres from the level's origin, each way
constexpr double kMaxHeading = 360.0;       // degrees, either way
constexpr double kMaxBoxSize = 1000.0;      // metres, each side of a building, prop, hurdle or volume
// Texts are shown on screen and quoted in messages: a few words, not a book.
constexpr std::size_t kMaxNameChars = 80;
constexpr std::size_t kMaxTextChars = 200;
// A value from the file quoted in a problem line is cut to this many characters.
constexpr std::size_t kMaxQuotedChars = 40;
// The mistakes of one file that are named one by one.
constexpr std::size_t kMaxProblemLines = 20;

// Built by appending: GCC 12 at -O3 reports a false overlap in literal + temporary concatenation.
std::string shownText(const std::string& text) {
    std::string out(1, '\'');
    if (text.size() <= kMaxQuotedChars) return out.append(text).append(1, '\'');
    std::size_t cut = kMaxQuotedChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    out.append(text, 0, cut).append("...' (").append(std::to_string(text.size())).append(" bytes)");
    return out;
}

std::string shownNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class Reader {
public:
    Reader(std::string file) : file_(std::move(file)) {}

    // A file can hold thousands of mistakes (every tree of a list out of range); the first few
    // say what is wrong, the rest are counted.
    void fail(const std::string& field, const std::string& problem) {
        if (errors_.size() < kMaxProblemLines)
            errors_.push_back(file_ + ": " + field + ": " + problem);
        else
            ++more_;
    }
    bool ok() const { return errors_.empty(); }
    std::string joined() const {
        std::string out;
        for (const auto& e : errors_) out += (out.empty() ? "" : "\n") + e;
        if (more_ > 0) out += "\n" + file_ + ": and " + std::to_string(more_) + " more mistakes";
        return out;
    }

    // The field's value, or nullptr when it is absent (a mistake when required) or is a number
    // beyond every range. A null is a value like any other: it is refused by whoever expects
    // something else, rather than taken for an absent field.
    const json* get(const json& obj, const std::string& key, const std::string& field, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) fail(field, "missing");
            return nullptr;
        }
        if (!outOfRange(*it, field)) return nullptr;
        return &*it;
    }
    // False (reported) for a number that was too large for the parser (1e999).
    bool outOfRange(const json& v, const std::string& field) {
        if (std::string literal; IsOutOfRangeNumber(v, &literal)) {
            fail(field, "number out of range (" + quotedLiteral(literal) + ")");
            return false;
        }
        return true;
    }
    // A number within [lo, hi]; anything else is reported naming the field.
    bool value(const json& v, const std::string& field, double lo, double hi, float& out) {
        if (!outOfRange(v, field)) return false;
        if (!v.is_number()) return fail(field, "expected a number"), false;
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return fail(field, "number out of range (" + shownNumber(d) + ")"), false;
        if (d < lo || d > hi)
            return fail(field, "expected " + shownNumber(lo) + " to " + shownNumber(hi) + ", got " + shownNumber(d)),
                   false;
        out = static_cast<float>(d);
        return true;
    }
    bool number(const json& obj, const std::string& key, const std::string& field, float& out, double lo, double hi,
                bool required = true) {
        const json* v = get(obj, key, field, required);
        return v && value(*v, field, lo, hi, out);
    }
    bool integer(const json& obj, const std::string& key, const std::string& field, int& out, long lo, long hi) {
        const json* v = get(obj, key, field, true);
        if (!v) return false;
        if (!v->is_number_integer()) return fail(field, "expected a whole number"), false;
        // Read at full width first: 4294967297 must not wrap round to 1 on its way into an int.
        long long n = 0;
        bool fits = true;
        if (v->is_number_unsigned()) {
            const std::uint64_t u = v->get<std::uint64_t>();
            fits = u <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
            n = fits ? static_cast<long long>(u) : 0;
        } else {
            n = v->get<std::int64_t>();
        }
        if (!fits || n < lo || n > hi) {
            const std::string got =
                v->is_number_unsigned() ? std::to_string(v->get<std::uint64_t>()) : std::to_string(n);
            return fail(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                   ", got " + got),
                   false;
        }
        out = static_cast<int>(n);
        return true;
    }
    bool boolean(const json& obj, const std::string& key, const std::string& field, bool& out, bool required = true) {
        const json* v = get(obj, key, field, required);
        if (!v) return false;
        if (!v->is_boolean()) return fail(field, "expected true or false"), false;
        out = v->get<bool>();
        return true;
    }
    bool text(const json& obj, const std::string& key, const std::string& field, std::string& out, bool required = true,
              std::size_t maxChars = kMaxTextChars) {
        const json* v = get(obj, key, field, required);
        if (!v) return false;
        if (!v->is_string()) return fail(field, "expected a text"), false;
        const std::string& s = v->get_ref<const std::string&>();
        if (s.size() > maxChars)
            return fail(field, "a text of at most " + std::to_string(maxChars) + " characters, got " +
                                   std::to_string(s.size())),
                   false;
        out = s;
        return true;
    }
    // [x, z] on the ground, or [x, y, z].
    bool place(const json& v, const std::string& field, glm::vec3& out) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3))
            return fail(field, "expected [x, z] or [x, y, z]"), false;
        float c[3] = {0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!value(v[i], field, -kMaxCoordinate, kMaxCoordinate, c[i])) return false;
        if (v.size() == 2)
            out = {c[0], 0.0f, c[1]};
        else
            out = {c[0], c[1], c[2]};
        return true;
    }
    bool vec(const json& v, const std::string& field, std::size_t n, float* out, double lo = -kMaxCoordinate,
             double hi = kMaxCoordinate) {
        if (!v.is_array() || v.size() != n) return fail(field, "expected " + std::to_string(n) + " numbers"), false;
        for (std::size_t i = 0; i < n; ++i)
            if (!value(v[i], field, lo, hi, out[i])) return false;
        return true;
    }
    bool colour(const json& obj, const std::string& key, const std::string& field, glm::vec4& out) {
        const json* v = get(obj, key, field, false);
        if (!v) return false;
        float c[3];
        if (!vec(*v, field, 3, c, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max())) return false;
        for (float x : c)
            if (x < 0.0f || x > 1.0f) return fail(field, "colour parts lie between 0 and 1"), false;
        out = {c[0], c[1], c[2], 1.0f};
        return true;
    }
    bool object(const json& v, const std::string& field) {
        if (!v.is_object()) return fail(field, "expected an object"), false;
        return true;
    }
    bool pose(const json& obj, const std::string& field, LevelPose& out) {
        if (!object(obj, field)) return false;
        const json* p = get(obj, "position", field + ".position", true);
        bool good = p && place(*p, field + ".position", out.position);
        number(obj, "heading", field + ".heading", out.heading, -kMaxHeading, kMaxHeading, false);
        return good;
    }
    bool box(const json& obj, const std::string& field, LevelBox& out, bool needSize = true) {
        if (!pose(obj, field, out.pose)) return false;
        if (const json* s = get(obj, "size", field + ".size", needSize)) {
            float v[3];
            if (!vec(*s, field + ".size", 3, v, 0.0, kMaxBoxSize)) return false;
            if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) return fail(field + ".size", "sizes are above 0"), false;
            out.size = {v[0], v[1], v[2]};
        }
        colour(obj, "color", field + ".color", out.color);
        text(obj, "kind", field + ".kind", out.kind, false);
        return true;
    }
    template <class E>
    bool enumeration(const json& obj, const std::string& key, const std::string& field, E& out,
                     std::initializer_list<std::pair<const char*, E>> names, bool required = true) {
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
        fail(field, shownText(name) + " is none of " + known);
        return false;
    }
    // A list of at most `limit` entries: a longer one is refused before any of it is read, since
    // each entry costs the level's start (and its frames) time.
    const json* array(const json& obj, const std::string& key, bool required, std::size_t limit) {
        const json* v = get(obj, key, key, required);
        if (!v) return nullptr;
        if (!v->is_array()) return fail(key, "expected a list"), nullptr;
        if (v->size() > limit) {
            fail(key, "holds " + std::to_string(v->size()) + " entries; a level has at most " + std::to_string(limit));
            return nullptr;
        }
        return v;
    }

private:
    static std::string quotedLiteral(const std::string& literal) {
        return literal.size() <= kMaxQuotedChars ? literal : literal.substr(0, kMaxQuotedChars).append("...");
    }

    std::string file_;
    std::vector<std::string> errors_;
    std::size_t more_ = 0;
};

// Index counts from 0, as in the JSON list: `item("points", 2)` gives "points[2]", the third
// entry.
std::string item(const std::string& key, std::size_t i) { return key + "[" + std::to_string(i) + "]"; }

float pointToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + d * t));
}

float pointToBox(glm::vec2 p, glm::vec2 half) {
    const glm::vec2 out = glm::max(glm::abs(p) - half, glm::vec2(0.0f));
    return glm::length(out);
}

// Whether the segment a-b crosses the box of half extents `half` about the origin (slab clipping).
bool segmentHitsBox(glm::vec2 a, glm::vec2 b, glm::vec2 half) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int k = 0; k < 2; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (std::abs(a[k]) > half[k]) return false;
            continue;
        }
        float u = (-half[k] - a[k]) / d[k], v = (half[k] - a[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// How far a footprint on the ground (a box of `size` [w, d] turned by `heading`) stands from a
// road's centre line, 0 when the line runs through it.
float footprintToRoad(glm::vec2 centre, float heading, glm::vec2 size, const LevelRoad& road) {
    // Into the footprint's own frame, where it is an upright box about the origin.
    const float h = glm::radians(heading), c = std::cos(h), s = std::sin(h);
    auto local = [&](glm::vec2 p) {
        const glm::vec2 q = p - centre;
        return glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    };
    const glm::vec2 a = local(road.from), b = local(road.to), half = size * 0.5f;
    if (segmentHitsBox(a, b, half)) return 0.0f;
    float best = std::min(pointToBox(a, half), pointToBox(b, half));
    for (float x : {-half.x, half.x})
        for (float z : {-half.y, half.y}) best = std::min(best, pointToSegment({x, z}, a, b));
    return best;
}

using L = LevelHandler;

}  // namespace

const char* BiomeName(Biome biome) {
    switch (biome) {
        case Biome::City: return "city";
        case Biome::Port: return "port";
        case Biome::Desert: return "desert";
        case Biome::Forest: return "forest";
        case Biome::Mountain: return "mountain";
    }
    return "forest";
}

Biome BiomeOfPlace(const std::string& place) {
    // Yards and streets are paved; a depot stands by the water like a port, a farm among fields
    // and woods.
    if (place == "city" || place == "industrial") return Biome::City;
    if (place == "port" || place == "depot") return Biome::Port;
    if (place == "desert") return Biome::Desert;
    if (place == "mountain") return Biome::Mountain;
    return Biome::Forest;
}

namespace {

// The file's format, the level's names, its ground and sky, where the truck starts and the view
// of the finish.
void ReadPlace(Reader& r, const json& doc, LevelFile& f) {
    int format = 0;
    if (r.integer(doc, "format", "format", format, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) &&
        format != 1)
        r.fail("format", "only format 1 is known");
    r.text(doc, "name", "name", f.name, true, kMaxNameChars);
    r.text(doc, "place", "place", f.place, true, kMaxNameChars);
    // Files written before biomes take theirs from their place, so they still load as they looked.
    f.biome = BiomeOfPlace(f.place);
    r.enumeration(doc, "biome", "biome", f.biome,
                  {{BiomeName(Biome::City), Biome::City},
                   {BiomeName(Biome::Port), Biome::Port},
                   {BiomeName(Biome::Desert), Biome::Desert},
                   {BiomeName(Biome::Forest), Biome::Forest},
                   {BiomeName(Biome::Mountain), Biome::Mountain}},
                  false);

    if (const json* g = r.get(doc, "ground", "ground", true); g && r.object(*g, "ground")) {
        float s[2];
        if (const json* size = r.get(*g, "size", "ground.size", true))
            if (r.vec(*size, "ground.size", 2, s)) {
                if (s[0] < 20 || s[1] < 20 || s[0] > 4000 || s[1] > 4000)
                    r.fail("ground.size", "expected 20 to 4000 metres each way");
                f.groundSize = {s[0], s[1]};
            }
        r.colour(*g, "color", "ground.color", f.groundColor);
        r.colour(*g, "sky", "ground.sky", f.skyColor);
    }
    if (const json* s = r.get(doc, "spawn", "spawn", true)) r.pose(*s, "spawn", f.spawn);
    if (const json* c = r.get(doc, "finishCamera", "finishCamera", true); c && r.object(*c, "finishCamera")) {
        if (const json* p = r.get(*c, "position", "finishCamera.position", true))
            r.place(*p, "finishCamera.position", f.finishCameraPosition);
        if (const json* p = r.get(*c, "lookAt", "finishCamera.lookAt", true))
            r.place(*p, "finishCamera.lookAt", f.finishCameraLookAt);
    }
}

// What the truck carries: the loader it is fitted with, the load it takes, the cut scene of it.
void ReadLoad(Reader& r, const json& doc, LevelFile& f) {
    r.enumeration(doc, "currentLoader", "currentLoader", f.currentLoader,
                  {{"ConcreteTanker", L::Loaders::ConcreteTanker},
                   {"OilTanker", L::Loaders::OilTanker},
                   {"VehicleTanker", L::Loaders::VehicleTanker}});
    r.enumeration(doc, "currentConcreteObject", "currentConcreteObject", f.currentConcreteObject,
                  {{"Bricks", L::CONCRETE_OBJECTS::Bricks},
                   {"Pipe", L::CONCRETE_OBJECTS::Pipe},
                   {"Roof", L::CONCRETE_OBJECTS::Roof},
                   {"Sand", L::CONCRETE_OBJECTS::Sand}},
                  false);
    r.enumeration(doc, "currentOilObject", "currentOilObject", f.currentOilObject, {{"Oil", L::OIL_OBJECTS::Oil}},
                  false);
    r.enumeration(doc, "currentVehicleObject", "currentVehicleObject", f.currentVehicleObject,
                  {{"Cars", L::VEHICLE_OBJECTS::Cars},
                   {"PolicePradoCar", L::VEHICLE_OBJECTS::PolicePradoCar},
                   {"VigoCar", L::VEHICLE_OBJECTS::VigoCar}},
                  false);
    r.boolean(doc, "canCutSceneShow", "canCutSceneShow", f.canCutSceneShow, false);
    r.number(doc, "cutSceneSeconds", "cutSceneSeconds", f.cutSceneSeconds, 1.0, 30.0, false);
}

// One step of the route; the caller has checked that it is an object.
LevelPoint ReadPoint(Reader& r, const json& p, const std::string& at) {
    LevelPoint point;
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
        if (r.vec(*s, at + ".padSize", 2, v, 0.0, kMaxBoxSize)) {
            if (v[0] < 2.5f || v[1] < 2.5f || v[0] > 30 || v[1] > 30)
                r.fail(at + ".padSize", "expected 2.5 to 30 metres each way");
            point.padSize = {v[0], v[1]};
        }
    }
    return point;
}

// The route's steps, their instructions and arrows, and the fuel station on the way.
void ReadRoute(Reader& r, const json& doc, LevelFile& f) {
    if (r.integer(doc, "totalPathNumber", "totalPathNumber", f.totalPathNumber, std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::max())) {
        if (f.totalPathNumber < 1) r.fail("totalPathNumber", "a route has at least one step");
        if (f.totalPathNumber > static_cast<int>(kMaxLevelSteps))
            r.fail("totalPathNumber", "a route has at most " + std::to_string(kMaxLevelSteps) + " steps");
    }
    if (const json* pts = r.array(doc, "points", true, kMaxLevelSteps)) {
        for (std::size_t i = 0; i < pts->size(); ++i) {
            const json& p = (*pts)[i];
            const std::string at = item("points", i);
            if (!p.is_object()) {
                r.fail(at, "expected an object");
                continue;
            }
            f.points.push_back(ReadPoint(r, p, at));
        }
    }
    if (const json* texts = r.array(doc, "instructionText", true, kMaxLevelSteps))
        for (std::size_t i = 0; i < texts->size(); ++i) {
            const json& t = (*texts)[i];
            if (!t.is_string() || t.get_ref<const std::string&>().empty())
                r.fail(item("instructionText", i), "expected a text that is not empty");
            else if (t.get_ref<const std::string&>().size() > kMaxTextChars)
                r.fail(item("instructionText", i), "a text of at most " + std::to_string(kMaxTextChars) +
                                                       " characters, got " +
                                                       std::to_string(t.get_ref<const std::string&>().size()));
            else
                f.instructionText.push_back(t.get<std::string>());
        }
    if (const json* arrows = r.array(doc, "pathArrowDirection", false, kMaxLevelSteps))
        for (std::size_t i = 0; i < arrows->size(); ++i) {
            LevelPose a;
            if (r.pose((*arrows)[i], item("pathArrowDirection", i), a)) f.pathArrowDirection.push_back(a);
        }

    // Read before the route's rules, which ask whether the level has one.
    if (const json* s = r.get(doc, "fuelStation", "fuelStation", false)) {
        LevelPose p;
        if (r.pose(*s, "fuelStation", p)) f.fuelStation = p;
    }
}

// Each list the route reads from holds an entry for every step.
void CheckRouteLengths(Reader& r, const LevelFile& f) {
    const auto n = static_cast<std::size_t>(f.totalPathNumber);
    if (f.points.size() < n)
        r.fail("points",
               "holds " + std::to_string(f.points.size()) + " entries; totalPathNumber needs " + std::to_string(n));
    if (f.instructionText.size() < n)
        r.fail("instructionText", "holds " + std::to_string(f.instructionText.size()) +
                                      " entries; totalPathNumber needs " + std::to_string(n));
    if (!f.pathArrowDirection.empty() && f.pathArrowDirection.size() < n)
        r.fail("pathArrowDirection", "holds " + std::to_string(f.pathArrowDirection.size()) +
                                         " entries; totalPathNumber needs " + std::to_string(n) + " (or none)");
}

// The steps come in an order the level can be played in.
void CheckRouteSteps(Reader& r, const LevelFile& f) {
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
                if (f.pointIndex(LevelPoint::Action::Load) >= 0 &&
                    static_cast<int>(i) > f.pointIndex(LevelPoint::Action::Load))
                    r.fail(at, "the loader is fitted before the load is taken");
                break;
            case LevelPoint::Action::Tank:
                ++tanks;
                if (p.marker != LevelPoint::Marker::Pad) r.fail(item("points", i) + ".marker", "a tank is a pad");
                break;
            case LevelPoint::Action::Finish:
                if (i + 1 != n) r.fail(at, "the finish is the route's last step");
                break;
        }
    }
    if (f.points[n - 1].action != LevelPoint::Action::Finish)
        r.fail(item("points", n - 1) + ".action", "the route's last step is the finish");
    if (loads != 1) r.fail("points", "a route takes its load exactly once (has " + std::to_string(loads) + ")");
    if (loaders > 1) r.fail("points", "a route fits its loader at most once");
    if (tanks > 1) r.fail("points", "a route delivers fuel at most once");
    if (tanks == 1 && !f.fuelStation)
        r.fail("fuelStation", "a route that delivers fuel into a tank needs a fuel station");
}

void ReadRoads(Reader& r, const json& doc, LevelFile& f) {
    if (const json* roads = r.array(doc, "roads", true, kMaxLevelRoads)) {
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
            if (const json* v = r.get(o, "from", at + ".from", true); v && r.vec(*v, at + ".from", 2, a))
                road.from = {a[0], a[1]};
            if (const json* v = r.get(o, "to", at + ".to", true); v && r.vec(*v, at + ".to", 2, b))
                road.to = {b[0], b[1]};
            r.number(o, "width", at + ".width", road.width, 0.0, kMaxBoxSize, false);
            r.boolean(o, "kerbs", at + ".kerbs", road.kerbs, false);
            r.boolean(o, "markings", at + ".markings", road.markings, false);
            if (glm::length(road.to - road.from) < 1.0f) r.fail(at, "a road is at least 1 m long");
            if (road.width < 3.0f || road.width > 60.0f) r.fail(at + ".width", "expected 3 to 60 metres");
            f.roads.push_back(road);
        }
    }
}

// Buildings, props, hurdles, fail volumes, trees and coins.
void ReadScenery(Reader& r, const json& doc, LevelFile& f) {
    auto boxes = [&](const char* key, std::vector<LevelBox>& out, bool needSize, std::size_t limit) {
        if (const json* list = r.array(doc, key, false, limit))
            for (std::size_t i = 0; i < list->size(); ++i) {
                LevelBox b;
                if (r.box((*list)[i], item(key, i), b, needSize)) out.push_back(b);
            }
    };
    boxes("buildings", f.buildings, true, kMaxLevelBuildings);
    boxes("props", f.props, false, kMaxLevelProps);
    boxes("hurdles", f.hurdles, true, kMaxLevelHurdles);
    boxes("failVolumes", f.failVolumes, true, kMaxLevelFailVolumes);
    for (const LevelBox& p : f.props)
        if (!KnownPropKind(p.kind)) r.fail("props", "unknown prop kind " + shownText(p.kind));
    if (const json* kinds = r.array(doc, "dressing", false, kMaxLevelDressing))
        for (std::size_t i = 0; i < kinds->size(); ++i) {
            const json& k = (*kinds)[i];
            if (!k.is_string())
                r.fail(item("dressing", i), "expected the name of a kind of prop");
            else if (!KnownPropKind(k.get_ref<const std::string&>()))
                r.fail(item("dressing", i), "unknown prop kind " + shownText(k.get_ref<const std::string&>()));
            else
                f.dressing.push_back(k.get<std::string>());
        }
    auto spots = [&](const char* key, std::vector<glm::vec2>& out, std::size_t limit) {
        if (const json* list = r.array(doc, key, false, limit))
            for (std::size_t i = 0; i < list->size(); ++i) {
                float v[2];
                if (r.vec((*list)[i], item(key, i), 2, v)) out.push_back({v[0], v[1]});
            }
    };
    spots("trees", f.trees, kMaxLevelTrees);
    spots("coins", f.coins, kMaxLevelCoins);
}

// Solid scenery keeps out of the margin beside every road piece.
void CheckSceneryClearOfRoads(Reader& r, const LevelFile& f) {
    auto clear = [&](const std::string& at, const char* what, glm::vec2 centre, float heading, glm::vec2 size) {
        for (std::size_t k = 0; k < f.roads.size(); ++k) {
            const LevelRoad& road = f.roads[k];
            const float gap = footprintToRoad(centre, heading, size, road) - road.width * 0.5f;
            if (gap < kRoadMargin - 1e-3f) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.1f", std::max(gap, 0.0f));
                r.fail(at, std::string(what) + " inside the road's margin: " +
                               (gap <= 0.0f ? "on " : std::string(shown) + " m from the edge of ") + item("roads", k) +
                               "; solid scenery keeps " + shownNumber(kRoadMargin) + " m clear");
                return;
            }
        }
    };
    for (std::size_t i = 0; i < f.buildings.size(); ++i) {
        const LevelBox& b = f.buildings[i];
        clear(item("buildings", i), "a building", {b.pose.position.x, b.pose.position.z}, b.pose.heading,
              {b.size.x, b.size.z});
    }
    for (std::size_t i = 0; i < f.trees.size(); ++i)
        clear(item("trees", i), "a tree", f.trees[i], 0.0f, {kTreeTrunk, kTreeTrunk});
    for (std::size_t i = 0; i < f.props.size(); ++i) {
        const LevelBox& p = f.props[i];
        if (PropGivesWay(p.kind)) continue;
        const glm::vec3 size = PropSize(p);
        clear(item("props", i), ("a solid prop (" + p.kind + ")").c_str(), {p.pose.position.x, p.pose.position.z},
              p.pose.heading, {size.x, size.z});
    }
}

}  // namespace

float FootprintToRoad(glm::vec2 centre, float heading, glm::vec2 size, const LevelRoad& road) {
    return footprintToRoad(centre, heading, size, road);
}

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

LevelLoadResult ParseLevelFile(const std::string& textIn, const std::string& path) {
    LevelLoadResult result;
    Reader r(path);
    // Read as every content file is, so a number too large for a double (1e999) is named with its
    // field below rather than refusing the whole text as not JSON.
    JsonFile parsed = JsonFile::parse(textIn);
    if (!parsed.ok()) {
        result.problem =
            path + ": " + (parsed.problem.rfind("not valid JSON", 0) == 0 ? "not valid JSON" : parsed.problem);
        return result;
    }
    const json& doc = parsed.document;
    LevelFile f;
    f.path = path;
    ReadPlace(r, doc, f);
    ReadLoad(r, doc, f);
    ReadRoute(r, doc, f);
    if (r.ok()) CheckRouteLengths(r, f);
    if (r.ok()) CheckRouteSteps(r, f);
    ReadRoads(r, doc, f);
    ReadScenery(r, doc, f);
    // Only a file that read cleanly is measured, so that each index names the entry of the file.
    if (r.ok()) CheckSceneryClearOfRoads(r, f);
    if (!r.ok()) {
        result.problem = r.joined();
        return result;
    }
    result.file = std::move(f);
    return result;
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& contentDir, const std::string& levelPrefab) {
    LevelLoadResult result;
    // The name begins every problem line, so it is bounded before it is quoted.
    if (levelPrefab.size() > kMaxLevelPathChars) {
        result.problem = shownText(levelPrefab) + ": levelPrefab: a path of at most " +
                         std::to_string(kMaxLevelPathChars) + " characters, got " + std::to_string(levelPrefab.size());
        return result;
    }
    const std::string shown = levelPrefab.empty() ? "(no level file)" : levelPrefab;
    // The name comes from a content file: it may only name a file inside the content folder.
    std::filesystem::path rel(levelPrefab);
    bool inside = !levelPrefab.empty() && rel.is_relative() && !rel.has_root_name();
    for (const auto& part : rel)
        if (part == "..") inside = false;
    if (!inside) {
        result.problem = shown + ": levelPrefab must name a level file inside the content folder";
        return result;
    }
    engine::files::ReadResult file = engine::files::readRegularFile(contentDir / rel, kMaxLevelFileBytes);
    if (!file.ok()) {
        result.problem = levelPrefab + ": the level file " + file.problem;
        return result;
    }
    return ParseLevelFile(file.bytes, levelPrefab);
}

// Does a complete load and keeps only the messages, so the answer matches what LoadLevelFile would
// report for the same file. Nothing is cached: each call reads and parses the file again, which
// counts when asking for a whole catalogue.
std::string CheckLevelFile(engine::World& world, const Level& level) {
    return LoadLevelFile(Context(world).contentDir, level.levelPrefab).problem;
}

}  // namespace game
