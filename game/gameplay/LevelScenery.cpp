// The ground, roads, sky and far hills of a level, from its biome's row of the table below. All
// of it is built once at the level's start as a few merged meshes: the plain and its two kinds
// of patch, the roads' shoulder, asphalt, lines and kerbs, and the far ring's two colours, so a
// level's land costs about ten draws whatever the length of its roads.

#include "game/gameplay/LevelScenery.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// clang-format off
const BiomeLook kBiomes[] = {
    // City: a paved square of light slabs with darker stains, kerbed streets, a pale hazy sky and
    // a skyline of far towers.
    {Biome::City, {0.56f, 0.56f, 0.55f}, {0.53f, 0.53f, 0.522f}, 3.0f,
     {{0.44f, 0.44f, 0.45f}, {0.62f, 0.6f, 0.56f}}, 4.0f,
     {0.2f, 0.2f, 0.22f}, {0.95f, 0.95f, 0.92f}, true, {0.82f, 0.82f, 0.8f},
     {0.36f, 0.52f, 0.78f}, {0.74f, 0.77f, 0.82f}, 140.0f, 650.0f,
     HorizonShape::Skyline, {{0.5f, 0.55f, 0.64f}, {0.36f, 0.39f, 0.45f}}},
    // Port: a dark concrete yard of big slabs, yellow kerbs, a sea-blue sky, the sea on one side
    // and cranes and sheds along the rest.
    {Biome::Port, {0.4f, 0.41f, 0.42f}, {0.382f, 0.392f, 0.402f}, 6.0f,
     {{0.33f, 0.33f, 0.34f}, {0.47f, 0.47f, 0.46f}}, 3.0f,
     {0.17f, 0.17f, 0.19f}, {0.96f, 0.85f, 0.25f}, true, {0.7f, 0.7f, 0.68f},
     {0.22f, 0.48f, 0.82f}, {0.7f, 0.8f, 0.9f}, 140.0f, 650.0f,
     HorizonShape::Harbour, {{0.3f, 0.33f, 0.4f}, {0.1f, 0.3f, 0.55f}}},
    // Desert: bright sand with paler drifts and reddish stretches, a gravel shoulder, a warm
    // white-blue sky and dunes.
    {Biome::Desert, {0.86f, 0.72f, 0.48f}, {0.86f, 0.72f, 0.48f}, 1.0f,
     {{0.93f, 0.82f, 0.6f}, {0.78f, 0.58f, 0.38f}}, 10.0f,
     {0.27f, 0.25f, 0.24f}, {0.97f, 0.95f, 0.88f}, false, {0.68f, 0.6f, 0.5f},
     {0.3f, 0.55f, 0.85f}, {0.93f, 0.86f, 0.74f}, 150.0f, 700.0f,
     HorizonShape::Dunes, {{0.84f, 0.62f, 0.4f}, {0.93f, 0.78f, 0.58f}}},
    // Forest: green grass with darker tufts and dry patches, a gravel shoulder, a deep blue sky
    // and rolling wooded hills.
    {Biome::Forest, {0.33f, 0.52f, 0.24f}, {0.33f, 0.52f, 0.24f}, 1.0f,
     {{0.24f, 0.42f, 0.18f}, {0.5f, 0.58f, 0.28f}}, 10.0f,
     {0.23f, 0.23f, 0.25f}, {0.95f, 0.95f, 0.92f}, false, {0.55f, 0.5f, 0.43f},
     {0.2f, 0.42f, 0.8f}, {0.68f, 0.78f, 0.86f}, 130.0f, 600.0f,
     HorizonShape::Hills, {{0.16f, 0.34f, 0.17f}, {0.3f, 0.46f, 0.36f}}},
    // Mountain: stony alpine ground with rock and snow, a gravel shoulder, a cold clear sky and
    // snowy peaks.
    {Biome::Mountain, {0.46f, 0.47f, 0.4f}, {0.46f, 0.47f, 0.4f}, 1.0f,
     {{0.55f, 0.54f, 0.52f}, {0.93f, 0.95f, 0.97f}}, 16.0f,
     {0.24f, 0.24f, 0.26f}, {0.95f, 0.95f, 0.92f}, false, {0.6f, 0.58f, 0.55f},
     {0.16f, 0.38f, 0.78f}, {0.78f, 0.84f, 0.92f}, 150.0f, 700.0f,
     HorizonShape::Peaks, {{0.38f, 0.4f, 0.46f}, {0.96f, 0.97f, 1.0f}}},
};
// clang-format on

