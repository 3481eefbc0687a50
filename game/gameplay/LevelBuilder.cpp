// Turns a checked level file into scene objects. Meshes are unit shapes made once and shared by
// every object (scaled by the object's transform), so a level of a few hundred pieces costs a
// handful of meshes.

#include "engine/core/Log.h"
#include "engine/core/Timeline.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ParticleEmitter.h"
#include "game/data/GameContext.h"
#include "game/data/Names.h"
#include "game/data/SignalColours.h"
#include "game/data/VehiclesManager.h"
#include "game/gameplay/AnimationEventTrigger.h"
#include "game/gameplay/CoinsController.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelScenery.h"
#include "game/gameplay/LoadingPlaces.h"
#include "game/gameplay/RoadNetwork.h"
#include "game/gameplay/SmallBehaviours.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/gameplay/TruckVisuals.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using Mesh = std::shared_ptr<const engine::MeshData>;

struct SharedMeshes {
    Mesh box = engine::meshes::box({1, 1, 1});
    Mesh cylinder = engine::meshes::cylinder(0.5f, 1.0f, 16);
    Mesh coarseCylinder = engine::meshes::cylinder(0.5f, 1.0f, 8);
    Mesh disc = engine::meshes::cylinder(0.5f, 1.0f, 20);
    Mesh arrow = engine::meshes::arrow(1.0f, 1.0f);
};

// The set is built on the first call and kept until the program ends, so levels loaded later reuse
// the same meshes.
const SharedMeshes& Meshes() {
    static const SharedMeshes m;
    return m;
}

// A turn about the vertical axis, in degrees. Heading 0 faces -Z with +X on the right, which the
// road headings and the side offsets of the load and the tank depend on.
glm::quat Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The level's fixed scenery (buildings, tree trunks, solid props) collides as one triangle mesh: one
// collider instead of hundreds, which the physics world then never has to look at again.
struct SceneryMesh {
    // Vertices are stored in level coordinates, with heading and size already applied, so the
    // object that finally carries this mesh must stay unmoved and unscaled.
    std::shared_ptr<engine::TriangleMesh> mesh = std::make_shared<engine::TriangleMesh>();

    void prism(glm::vec3 centre, float heading, glm::vec3 size, int sides) {
        const glm::quat q = Heading(heading);
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int i = 0; i < sides; ++i) {
            const float a = (static_cast<float>(i) + 0.5f) * 6.2831853f / static_cast<float>(sides);
            // A box is a prism of four sides through its corners (cos 45° x k = 1/2).
            const float k = sides == 4 ? 0.70710678f : 0.5f;
            const glm::vec3 corner(std::cos(a) * size.x * k, 0, std::sin(a) * size.z * k);
            for (float y : {-0.5f, 0.5f}) mesh->vertices.push_back(centre + q * (corner + glm::vec3(0, y * size.y, 0)));
        }
        for (int i = 0; i < sides; ++i) {
            const std::uint32_t a0 = base + static_cast<std::uint32_t>(2 * i), a1 = a0 + 1;
            const std::uint32_t b0 = base + static_cast<std::uint32_t>(2 * ((i + 1) % sides)), b1 = b0 + 1;
            mesh->indices.insert(mesh->indices.end(), {a0, b0, b1, a0, b1, a1});
        }
        for (int i = 1; i + 1 < sides; ++i) {
            const std::uint32_t c = base, d = base + static_cast<std::uint32_t>(2 * i),
                                e = base + static_cast<std::uint32_t>(2 * (i + 1));
            mesh->indices.insert(mesh->indices.end(), {c, e, d, c + 1, d + 1, e + 1});
        }
    }
    void box(glm::vec3 centre, float heading, glm::vec3 size) { prism(centre, heading, size, 4); }
};

// Position, rotation and scale are relative to the parent, so a child of a scaled object is
// stretched with it. Pieces with several parts hang from an unscaled parent for that reason, and
// their offsets stay in level units.
engine::SceneObject& Make(engine::World& w, const std::string& name, engine::SceneObject* parent, glm::vec3 pos,
                          glm::quat rot = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1)) {
    engine::SceneObject& o = w.createObject(name, parent);
    o.transform().position = pos;
    o.transform().rotation = rot;
    o.transform().scale = scale;
    return o;
}

// Returns the new renderer so that the caller can go on to set unlit or a pattern. Flat pieces on
// the ground pass false for the shadow.
engine::MeshRenderer& Draw(engine::SceneObject& o, const Mesh& mesh, glm::vec4 colour, bool shadow = true) {
    auto& r = o.addComponent<engine::MeshRenderer>(mesh, colour);
    r.castsShadow = shadow;
    return r;
}

// A solid box piece: mesh and collider scaled together.
engine::SceneObject& SolidBox(engine::World& w, const std::string& name, engine::SceneObject* parent, glm::vec3 centre,
                              float heading, glm::vec3 size, glm::vec4 colour) {
    engine::SceneObject& o = Make(w, name, parent, centre, Heading(heading), size);
    Draw(o, Meshes().box, colour);
    o.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
    return o;
}

const char* TagOf(LevelPoint::Action a) {
    switch (a) {
        case LevelPoint::Action::Loader: return names::kLoaderTriggerTag;
        case LevelPoint::Action::Load: return names::kLoadTag;
        case LevelPoint::Action::Tank: return names::kFuelTankTag;
        case LevelPoint::Action::Finish: return names::kFinishTag;
    }
    return names::kFinishTag;
}

