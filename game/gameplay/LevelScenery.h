#pragma once
// The land a level stands in, drawn from its biome: the ground, the roads (asphalt, lane lines,
// kerbs or a gravel edge), the sky and fog, and a ring of far hills that closes the horizon.
// Each biome's look is one row of a table, so every level of a biome looks like the others.

#include "engine/core/Component.h"
#include "game/gameplay/LevelFile.h"

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// What the far ring is made of.
enum class HorizonShape { Dunes, Hills, Peaks, Skyline, Harbour };

struct BiomeLook {
    Biome biome;
    glm::vec3 ground;      // the plain's colour
    glm::vec3 slabs;       // paved yards: the colour of every other slab (equal to ground: no slabs)
    float slabMetres;      // a slab's side
    glm::vec3 patches[2];  // the two kinds of patch over the plain (grass tufts, drifts, snow)
    float patchesPerHectare;
    glm::vec3 asphalt;
    glm::vec3 lines;         // lane lines
    bool kerbs;              // kerbs along the edges (paved places); otherwise a gravel shoulder
    glm::vec3 edge;          // the kerbs' or the gravel's colour
    glm::vec3 zenith;        // the sky overhead
    glm::vec3 fog;           // the air far off, and the sky at the horizon
    float fogStart, fogEnd;  // metres
    HorizonShape horizon;
    glm::vec3 far[2];  // the ring's two colours (hills and their snow, blocks and windows...)
};

const BiomeLook& LookOfBiome(Biome biome);

// Builds the ground, the roads and the horizon ring under `root` and sets the world's sky and
// fog for the level's biome.
void BuildLevelScenery(engine::World& world, engine::SceneObject& root, const LevelFile& f);

// Keeps the far ring around the camera, in the fog's far half: the ring is scenery at the end of
// sight, so it never comes nearer as the truck drives and never lies past the far plane, whatever
// the draw distance of the quality level.
class HorizonRing : public engine::Component {
public:
    void onLateUpdate() override;
    // The ring's radius for a camera that sees `farPlane` metres with this fog (quality with fog
    // or without), in metres.
    static float RadiusFor(float farPlane, float fogStart, float fogEnd, bool fog);
};

}  // namespace game