// Heights over the ground, each far enough above the last that depth cannot mix them up at the
// far end of sight, and all under a pad's top (6 cm), so the route's markers lie over them.
constexpr float kPatchY = 0.012f;
constexpr float kGravelY = 0.02f;
constexpr float kAsphaltY = 0.032f;
constexpr float kLinesY = 0.045f;
// The sides of a road's round end: enough that the outside of a bend reads as a curve.
constexpr int kRoundSides = 20;

// A small fixed-seed generator: a level's patches and the far ring come out the same every run
// and on every machine.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    float operator()(float lo, float hi) {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return lo + (hi - lo) * static_cast<float>(s_ % 100000u) / 100000.0f;
    }

private:
    std::uint32_t s_;
};

std::uint32_t SeedOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A triangle whose front faces `facing` (counter-clockwise seen from that side).
void Triangle(engine::MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal) {
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, c);
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {normal, normal, normal});
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void Quad(engine::MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    Triangle(m, a, b, c, normal);
    Triangle(m, a, c, d, normal);
}

glm::vec3 OnGround(glm::vec2 p, float y) { return {p.x, y, p.y}; }

// A flat band on the ground from a to b, `half` wide each side of the line.
void Band(engine::MeshData& m, glm::vec2 a, glm::vec2 b, float half, float y) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-3f) return;
    const glm::vec2 side = glm::vec2(-d.y, d.x) / len * half;
    Quad(m, OnGround(a - side, y), OnGround(b - side, y), OnGround(b + side, y), OnGround(a + side, y), {0, 1, 0});
}

void Disc(engine::MeshData& m, glm::vec2 c, float r, float y, int sides) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        Triangle(m, OnGround(c, y), OnGround(c + r * glm::vec2(std::cos(a0), std::sin(a0)), y),
                 OnGround(c + r * glm::vec2(std::cos(a1), std::sin(a1)), y), {0, 1, 0});
    }
}

float ToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + d * t));
}

engine::SceneObject& Holder(engine::World& w, const std::string& name, engine::SceneObject* parent) {
    return w.createObject(name, parent);
}

// Draws `mesh` on a new child of `parent`; an empty mesh draws nothing and makes no child.
engine::MeshRenderer* DrawMerged(engine::World& w, engine::SceneObject& parent, const std::string& name,
                                 const std::shared_ptr<engine::MeshData>& mesh, glm::vec3 colour) {
    if (mesh->indices.empty()) return nullptr;
    mesh->name = name;
    auto& r = Holder(w, name, &parent).addComponent<engine::MeshRenderer>(mesh, glm::vec4(colour, 1.0f));
    r.castsShadow = false;
    return &r;
}

// Where the plain keeps bare: the roads with their shoulders, and the route's markers.
bool Clear(const LevelFile& f, glm::vec2 p, float radius) {
    for (const LevelRoad& road : f.roads)
        if (ToSegment(p, road.from, road.to) < road.width * 0.5f + 2.5f + radius) return false;
    auto near = [&](glm::vec3 at) { return glm::length(glm::vec2(at.x, at.z) - p) < radius + 12.0f; };
    for (const LevelPoint& point : f.points)
        if (near(point.pose.position)) return false;
    if (f.fuelStation && near(f.fuelStation->position)) return false;
    return !near(f.spawn.position);
}