// A marker the truck parks on: a thin solid slab the probe's ray hits, facing its heading, with a
// painted arrow along it.
engine::SceneObject& Pad(engine::World& w, const std::string& name, engine::SceneObject* parent, const LevelPose& pose,
                         glm::vec2 size, const char* tag, glm::vec4 colour) {
    engine::SceneObject& pad =
        Make(w, name, parent, pose.position + glm::vec3(0, 0.03f, 0), Heading(pose.heading), {size.x, 0.06f, size.y});
    pad.setTag(tag);
    auto& r = Draw(pad, Meshes().box, colour, false);
    r.unlit = true;
    pad.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
    // A pale frame just outside the slab: a truck parked over the pad is narrower than it, so the
    // frame's sides still show where the pad is. It is the pad's own (in the slab's unit frame),
    // so it goes with the pad.
    const float rim = 0.35f;
    const glm::vec4 pale(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.55f), 1.0f);
    const float wx = rim / size.x, wz = rim / size.y;
    for (float side : {-1.0f, 1.0f}) {
        Draw(Make(w, "Outline", &pad, {side * (0.5f + wx * 0.5f), 0.1f, 0}, glm::quat(1, 0, 0, 0),
                  {wx, 1.2f, 1.0f + 2.0f * wz}),
             Meshes().box, pale, false)
            .unlit = true;
        Draw(Make(w, "Outline", &pad, {0, 0.1f, side * (0.5f + wz * 0.5f)}, glm::quat(1, 0, 0, 0), {1.0f, 1.2f, wz}),
             Meshes().box, pale, false)
            .unlit = true;
    }
    // The arrow is a sibling so that it is not scaled as a slab.
    engine::SceneObject& arrow = Make(w, name + "Arrow", parent, pose.position + glm::vec3(0, 0.08f, 0),
                                      Heading(pose.heading), glm::vec3(size.x * 0.5f, 1, size.y * 0.5f));
    Draw(arrow, Meshes().arrow, {1, 1, 1, 1}, false).unlit = true;
    return pad;
}

// A volume the truck drives into.
engine::SceneObject& TriggerVolume(engine::World& w, const std::string& name, engine::SceneObject* parent,
                                   const LevelPose& pose, glm::vec3 size, const char* tag) {
    engine::SceneObject& v =
        Make(w, name, parent, pose.position + glm::vec3(0, size.y * 0.5f, 0), Heading(pose.heading), size);
    v.setTag(tag);
    v.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}), true);
    return v;
}

// A gate of two posts and a banner over a trigger marker, so the player sees where to drive.
void Gate(engine::World& w, engine::SceneObject* parent, const LevelPose& pose, float width, glm::vec4 colour) {
    engine::SceneObject& g = Make(w, "Gate", parent, pose.position, Heading(pose.heading));
    for (float side : {-1.0f, 1.0f})
        Draw(Make(w, "Post", &g, {side * width * 0.5f, 2.5f, 0}, glm::quat(1, 0, 0, 0), {0.4f, 5.0f, 0.4f}),
             Meshes().box, {0.25f, 0.25f, 0.28f, 1});
    Draw(Make(w, "Banner", &g, {0, 5.2f, 0}, glm::quat(1, 0, 0, 0), {width + 0.4f, 0.9f, 0.2f}), Meshes().box, colour)
        .unlit = true;
}

// A tall glowing column that marks a route point from afar.
void Beacon(engine::World& w, engine::SceneObject& point, glm::vec4 colour) {
    // A child of the route point, so it shows and hides with it. It is 18 tall with its centre at
    // 9, thus standing on the ground, and has no collider.
    Draw(Make(w, "Beacon", &point, {0, 9.0f, 0}, glm::quat(1, 0, 0, 0), {0.7f, 18.0f, 0.7f}), Meshes().coarseCylinder,
         glm::vec4(glm::vec3(colour), 1), false)
        .unlit = true;
}

glm::vec4 LoadColour(const LevelFile& f) {
    switch (f.currentLoader) {
        case LevelHandler::Loaders::ConcreteTanker: {
            const glm::vec4 c[] = {
                {0.72f, 0.3f, 0.22f, 1}, {0.45f, 0.47f, 0.5f, 1}, {0.3f, 0.35f, 0.55f, 1}, {0.86f, 0.75f, 0.5f, 1}};
            return c[static_cast<int>(f.currentConcreteObject)];
        }
        case LevelHandler::Loaders::OilTanker: return {0.1f, 0.1f, 0.12f, 1};
        case LevelHandler::Loaders::VehicleTanker: {
            const glm::vec4 c[] = {{0.85f, 0.2f, 0.2f, 1}, {0.92f, 0.92f, 0.95f, 1}, {0.2f, 0.3f, 0.6f, 1}};
            return c[static_cast<int>(f.currentVehicleObject)];
        }
    }
    return {0.6f, 0.6f, 0.6f, 1};
}

struct PropLook {
    const char* kind;
    glm::vec3 size;
    glm::vec4 colour;
    bool round;
    float givesWayKg = 0.0f;  // thin things a truck knocks over: a light body of this mass; 0 is solid
};

