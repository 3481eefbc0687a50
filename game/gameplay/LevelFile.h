#pragma once
// A level's content file (content/levels/<mode>/levelNN.json, named by the level record's
// levelPrefab): its place (ground, roads, buildings, trees, props), its route (points with their
// markers, instructions, arrows), its cargo, and what stands in the way (hurdles, fail volumes),
// as docs/LEVELS.md describes. The loader checks every field the game relies on and names file and
// field of each mistake; the builder turns a checked file into the level's scene objects.

#include "game/gameplay/LevelHandler.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

struct Level;

// The bounds of a level file (docs/LEVELS.md): a file or a list beyond them is refused before it is
// read, so no file can stall the game's start or its frames. Each is far above what the shipped
// levels use (a few steps, dozens of buildings and trees).
constexpr std::size_t kMaxLevelFileBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxLevelPathChars = 255;  // levelPrefab
constexpr std::size_t kMaxLevelSteps = 64;       // totalPathNumber, points, instructionText, pathArrowDirection
constexpr std::size_t kMaxLevelRoads = 200;
constexpr std::size_t kMaxLevelBuildings = 1000;
constexpr std::size_t kMaxLevelTrees = 2000;
constexpr std::size_t kMaxLevelProps = 1000;
constexpr std::size_t kMaxLevelDressing = 64;
constexpr std::size_t kMaxLevelCoins = 500;
constexpr std::size_t kMaxLevelHurdles = 200;
constexpr std::size_t kMaxLevelFailVolumes = 200;

// Solid scenery (buildings, tree trunks, props that do not give way) keeps this far from the edge
// of every road piece, so that a slip off the road leaves room to steer back rather than a wall.
// Hurdles and fail volumes are meant to be in the way and stand where the level puts them.
constexpr float kRoadMargin = 4.0f;
constexpr float kTreeTrunk = 0.5f;  // a trunk's width; the crown above it is shade, not solid

struct LevelPose {
    glm::vec3 position{0.0f};
    float heading = 0.0f;  // degrees about the vertical; 0 faces -Z (north), 90 faces -X
};

// A route point and the marker that completes its step.
struct LevelPoint {
    enum class Action { Loader, Load, Tank, Finish };
    enum class Marker { Pad, Trigger };
    Action action = Action::Finish;
    Marker marker = Marker::Pad;
    LevelPose pose;
    glm::vec2 padSize{4.5f, 9.0f};  // width, length of a pad; a trigger volume's footprint
};

struct LevelBox {
    LevelPose pose;
    glm::vec3 size{1.0f};
    glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};
    std::string kind;  // props: one of the kinds the game knows (KnownPropKind)
};

struct LevelRoad {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float width = 10.0f;
    bool kerbs = true;
    bool markings = true;
};

// The kind of land a level stands in: its ground, road edges, sky, fog and far hills (the
// looks are one table in LevelScenery.cpp). A level's place names its dressing; several places
// share a biome.
enum class Biome { City, Port, Desert, Forest, Mountain };

// The file's name of a biome ("city", "port", "desert", "forest", "mountain").
const char* BiomeName(Biome biome);
// The biome of a file that names none, from its place (depot, port, city, desert, farm,
// industrial, forest, mountain); any other place stands in a forest.
Biome BiomeOfPlace(const std::string& place);

struct LevelFile {
    std::string path;  // as named by the level record, for messages
    std::string name;
    std::string place;
    Biome biome = Biome::Forest;
    glm::vec2 groundSize{400.0f, 400.0f};
    glm::vec4 groundColor{0.45f, 0.6f, 0.35f, 1.0f};
    glm::vec4 skyColor{0.55f, 0.7f, 0.9f, 1.0f};
    LevelPose spawn;
    glm::vec3 finishCameraPosition{0.0f, 20.0f, 20.0f};
    glm::vec3 finishCameraLookAt{0.0f};

    LevelHandler::Loaders currentLoader = LevelHandler::Loaders::ConcreteTanker;
    LevelHandler::CONCRETE_OBJECTS currentConcreteObject = LevelHandler::CONCRETE_OBJECTS::Bricks;
    LevelHandler::OIL_OBJECTS currentOilObject = LevelHandler::OIL_OBJECTS::Oil;
    LevelHandler::VEHICLE_OBJECTS currentVehicleObject = LevelHandler::VEHICLE_OBJECTS::Cars;
    bool canCutSceneShow = false;
    float cutSceneSeconds = 5.0f;

    int totalPathNumber = 0;
    std::vector<LevelPoint> points;
    std::vector<std::string> instructionText;
    std::vector<LevelPose> pathArrowDirection;

    std::optional<LevelPose> fuelStation;
    std::vector<LevelRoad> roads;
    std::vector<LevelBox> buildings;
    std::vector<glm::vec2> trees;
    std::vector<LevelBox> props;
    std::vector<std::string> dressing;  // the kit props the level is dressed with
    std::vector<glm::vec2> coins;
    std::vector<LevelBox> hurdles;
    std::vector<LevelBox> failVolumes;

    // Index of the first point with this action, -1 when there is none.
    int pointIndex(LevelPoint::Action action) const;
};

struct LevelLoadResult {
    std::optional<LevelFile> file;
    std::string problem;  // every mistake, one per line, naming file and field; empty when loaded
};

// Reads and checks levelPrefab under contentDir. A path that leaves the content folder is refused.
LevelLoadResult LoadLevelFile(const std::filesystem::path& contentDir, const std::string& levelPrefab);
// Checks text already read (what the loader does after reading the file).
LevelLoadResult ParseLevelFile(const std::string& text, const std::string& path);

// Why a level of the catalogue cannot be played (its file is missing or broken); empty when it
// can. The level select asks this to mark a level unavailable.
std::string CheckLevelFile(engine::World& world, const Level& level);

// Builds a checked file's content: the root carries the LevelHandler; its first child is the spawn
// marker, its second the finish camera's placement.
engine::SceneObject& BuildLevelContent(engine::World& world, const LevelFile& file);

// The cut-scene trucks, one per truck record in catalogue order, hidden, each with its trailers.
std::vector<engine::SceneObject*> BuildCutSceneTrucks(engine::World& world);

const char* PointActionName(LevelPoint::Action action);

// Thin props (lamp posts, cones) are light bodies that fall over when the truck hits them; every
// other kind stands solid.
bool PropGivesWay(const std::string& kind);
// Whether the game has a look (size, colour, model) for a kind of prop.
bool KnownPropKind(const std::string& kind);
// How far a footprint on the ground (a box of `size` [w, d] turned by `heading`) stands from a
// road's centre line, 0 when the line runs through it: the margin rule's measure.
float FootprintToRoad(glm::vec2 centre, float heading, glm::vec2 size, const LevelRoad& road);
// A prop's size as built: its own when the file gives one, else its kind's.
glm::vec3 PropSize(const LevelBox& prop);

}  // namespace game