void BuildGround(engine::World& w, engine::SceneObject& root, const LevelFile& f, const BiomeLook& look) {
    // What the truck stands on is the level's plate; what is seen reaches on to the far ring, so
    // no edge shows between the two.
    engine::SceneObject& ground = Holder(w, "Ground", &root);
    ground.transform().position = {0, -0.1f, 0};
    ground.transform().scale = {f.groundSize.x, 0.2f, f.groundSize.y};
    ground.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));

    engine::SceneObject& land = Holder(w, "Land", &root);
    constexpr float kReach = 1500.0f;
    const bool slabs = look.slabs != look.ground;
    // Tiled both ways, so that the slabs are squares (the checker shows four a tile each way).
    auto plain = std::make_shared<engine::MeshData>();
    plain->name = "plain";
    const glm::vec2 half = f.groundSize * 0.5f + glm::vec2(kReach);
    const float tile = look.slabMetres * 4.0f;
    plain->addQuad({-half.x, 0, half.y}, {half.x, 0, half.y}, {half.x, 0, -half.y}, {-half.x, 0, -half.y},
                   half * 2.0f / tile);
    auto& r = Holder(w, "Plain", &land).addComponent<engine::MeshRenderer>(plain, glm::vec4(look.ground, 1));
    r.castsShadow = false;
    if (slabs) {
        r.pattern = engine::SurfacePattern::Checker;
        r.patternColor = glm::vec4(look.slabs, 1);
    }

    std::shared_ptr<engine::MeshData> patches[2] = {std::make_shared<engine::MeshData>(),
                                                    std::make_shared<engine::MeshData>()};
    Dice dice(SeedOf(f.name));
    const float hectares = f.groundSize.x * f.groundSize.y / 10000.0f;
    const int count = std::min(360, static_cast<int>(hectares * look.patchesPerHectare));
    constexpr int kSides = 7;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 c(dice(-0.5f, 0.5f) * f.groundSize.x, dice(-0.5f, 0.5f) * f.groundSize.y);
        const float radius = dice(2.0f, 8.0f);
        const float turn = dice(0.0f, 2 * kPi);
        float rim[kSides];
        for (float& k : rim) k = dice(0.55f, 1.0f) * radius;
        if (!Clear(f, c, radius)) continue;
        engine::MeshData& m = *patches[i % 2];
        for (int k = 0; k < kSides; ++k) {
            const float a0 = turn + 2 * kPi * static_cast<float>(k) / kSides;
            const float a1 = turn + 2 * kPi * static_cast<float>(k + 1) / kSides;
            Triangle(m, OnGround(c, kPatchY), OnGround(c + rim[k] * glm::vec2(std::cos(a0), std::sin(a0)), kPatchY),
                     OnGround(c + rim[(k + 1) % kSides] * glm::vec2(std::cos(a1), std::sin(a1)), kPatchY), {0, 1, 0});
        }
    }
    DrawMerged(w, land, "Patches0", patches[0], look.patches[0]);
    DrawMerged(w, land, "Patches1", patches[1], look.patches[1]);
}

// How far from a road's end its edge lines and kerbs stop: at a bend the inner edges of the two
// pieces cross that far from the corner, and a line any longer would run over the next piece.
float EdgeInset(const LevelFile& f, const LevelRoad& road, glm::vec2 end, glm::vec2 along) {
    float inset = 0.6f;
    for (const LevelRoad& other : f.roads) {
        if (&other == &road) continue;
        for (auto [at, away] : {std::pair{other.from, other.to}, std::pair{other.to, other.from}}) {
            if (glm::length(at - end) > 0.5f || glm::length(away - at) < 1e-3f) continue;
            // The angle between the two pieces where they meet: 180 degrees is straight on.
            const float cosTurn = std::clamp(glm::dot(-along, glm::normalize(away - at)), -1.0f, 1.0f);
            const float deflection = kPi - std::acos(cosTurn);
            const float half = std::max(road.width, other.width) * 0.5f + 0.4f;
            inset = std::max(inset, half * std::tan(std::min(deflection, 2.6f) * 0.5f) + 0.6f);
        }
    }
    return inset;
}

struct RoadMeshes {
    std::shared_ptr<engine::MeshData> gravel = std::make_shared<engine::MeshData>();
    std::shared_ptr<engine::MeshData> asphalt = std::make_shared<engine::MeshData>();
    std::shared_ptr<engine::MeshData> lines = std::make_shared<engine::MeshData>();
    std::shared_ptr<engine::MeshData> kerbs = std::make_shared<engine::MeshData>();
};