const PropLook kProps[] = {
    {"crate", {1.4f, 1.4f, 1.4f}, {0.6f, 0.45f, 0.25f, 1}, false},
    {"barrel", {0.9f, 1.2f, 0.9f}, {0.2f, 0.35f, 0.7f, 1}, true},
    {"cone", {0.5f, 0.8f, 0.5f}, {0.95f, 0.45f, 0.1f, 1}, true, 4.0f},
    {"container", {2.5f, 2.6f, 6.0f}, {0.75f, 0.2f, 0.15f, 1}, false},
    {"haybale", {1.6f, 1.4f, 1.6f}, {0.85f, 0.75f, 0.35f, 1}, true},
    {"rock", {2.0f, 1.2f, 1.7f}, {0.5f, 0.47f, 0.43f, 1}, false},
    {"lamp", {0.3f, 7.0f, 0.3f}, {0.3f, 0.3f, 0.32f, 1}, true, 60.0f},
    {"cactus", {0.6f, 3.0f, 0.6f}, {0.25f, 0.55f, 0.25f, 1}, true},
    {"silo", {5.0f, 12.0f, 5.0f}, {0.75f, 0.76f, 0.78f, 1}, true},
    {"crane", {1.2f, 16.0f, 1.2f}, {0.95f, 0.75f, 0.1f, 1}, false},
    {"pallet", {1.2f, 0.3f, 1.2f}, {0.65f, 0.5f, 0.3f, 1}, false},
    {"bench", {2.0f, 0.6f, 0.6f}, {0.45f, 0.3f, 0.2f, 1}, false},
    // The kits' dressing. Trunks and posts are the solid part of palms, dead trees and signposts:
    // their fronds and arms reach out over the box, as a tree's crown does.
    {"barrier", {2.0f, 1.0f, 0.6f}, {0.78f, 0.78f, 0.75f, 1}, false},
    {"sign", {0.8f, 2.6f, 0.2f}, {0.15f, 0.35f, 0.75f, 1}, false, 15.0f},
    {"bush", {1.8f, 1.2f, 1.8f}, {0.22f, 0.45f, 0.2f, 1}, true},
    {"bin", {0.7f, 1.1f, 0.7f}, {0.2f, 0.45f, 0.25f, 1}, false},
    {"bollard", {0.5f, 0.8f, 0.5f}, {0.12f, 0.12f, 0.13f, 1}, true},
    {"stack", {2.5f, 5.2f, 6.0f}, {0.2f, 0.4f, 0.65f, 1}, false},
    {"oiltank", {8.0f, 7.0f, 8.0f}, {0.88f, 0.88f, 0.85f, 1}, true},
    {"palm", {0.5f, 7.0f, 0.5f}, {0.5f, 0.4f, 0.28f, 1}, true},
    {"deadtree", {0.4f, 4.5f, 0.4f}, {0.42f, 0.36f, 0.3f, 1}, true},
    {"outcrop", {6.0f, 4.0f, 5.0f}, {0.7f, 0.52f, 0.38f, 1}, false},
    {"watertank", {3.0f, 6.0f, 3.0f}, {0.55f, 0.58f, 0.6f, 1}, false},
    {"fence", {4.0f, 1.2f, 0.2f}, {0.55f, 0.42f, 0.3f, 1}, false},
    {"scrub", {1.2f, 0.7f, 1.2f}, {0.6f, 0.55f, 0.35f, 1}, true},
    {"logpile", {4.0f, 1.5f, 2.0f}, {0.5f, 0.36f, 0.22f, 1}, false},
    {"stump", {0.8f, 0.6f, 0.8f}, {0.4f, 0.28f, 0.18f, 1}, true},
    {"crag", {6.0f, 5.0f, 5.0f}, {0.45f, 0.43f, 0.42f, 1}, false},
    {"guardrail", {4.0f, 0.8f, 0.3f}, {0.72f, 0.74f, 0.76f, 1}, false},
    {"snowpole", {0.15f, 2.0f, 0.15f}, {0.85f, 0.15f, 0.12f, 1}, true, 5.0f},
    {"cairn", {1.2f, 1.5f, 1.2f}, {0.55f, 0.53f, 0.5f, 1}, true},
    {"signpost", {0.3f, 2.2f, 0.3f}, {0.5f, 0.38f, 0.26f, 1}, false, 15.0f},
};

const PropLook* FindLook(const std::string& kind) {
    for (const PropLook& l : kProps)
        if (kind == l.kind) return &l;
    return nullptr;
}

const PropLook& LookOf(const std::string& kind) {
    const PropLook* look = FindLook(kind);
    return look ? *look : kProps[0];
}

// The kit model a kind of prop is drawn with in a place (the file's name in content/models): every
// kind has its own, the mountains their snowy boulder for a rock.
std::string PropModel(const std::string& place, const std::string& kind) {
    if (kind == "rock") return place == "mountain" ? "boulder" : "rock";
    return kind;
}

// Forests mix birches in among their pines, one in three.
std::string TreeModel(const std::string& place, int index) {
    if (place == "forest") return index % 3 == 2 ? "birch" : "pine";
    if (place == "mountain") return "fir";
    return "broadleaf";
}

// The kind of building a level's box is drawn as, by its place and its shape: towns build flats
// where the box is tall, shops and houses below; yards, docks and works build warehouses (offices
// of flats where tall); farms barns and farmhouses; the desert adobe, the forest log cabins, the
// mountains huts. `index` varies the low ones along a street.
std::string BuildingModel(const std::string& place, glm::vec3 size, int index) {
    const float tall = size.y / std::max(1.0f, std::min(size.x, size.z));
    if (place == "desert") return "adobe";
    if (place == "forest") return "cabin";
    if (place == "mountain") return "hut";
    if (place == "farm") return index % 3 == 0 ? "house" : "barn";
    if (place == "port" || place == "depot" || place == "industrial") return tall > 1.1f ? "flats" : "warehouse";
    if (size.y >= 18.0f || tall > 1.6f) return "flats";
    return index % 2 == 0 ? "shop" : "house";
}

// What a part with no far version is drawn as far off: one triangle of no size, which covers no
// pixel (an empty far mesh would mean no far version at all). Every such part of every model
// shares it, so far off they go in one draw.
const Mesh& Nothing() {
    static const Mesh nothing = [] {
        auto m = std::make_shared<engine::MeshData>();
        m->positions.assign(3, glm::vec3(0.0f));
        m->normals.assign(3, glm::vec3(0, 1, 0));
        m->uvs.assign(3, glm::vec2(0.0f));
        m->indices = {0, 1, 2};
        return Mesh(m);
    }();
    return nothing;
}

// How far off trees and buildings are drawn as their far versions: there a tree is a few pixels
// across, and a building's windows hardly more.
constexpr float kTreeFarMetres = 80.0f;
constexpr float kBuildingFarMetres = 150.0f;
constexpr float kFallenRoll = 0.15f;  // metres of lever: a fallen post or cone stops within a turn or two

// Hangs a kit model on `o` under a holder scaled by `scale`: props are modelled at their kind's
// size and the object carries the level's own. "paint" takes the level's colour for the prop.
// A model's group "Far" is its far version: past `farMetres` each other part is drawn as the far
// part of its material, or not at all. The model is read once per run; a missing one is logged
// and drawn as a magenta box.
void DrawModel(engine::World& w, engine::SceneObject& o, const std::string& name, const engine::ModelBox& expected,
               glm::vec3 scale, glm::vec4 paint, float farMetres = 0.0f) {
    if (!w.watched()) return;  // meshes only: the piece's colliders are its own
    const auto model = engine::LoadModel(Context(w).contentDir / "models" / (name + ".glb"), expected);
    engine::SceneObject& holder = Make(w, "Model", &o, {0, 0, 0}, glm::quat(1, 0, 0, 0), scale);
    const std::vector<const engine::ModelPart*> far = model->group("Far");
    for (const engine::ModelPart& p : model->parts) {
        if (p.group == "Far") continue;
        glm::vec4 colour = p.color;
        if (p.material == "paint") colour = paint;
        if (p.material == "paint_shade") colour = glm::vec4(glm::vec3(paint) * 0.7f, 1);
        auto& r = Draw(holder, p.mesh, colour, !p.unlit);
        r.unlit = p.unlit;
        if (far.empty() || farMetres <= 0.0f) continue;
        r.farDistance = farMetres;
        r.farMesh = Nothing();
        for (const engine::ModelPart* f : far)
            if (f->material == p.material) r.farMesh = f->mesh;
    }
}

// The loading places, each solid over its ground (clear of the roads' margin, like any scenery).
void BuildLoadingPlaces(engine::World& w, engine::SceneObject& root, const std::vector<LoadingPlace>& places,
                        SceneryMesh& scenery) {
    engine::SceneObject& holder = Make(w, "LoadingPlaces", &root, {0, 0, 0});
    for (const LoadingPlace& p : places) {
        engine::SceneObject& o = Make(w, p.name, &holder, p.position, Heading(p.heading));
        const glm::vec3 mid = glm::inverse(Heading(p.heading)) *
                              glm::vec3(p.footprintCentre.x - p.position.x, 0, p.footprintCentre.y - p.position.z);
        DrawModel(w, o, p.model,
                  {{mid.x, p.height * 0.5f, mid.z}, {p.footprintSize.x, p.height, p.footprintSize.y}, "Place"},
                  glm::vec3(1), {});
        scenery.box({p.footprintCentre.x, p.height * 0.5f, p.footprintCentre.y}, p.heading,
                    {p.footprintSize.x, p.height, p.footprintSize.y});
    }
}