// One kerb stone's run beside a road: its top and its face to the road.
void Kerb(engine::MeshData& m, glm::vec2 a, glm::vec2 b, glm::vec2 out) {
    constexpr float kWidth = 0.4f, kHeight = 0.16f;
    const glm::vec2 in = a, inB = b, farA = a + out * kWidth, farB = b + out * kWidth;
    Quad(m, OnGround(in, kHeight), OnGround(inB, kHeight), OnGround(farB, kHeight), OnGround(farA, kHeight), {0, 1, 0});
    const glm::vec3 face(-out.x, 0, -out.y);
    Quad(m, OnGround(in, 0.0f), OnGround(inB, 0.0f), OnGround(inB, kHeight), OnGround(in, kHeight), face);
    Quad(m, OnGround(farA, 0.0f), OnGround(farB, 0.0f), OnGround(farB, kHeight), OnGround(farA, kHeight), -face);
}

void AddRoad(RoadMeshes& out, const LevelFile& f, const LevelRoad& road, const BiomeLook& look) {
    const glm::vec2 d = road.to - road.from;
    const float len = glm::length(d);
    if (len < 0.1f) return;
    const glm::vec2 along = d / len, side(-along.y, along.x);
    const float half = road.width * 0.5f;
    // The ends are round, as the road's margin is measured, so that pieces meet in a bend
    // without a notch on its outside.
    Band(*out.asphalt, road.from, road.to, half, kAsphaltY);
    Disc(*out.asphalt, road.from, half, kAsphaltY, kRoundSides);
    Disc(*out.asphalt, road.to, half, kAsphaltY, kRoundSides);
    if (!look.kerbs) {
        constexpr float kShoulder = 1.6f;
        Band(*out.gravel, road.from, road.to, half + kShoulder, kGravelY);
        Disc(*out.gravel, road.from, half + kShoulder, kGravelY, kRoundSides);
        Disc(*out.gravel, road.to, half + kShoulder, kGravelY, kRoundSides);
    }
    const float startInset = EdgeInset(f, road, road.from, along);
    const float endInset = EdgeInset(f, road, road.to, -along);
    const glm::vec2 a = road.from + along * startInset, b = road.to - along * endInset;
    const bool edges = len > startInset + endInset + 1.0f;
    if (road.markings) {
        // Solid edge lines a little in from each edge, and a dashed centre line.
        constexpr float kEdgeLine = 0.13f, kCentreLine = 0.09f, kDash = 3.0f, kGap = 4.0f;
        if (edges)
            for (float s : {-1.0f, 1.0f}) {
                const glm::vec2 offset = side * (s * (half - 0.45f));
                Band(*out.lines, a + offset, b + offset, kEdgeLine, kLinesY);
            }
        for (float t = half * 0.4f; t + kDash < len - half * 0.4f; t += kDash + kGap)
            Band(*out.lines, road.from + along * t, road.from + along * (t + kDash), kCentreLine, kLinesY);
    }
    if (look.kerbs && road.kerbs && edges)
        for (float s : {-1.0f, 1.0f}) Kerb(*out.kerbs, a + side * (s * half), b + side * (s * half), side * s);
}

void BuildRoads(engine::World& w, engine::SceneObject& root, const LevelFile& f, const BiomeLook& look) {
    engine::SceneObject& roads = Holder(w, "Roads", &root);
    RoadMeshes m;
    for (const LevelRoad& road : f.roads) AddRoad(m, f, road, look);
    DrawMerged(w, roads, "Gravel", m.gravel, look.edge);
    DrawMerged(w, roads, "Asphalt", m.asphalt, look.asphalt);
    if (auto* lines = DrawMerged(w, roads, "Markings", m.lines, look.lines))
        lines->unlit = true;  // paint reads as paint in the shade too
    DrawMerged(w, roads, "Kerbs", m.kerbs, look.edge);
}

// The far ring, built at a radius of one and scaled by HorizonRing. A wall of faces turned to
// the ring's centre, from just under the ground up to its skyline.
struct Ring {
    engine::MeshData& m;

    glm::vec3 At(float angle, float radius, float height) const {
        return {std::cos(angle) * radius, height, std::sin(angle) * radius};
    }
    // Faces seen from the middle, leaning up a little so the sun lights them softly.
    glm::vec3 Inward(float angle) const { return glm::normalize(glm::vec3(-std::cos(angle), 0.6f, -std::sin(angle))); }
    void Wall(float a0, float a1, float radius, float h0, float h1, float base = -0.002f) {
        const float mid = (a0 + a1) * 0.5f;
        Quad(m, At(a0, radius, base), At(a1, radius, base), At(a1, radius, h1), At(a0, radius, h0), Inward(mid));
    }
    // A skyline traced through (angle, height) points.
    void Profile(const std::vector<glm::vec2>& points, float radius) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            Wall(points[i].x, points[i + 1].x, radius, points[i].y, points[i + 1].y);
    }
};