void BuildPlace(engine::World& w, engine::SceneObject& root, const LevelFile& f,
                const std::vector<LoadingPlace>& places) {
    SceneryMesh scenery;
    // What the truck drives under or through but the driving camera must not sit behind: the trees'
    // crowns and the places of the props that give way.
    SceneryMesh shade;
    BuildLevelScenery(w, root, f);
    root.addComponent<RoadNetwork>().roads = f.roads;

    engine::SceneObject& buildings = Make(w, "Buildings", &root, {0, 0, 0});
    int i = 0;
    for (const LevelBox& b : f.buildings) {
        // What stands where a loading place is built gives way to it.
        if (OnPlaceGround(places, {b.pose.position.x, b.pose.position.z},
                          glm::length(glm::vec2(b.size.x, b.size.z)) * 0.5f)) {
            ++i;
            continue;
        }
        const glm::vec3 centre = b.pose.position + glm::vec3(0, b.size.y * 0.5f, 0);
        engine::SceneObject& o =
            Make(w, "Building" + std::to_string(i++), &buildings, centre, Heading(b.pose.heading), b.size);
        // Modelled in the unit box, so the object's scale stretches it to the level's box; the box
        // stays the collider.
        DrawModel(w, o, BuildingModel(f.place, b.size, i - 1), {{0, 0, 0}, {1, 1, 1}, "Building"}, glm::vec3(1),
                  b.color, kBuildingFarMetres);
        scenery.box(centre, b.pose.heading, b.size);
    }

    engine::SceneObject& trees = Make(w, "Trees", &root, {0, 0, 0});
    i = 0;
    for (const glm::vec2& t : f.trees) {
        if (OnPlaceGround(places, t, 1.6f)) {
            ++i;
            continue;
        }
        engine::SceneObject& tree = Make(w, "Tree" + std::to_string(i++), &trees, {t.x, 0, t.y});
        // The place's kind of tree, its trunk where the trunk's collider stands.
        DrawModel(w, tree, TreeModel(f.place, i - 1), {{0, 3.25f, 0}, {3.2f, 6.5f, 3.2f}, "Tree"}, glm::vec3(1), {},
                  kTreeFarMetres);
        scenery.prism({t.x, 1.5f, t.y}, 0.0f, {kTreeTrunk, 3.0f, kTreeTrunk}, 6);
        shade.prism({t.x, 4.5f, t.y}, 0.0f, {3.2f, 3.6f, 3.2f}, 8);
    }

    engine::SceneObject& props = Make(w, "Props", &root, {0, 0, 0});
    i = 0;
    for (const LevelBox& p : f.props) {
        const PropLook* look = &LookOf(p.kind);
        const glm::vec3 size = PropSize(p);
        if (OnPlaceGround(places, {p.pose.position.x, p.pose.position.z},
                          glm::length(glm::vec2(size.x, size.z)) * 0.5f)) {
            ++i;
            continue;
        }
        engine::SceneObject& o = Make(w, std::string(look->kind) + std::to_string(i++), &props,
                                      p.pose.position + glm::vec3(0, size.y * 0.5f, 0), Heading(p.pose.heading), size);
        const glm::vec4 colour = p.color == glm::vec4(0.7f, 0.7f, 0.7f, 1) ? look->colour : p.color;
        DrawModel(w, o, PropModel(f.place, p.kind), {{0, 0, 0}, look->size, "Prop"}, 1.0f / look->size, colour);
        if (look->givesWayKg > 0.0f) {
            // A post or a cone stands until something hits it, then falls over: a slip onto the
            // shoulder costs a lamp post, not the run. It sleeps standing, so a street of them
            // costs the physics nothing until it is hit.
            o.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, look->givesWayKg);
            auto& c = o.addComponent<engine::Collider>(look->round ? engine::ColliderShape::cylinder(0.5f, 1.0f)
                                                                   : engine::ColliderShape::box({1, 1, 1}));
            // Knocked down, a round one rolls a little way and comes to rest (and sleeps again).
            if (look->round) c.setRollingFriction(kFallenRoll);
            // The driving camera looks past moving things but not past a post standing behind the
            // truck: the post's place stays in the sight-only shade.
            shade.prism(o.transform().position, p.pose.heading, size, look->round ? 8 : 4);
            continue;
        }
        scenery.prism(o.transform().position, p.pose.heading, size, look->round ? 8 : 4);
    }
    BuildLoadingPlaces(w, root, places, scenery);
    if (!scenery.mesh->indices.empty()) {
        engine::SceneObject& solid = Make(w, "SceneryCollider", &root, {0, 0, 0});
        solid.addComponent<engine::Collider>(engine::ColliderShape::triangles(scenery.mesh));
    }
    if (!shade.mesh->indices.empty()) {
        engine::SceneObject& crowns = Make(w, "SceneryShade", &root, {0, 0, 0});
        crowns.addComponent<engine::Collider>(engine::ColliderShape::triangles(shade.mesh)).setSightOnly(true);
    }
}

void BuildHazards(engine::World& w, engine::SceneObject& root, const LevelFile& f) {
    engine::SceneObject& hurdles = Make(w, "Hurdles", &root, {0, 0, 0});
    int i = 0;
    for (const LevelBox& h : f.hurdles) {
        engine::SceneObject& o =
            SolidBox(w, "Hurdle" + std::to_string(i++), &hurdles, h.pose.position + glm::vec3(0, h.size.y * 0.5f, 0),
                     h.pose.heading, h.size, {0.95f, 0.95f, 0.95f, 1});
        o.setTag(names::kHurdleTag);
        auto* r = o.getComponent<engine::MeshRenderer>();
        r->pattern = engine::SurfacePattern::Stripes;
        r->patternColor = {0.9f, 0.15f, 0.1f, 1};
    }
    engine::SceneObject& fails = Make(w, "FailVolumes", &root, {0, 0, 0});
    i = 0;
    for (const LevelBox& v : f.failVolumes) {
        engine::SceneObject& o =
            TriggerVolume(w, "Fail" + std::to_string(i++), &fails, v.pose, v.size, names::kFailTag);
        (void)o;
        // What the player sees: a dark pit of water or oil at ground level.
        Draw(Make(w, "FailSurface", &fails, v.pose.position + glm::vec3(0, 0.02f, 0), Heading(v.pose.heading),
                  {v.size.x, 0.04f, v.size.z}),
             Meshes().box, v.color == glm::vec4(0.7f, 0.7f, 0.7f, 1) ? glm::vec4(0.1f, 0.2f, 0.35f, 1) : v.color,
             false);
    }
    engine::SceneObject& coins = Make(w, "Coins", &root, {0, 0, 0});
    i = 0;
    for (const glm::vec2& c : f.coins) {
        engine::SceneObject& coin = Make(w, "Coin" + std::to_string(i++), &coins, {c.x, 1.6f, c.y});
        coin.addComponent<engine::Collider>(engine::ColliderShape::cylinder(1.4f, 3.0f), true);
        coin.addComponent<CoinsController>();
        engine::SceneObject& face = Make(w, "Face", &coin, {0, 0, 0},
                                         glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), {1.2f, 0.2f, 1.2f});
        Draw(face, Meshes().disc, {1.0f, 0.82f, 0.1f, 1}, false).unlit = true;
        auto& spin = face.addComponent<ObjectRotator>();
        spin.direction = {0, 0, 0.4f};
    }
}

engine::SceneObject& BuildCutScene(engine::World& w, engine::SceneObject& root, const LevelFile& f,
                                   const LevelPose& pick, const glm::vec3& loadAt) {
    engine::SceneObject& cut = Make(w, "CutSceneTimeLine", &root, {0, 0, 0});
    auto& tl = cut.addComponent<engine::Timeline>();
    cut.addComponent<AnimationEventTrigger>();
    const float d = f.cutSceneSeconds;
    constexpr float kJibHeight = 14.0f;
    constexpr glm::vec4 kCraneYellow{0.95f, 0.75f, 0.1f, 1};
    // A crane over the pick-up spot: its jib reaches over the truck, so whatever the load is, it is
    // seen coming from the loader onto the truck.
    engine::SceneObject& crane = Make(w, "Crane", &cut, pick.position + glm::vec3(4.5f, 0, 0));
    Draw(Make(w, "Mast", &crane, {0, 7, 0}, glm::quat(1, 0, 0, 0), {0.8f, 14, 0.8f}), Meshes().box, kCraneYellow);
    Draw(Make(w, "Jib", &crane, {-3, kJibHeight, 0}, glm::quat(1, 0, 0, 0), {9, 0.6f, 0.6f}), Meshes().box,
         kCraneYellow);

    if (f.currentLoader == LevelHandler::Loaders::OilTanker) {
        // Oil is not lifted but poured: a fill pipe comes down from the jib over the tank, the oil
        // runs into it, and the pipe goes back up.
        const glm::vec3 up = pick.position + glm::vec3(0, kJibHeight - 3.0f, 0);
        const glm::vec3 down = pick.position + glm::vec3(0, 8.0f, 0);
        engine::SceneObject& pipe = Make(w, "FillPipe", &cut, up, glm::quat(1, 0, 0, 0));
        Draw(Make(w, "Pipe", &pipe, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0), {0.5f, 6.0f, 0.5f}), Meshes().coarseCylinder,
             {0.3f, 0.3f, 0.33f, 1});
        engine::SceneObject& spout = Make(w, "Pour", &pipe, {0, -1.6f, 0});
        auto& pour = spout.addComponent<engine::ParticleEmitter>();
        pour.rate = 140.0f;
        pour.lifetime = 0.45f;
        pour.velocity = {0.0f, -6.0f, 0.0f};
        pour.spread = 0.2f;
        pour.gravity = {0.0f, -9.8f, 0.0f};
        pour.startSize = 0.45f;
        pour.endSize = 0.7f;
        pour.startColor = {0.32f, 0.2f, 0.06f, 0.95f};
        pour.endColor = {0.12f, 0.08f, 0.03f, 0.7f};
        pour.maxParticles = 160;
        pour.emitting = false;
        engine::Ref<engine::SceneObject> pipeRef(&pipe);
        engine::Ref<engine::ParticleEmitter> pourRef(&pour);
        tl.at(0.0f,
              [pipeRef, up] {
                  if (auto* o = pipeRef.get()) o->transform().position = up;
              })
            .during(0.0f, d * 0.15f,
                    [pipeRef, up, down](float k) {
                        if (auto* o = pipeRef.get()) o->transform().position = glm::mix(up, down, k);
                    })
            .at(d * 0.15f,
                [pourRef] {
                    if (auto* e = pourRef.get()) e->emitting = true;
                })
            .at(d * 0.8f,
                [pourRef] {
                    if (auto* e = pourRef.get()) e->emitting = false;
                })
            .during(d * 0.85f, d * 0.15f,
                    [pipeRef, up, down](float k) {
                        if (auto* o = pipeRef.get()) o->transform().position = glm::mix(down, up, k);
                    })
            .event(d, "CutScene_EventTrigger");
        cut.setActive(false);
        return cut;
    }

    // Anything else hangs from the jib on a cable: lifted from where it waits beside the pad and
    // lowered onto the truck, where it stays until the scene hands back to the player's truck.
    engine::SceneObject& cargo = Make(w, "CutLoad", &cut, loadAt, glm::quat(1, 0, 0, 0), {1.9f, 1.0f, 2.6f});
    Draw(cargo, Meshes().box, LoadColour(f));
    engine::SceneObject& cable = Make(w, "Cable", &cut, loadAt, glm::quat(1, 0, 0, 0), {0.08f, 1.0f, 0.08f});
    Draw(cable, Meshes().box, {0.15f, 0.15f, 0.17f, 1}, false);
    engine::Ref<engine::SceneObject> ref(&cargo);
    engine::Ref<engine::SceneObject> cableRef(&cable);
    auto hangAt = [ref, cableRef](glm::vec3 at) {
        if (auto* o = ref.get()) o->transform().position = at;
        if (auto* c = cableRef.get()) {
            const float top = at.y + 0.5f;
            c->transform().position = {at.x, (kJibHeight + top) * 0.5f, at.z};
            c->transform().scale = {0.08f, std::max(0.1f, kJibHeight - top), 0.08f};
        }
    };
    const glm::vec3 a = loadAt + glm::vec3(0, 0.5f, 0);
    const glm::vec3 top = pick.position + glm::vec3(0, 8.0f, 0);
    const glm::vec3 b = pick.position + glm::vec3(0, 4.2f, 0);
    tl.at(0.0f,
          [ref, hangAt, a] {
              if (auto* o = ref.get()) o->setActive(true);
              hangAt(a);
          })
        .during(0.0f, d * 0.45f, [hangAt, a, top](float k) { hangAt(glm::mix(a, top, k)); })
        .during(d * 0.45f, d * 0.4f, [hangAt, top, b](float k) { hangAt(glm::mix(top, b, k)); })
        .event(d, "CutScene_EventTrigger");
    cut.setActive(false);
    return cut;
}