std::vector<glm::vec2> Rolling(int steps, float base, float amplitude, float phase, int lobes) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float h = base + amplitude * (0.6f * std::sin(static_cast<float>(lobes) * a + phase) +
                                            0.4f * std::sin(static_cast<float>(lobes * 3 + 1) * a + phase * 2.0f));
        out.push_back({a, std::max(0.004f, h)});
    }
    return out;
}

void Peaks(Ring& rock, Ring& snow, Dice& dice) {
    // Alternate peaks and saddles; each peak over the snow line wears a cap down to it.
    constexpr int kPeaks = 26;
    constexpr float kSnowLine = 0.065f;
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 2 * kPeaks; ++i) {
        const bool end = i == 0 || i == 2 * kPeaks;  // the ring closes where it began
        const float a = 2 * kPi * static_cast<float>(i) / (2 * kPeaks) + (end ? 0.0f : dice(-0.03f, 0.03f));
        const bool peak = i % 2 == 1;
        points.push_back({a, peak ? dice(0.075f, 0.19f) : dice(0.025f, 0.05f)});
    }
    points.back().y = points.front().y;
    rock.Profile(points, 1.06f);
    for (std::size_t i = 1; i + 1 < points.size(); i += 2) {
        const glm::vec2 top = points[i];
        if (top.y <= kSnowLine) continue;
        auto down = [&](glm::vec2 valley) {
            const float k = (top.y - kSnowLine) / (top.y - valley.y);
            return glm::mix(top, valley, k);
        };
        const glm::vec2 l = down(points[i - 1]), r = down(points[i + 1]);
        constexpr float kCapRadius = 1.058f;  // just in front of the rock
        Triangle(snow.m, snow.At(top.x, kCapRadius, top.y), snow.At(l.x, kCapRadius, l.y),
                 snow.At(r.x, kCapRadius, r.y), snow.Inward(top.x));
    }
}

void Blocks(Ring& ring, Dice& dice, float radius, float lo, float hi, float gapShare) {
    float a = 0.0f;
    while (a < 2 * kPi - 0.01f) {
        const float width = std::min(dice(0.015f, 0.05f), 2 * kPi - a);
        if (dice(0.0f, 1.0f) > gapShare) {
            const float h = dice(lo, hi);
            ring.Wall(a, a + width, radius * dice(0.98f, 1.03f), h, h);
        }
        a += width;
    }
}

void Harbour(Ring& land, Ring& sea, Dice& dice, float ahead) {
    // The sea fills half the ring, the half the truck sets off towards: a band of water at the
    // horizon, with cranes along its quay; sheds and warehouses stand along the rest.
    const float seaFrom = ahead - kPi * 0.5f, seaTo = ahead + kPi * 0.5f;
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = seaFrom + (seaTo - seaFrom) * static_cast<float>(i) / kSteps;
        const float a1 = seaFrom + (seaTo - seaFrom) * static_cast<float>(i + 1) / kSteps;
        sea.Wall(a0, a1, 1.0f, 0.006f, 0.006f);
    }
    for (float a = seaFrom + 0.1f; a < seaTo - 0.05f; a += dice(0.18f, 0.32f)) {
        const float mast = 0.005f, h = dice(0.065f, 0.095f), jib = dice(0.035f, 0.06f);
        land.Wall(a - mast, a + mast, 0.99f, h, h);
        land.Wall(a - jib * 0.35f, a + jib, 0.985f, h + 0.008f, h + 0.008f, h - 0.002f);
        land.Wall(a + jib * 0.6f, a + jib * 0.6f + mast * 0.6f, 0.985f, h - 0.002f, h - 0.002f, h - 0.03f);
    }
    float a = seaTo;
    while (a < 2 * kPi + seaFrom - 0.02f) {
        const float width = dice(0.03f, 0.09f);
        const float h = dice(0.012f, 0.035f);
        land.Wall(a, std::min(a + width, 2 * kPi + seaFrom), dice(0.99f, 1.03f), h, h);
        a += width + dice(0.0f, 0.03f);
    }
}

void BuildHorizon(engine::World& w, engine::SceneObject& root, const LevelFile& f, const BiomeLook& look) {
    engine::SceneObject& horizon = Holder(w, "Horizon", &root);
    horizon.transform().position = {f.spawn.position.x, 0, f.spawn.position.z};
    horizon.transform().scale = glm::vec3(HorizonRing::RadiusFor(400.0f, look.fogStart, look.fogEnd, true));
    horizon.addComponent<HorizonRing>();
    auto first = std::make_shared<engine::MeshData>();
    auto second = std::make_shared<engine::MeshData>();
    Ring near{*first}, back{*second};
    Dice dice(SeedOf(BiomeName(look.biome)));
    switch (look.horizon) {
        case HorizonShape::Dunes:
            near.Profile(Rolling(144, 0.022f, 0.014f, 0.7f, 7), 1.0f);
            back.Profile(Rolling(96, 0.04f, 0.018f, 2.1f, 4), 1.07f);
            break;
        case HorizonShape::Hills: {
            // Wooded hills: a tree line's fine ripple over the near ones.
            auto woods = Rolling(240, 0.03f, 0.014f, 0.3f, 6);
            for (std::size_t i = 0; i < woods.size(); ++i) woods[i].y += (i % 2 ? 0.004f : 0.0f);
            near.Profile(woods, 1.0f);
            back.Profile(Rolling(96, 0.055f, 0.02f, 1.7f, 3), 1.07f);
            break;
        }
        case HorizonShape::Peaks: Peaks(near, back, dice); break;
        case HorizonShape::Skyline:
            Blocks(near, dice, 1.06f, 0.04f, 0.16f, 0.15f);
            Blocks(back, dice, 1.0f, 0.015f, 0.05f, 0.1f);
            break;
        case HorizonShape::Harbour: {
            const float h = glm::radians(f.spawn.heading);  // a heading of 0 faces -Z
            Harbour(near, back, dice, std::atan2(-std::cos(h), -std::sin(h)));
            break;
        }
    }
    DrawMerged(w, horizon, "Far0", first, look.far[0]);
    DrawMerged(w, horizon, "Far1", second, look.far[1]);
}

}  // namespace

const BiomeLook& LookOfBiome(Biome biome) {
    for (const BiomeLook& look : kBiomes)
        if (look.biome == biome) return look;
    return kBiomes[0];
}

void BuildLevelScenery(engine::World& world, engine::SceneObject& root, const LevelFile& f) {
    const BiomeLook& look = LookOfBiome(f.biome);
    if (auto* env = world.service<engine::Environment>()) {
        env->fogColor = look.fog;
        env->skyColor = look.zenith;
        env->fogStart = look.fogStart;
        env->fogEnd = look.fogEnd;
    }
    BuildGround(world, root, f, look);
    BuildRoads(world, root, f, look);
    BuildHorizon(world, root, f, look);
}

float HorizonRing::RadiusFor(float farPlane, float fogStart, float fogEnd, bool fog) {
    // Without fog the ring stands near the end of sight; with it, where the air has taken a
    // little under half the colour (as the renderer clamps the fog to the far plane), so the
    // hills read as far off yet still show. The ring reaches 7 % past its radius.
    if (!fog) return farPlane * 0.8f;
    const float start = std::min(fogStart, farPlane * 0.6f), end = std::min(fogEnd, farPlane);
    return std::min(start + (end - start) * 0.45f, farPlane * 0.85f);
}

void HorizonRing::onLateUpdate() {
    if (!world().watched()) return;
    engine::Camera* camera = engine::Camera::current(world());
    if (!camera) return;
    const engine::QualityPreset& q = engine::qualitySettings(world()).preset();
    const auto* env = world().service<engine::Environment>();
    const float farPlane = std::min(camera->farPlane, q.drawDistance);
    const float radius = RadiusFor(farPlane, env ? env->fogStart : 120.0f, env ? env->fogEnd : 420.0f, q.fog);
    const glm::vec3 at = camera->object().worldPosition();
    object().transform().position = {at.x, 0.0f, at.z};
    object().transform().scale = glm::vec3(radius);
}

}  // namespace game