// Route point i: its beacon, its marker (a pad to park on or a gate to drive through) and what
// its step brings to the level (the load waiting beside its pad, the tank beside its own).
void BuildRoutePoint(engine::World& world, engine::SceneObject& root, engine::SceneObject& route, LevelHandler& handler,
                     const LevelFile& f, std::size_t i) {
    const LevelPoint& p = f.points[i];
    // The pads' colours by action: loader, load, tank, finish, of the player's chosen set.
    const glm::vec4 colour = Signals(world).pads[static_cast<std::size_t>(p.action)];
    // The point faces its marker's way, so that it also serves as the pick-up pose.
    engine::SceneObject& point =
        Make(world, "Point" + std::to_string(i), &route, p.pose.position, Heading(p.pose.heading));
    Beacon(world, point, colour);
    handler.points.emplace_back(&point);
    const char* tag = TagOf(p.action);
    engine::SceneObject* marker = nullptr;
    LevelPose local{{0, 0, 0}, 0.0f};
    if (p.marker == LevelPoint::Marker::Pad) {
        marker = &Pad(world, std::string(tag) + "Pad", &point, local, p.padSize, tag, colour);
    } else {
        marker =
            &TriggerVolume(world, std::string(tag) + "Volume", &point, local, {p.padSize.x + 1.0f, 4.0f, 2.0f}, tag);
        Gate(world, &point, local, p.padSize.x + 1.0f, colour);
    }
    switch (p.action) {
        case LevelPoint::Action::Loader:
            handler.jointLoaderTrigger[static_cast<std::size_t>(f.currentLoader)].reset(marker);
            break;
        case LevelPoint::Action::Load: {
            // The pick-up spot is the point itself: the cut scene hides it with its beacon.
            handler.pickPoint.reset(&point);
            // The load waits beside the pad, on the right as the truck faces.
            const glm::vec3 side = Heading(p.pose.heading) * glm::vec3(p.padSize.x * 0.5f + 3.0f, 0, 0);
            engine::SceneObject& waiting = Make(world, "LoadedObject", &root, p.pose.position + side);
            Draw(Make(world, "Cargo", &waiting, {0, 0.6f, 0}, Heading(p.pose.heading), {1.9f, 1.2f, 2.6f}),
                 Meshes().box, LoadColour(f));
            Draw(Make(world, "Pallet", &waiting, {0, 0.1f, 0}, Heading(p.pose.heading), {2.2f, 0.2f, 3.0f}),
                 Meshes().box, {0.65f, 0.5f, 0.3f, 1});
            handler.loadedObject.reset(&waiting);
            if (f.canCutSceneShow)
                handler.cutSceneTimeLine.reset(&BuildCutScene(world, root, f, p.pose, p.pose.position + side));
            break;
        }
        case LevelPoint::Action::Tank: {
            const glm::vec3 side = Heading(p.pose.heading) * glm::vec3(-(p.padSize.x * 0.5f + 4.0f), 0, 0);
            engine::SceneObject& tank =
                Make(world, names::kFuelTank, &root, p.pose.position + side + glm::vec3(0, 3.0f, 0),
                     glm::quat(1, 0, 0, 0), {5.0f, 6.0f, 5.0f});
            Draw(tank, Meshes().cylinder, {0.85f, 0.85f, 0.82f, 1});
            tank.addComponent<engine::Collider>(engine::ColliderShape::cylinder(0.5f, 1.0f));
            break;
        }
        case LevelPoint::Action::Finish: break;
    }
}

// The blinking chevrons at the route's bends, in the order the route shows them.
void BuildArrows(engine::World& world, engine::SceneObject& root, LevelHandler& handler, const LevelFile& f) {
    engine::SceneObject& arrows = Make(world, "Arrows", &root, {0, 0, 0});
    for (std::size_t i = 0; i < f.pathArrowDirection.size(); ++i) {
        const LevelPose& a = f.pathArrowDirection[i];
        engine::SceneObject& sign =
            Make(world, "Arrow" + std::to_string(i), &arrows, a.position + glm::vec3(0, 0.06f, 0), Heading(a.heading));
        auto& blink = sign.addComponent<ArrowAnimator>();
        for (int k = 0; k < 3; ++k) {
            engine::SceneObject& chevron =
                Make(world, "Chevron" + std::to_string(k), &sign, {0, 0, 2.5f - 2.5f * static_cast<float>(k)},
                     glm::quat(1, 0, 0, 0), {3.0f, 1, 2.2f});
            Draw(chevron, Meshes().arrow, Signals(world).arrow, false).unlit = true;
            blink.arrowObjects.emplace_back(&chevron);
        }
        handler.pathArrowDirection.emplace_back(&sign);
    }
}

// The station the truck fills up at: its pad under a canopy on two pillars, the pumps beside it
// (assets/places.py); its shop stands back from the road with the loading places.
void BuildFuelStation(engine::World& world, engine::SceneObject& root, const LevelPose& s) {
    engine::SceneObject& station = Make(world, "FuelStation", &root, s.position, Heading(s.heading));
    Pad(world, "FuelPad", &station, {{0, 0, 0}, 0.0f}, {5.0f, 10.0f}, names::kFuelTag, {0.9f, 0.25f, 0.25f, 1});
    DrawModel(world, station, "fuelstation", {{-0.9f, 3.25f, 0}, {12.6f, 6.5f, 12.2f}, "Canopy"}, glm::vec3(1), {});
    engine::SceneObject& canopy =
        Make(world, "Canopy", &station, {0, 6.2f, 0}, glm::quat(1, 0, 0, 0), {10.5f, 0.5f, 12.0f});
    // High enough to drive under; the driving camera stays beneath it.
    canopy.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1})).setSightOnly(true);
    engine::SceneObject& pump =
        Make(world, "Pump", &station, {-6.5f, 1.0f, 0}, glm::quat(1, 0, 0, 0), {1.0f, 2.0f, 1.6f});
    pump.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
}

}  // namespace

bool PropGivesWay(const std::string& kind) { return LookOf(kind).givesWayKg > 0.0f; }

bool KnownPropKind(const std::string& kind) { return FindLook(kind) != nullptr; }

glm::vec3 PropSize(const LevelBox& prop) { return prop.size == glm::vec3(1.0f) ? LookOf(prop.kind).size : prop.size; }

engine::SceneObject& BuildLevelContent(engine::World& w, const LevelFile& f) {
    return w.instantiate([&](engine::World& world) -> engine::SceneObject& {
        engine::SceneObject& root = Make(world, "Level_" + f.name, nullptr, {0, 0, 0});
        // The first two children are read by position: the spawn, then the finish view.
        Make(world, "VehicleSpawner", &root, f.spawn.position, Heading(f.spawn.heading));
        glm::vec3 dir = f.finishCameraLookAt - f.finishCameraPosition;
        if (glm::length(dir) < 1e-3f) dir = {0, -1, -1};
        Make(world, "FinishCameraPlace", &root, f.finishCameraPosition,
             glm::quatLookAt(glm::normalize(dir), glm::vec3(0, 1, 0)));
        auto& handler = root.addComponent<LevelHandler>();

        const std::vector<LoadingPlace> places = LoadingPlacesOf(f);
        BuildPlace(world, root, f, places);
        BuildHazards(world, root, f);

        handler.vehicleSpawner.reset(root.child(0));
        handler.totalPathNumber = f.totalPathNumber;
        handler.instructionText = f.instructionText;
        handler.currentLoader = f.currentLoader;
        handler.currentConcreteObject = f.currentConcreteObject;
        handler.currentOilObject = f.currentOilObject;
        handler.currentVehicleObject = f.currentVehicleObject;
        handler.canCutSceneShow = f.canCutSceneShow;
        handler.jointLoaderTrigger.resize(3);

        engine::SceneObject& route = Make(world, "Route", &root, {0, 0, 0});
        for (std::size_t i = 0; i < f.points.size(); ++i) BuildRoutePoint(world, root, route, handler, f, i);
        // Loader kinds the level does not use hold empty markers, so every index has an entry.
        for (std::size_t k = 0; k < handler.jointLoaderTrigger.size(); ++k)
            if (!handler.jointLoaderTrigger[k])
                handler.jointLoaderTrigger[k].reset(&Make(world, "UnusedLoader", &route, {0, -50, 0}));

        BuildArrows(world, root, handler, f);
        if (f.fuelStation) BuildFuelStation(world, root, *f.fuelStation);
        return root;
    });
}

std::vector<engine::SceneObject*> BuildCutSceneTrucks(engine::World& w) {
    std::vector<engine::SceneObject*> out;
    auto* vehicles = VehiclesManager::Instance(w);
    if (!vehicles) return out;
    w.instantiate([&](engine::World& world) {
        for (std::size_t i = 0; i < vehicles->vehicleList.size(); ++i) {
            const TruckTemplate* t = FindTruckTemplate(vehicles->vehicleList[i].vehiclePrefab);
            if (!t) t = &TruckTemplates().front();
            engine::SceneObject& truck = Make(world, "CutSceneTruck" + std::to_string(i), nullptr, {0, 0, 0});
            // The parts the truck's look is put on, where the player's truck has them, so the
            // scene shows the same truck taking its load rather than a bare trailer in the air.
            constexpr float kClearance = 0.75f, kChassis = 1.3f, kCab = 2.2f;
            const float deck = kClearance + kChassis;
            const float half = t->length * 0.5f;
            Make(world, names::kCarBody, &truck, {0, 0, 0});
            Make(world, "Cab", &truck, {0, 0, 0});
            const float radius = std::min(t->width * 0.5f - 0.1f, (t->height - deck) * 0.5f + 0.1f);
            const float tankLength = t->length - kCab - 0.3f;
            Make(world, "Tank", &truck, {0.0f, deck + radius, half - 0.15f - tankLength * 0.5f},
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
            engine::SceneObject& wheels = Make(world, "Wheels", &truck, {0, 0, 0});
            const float track = t->width * 0.5f - 0.35f;
            const float front = -half + kCab * 0.6f, rear = half - 1.1f;
            for (float z : {front, rear, rear - 2.0f * t->wheelRadius - 0.1f})
                for (float side : {-1.0f, 1.0f}) Make(world, "Wheel", &wheels, {side * track, t->wheelRadius, z});
            AddTruckVisuals(truck, *t, TruckShape{kChassis, kClearance, kCab}, static_cast<int>(i));
            auto& dummy = truck.addComponent<DummyTruckHandler>();
            const glm::vec4 colours[] = {{0.55f, 0.57f, 0.6f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.35f, 0.36f, 0.4f, 1}};
            for (int k = 0; k < 3; ++k) {
                engine::SceneObject& trailer = Make(world, "Trailer" + std::to_string(k), &truck, {0, 3.4f, 1.2f},
                                                    glm::quat(1, 0, 0, 0), {2.2f, 0.3f, 3.6f});
                Draw(trailer, Meshes().box, colours[k]);
                trailer.setActive(false);
                dummy.dummyTrailerList.emplace_back(&trailer);
            }
            truck.setActive(false);
            out.push_back(&truck);
        }
    });
    return out;
}

}  // namespace game
