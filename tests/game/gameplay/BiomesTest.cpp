// A level's biome: the file names it (or its place gives it), and the level is built with that
// biome's ground, road edges, sky and far ring, which the camera keeps around itself.

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelScenery.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <tuple>

using namespace game;
using json = nlohmann::json;

namespace {

// Serves both as the path below content and as the name handed to the parser, which puts it in
// front of its problem texts.
const char* kFile = "levels/easy/level01.json";

// Reads the file anew on each call, so what one case changes cannot reach the next. A file that
// cannot be opened makes parse throw, which fails the test.
json ShippedLevel() {
    std::ifstream in(testsupport::sourceDir() / "content" / kFile);
    return json::parse(in);
}

TEST(Biomes, TheFileNamesItsBiomeOrItsPlaceGivesOne) {
    struct Case {
        const char* what;
        std::optional<json> biome;  // none: the field is left out
        const char* place;
        std::optional<Biome> expected;  // none: refused
        const char* problem;
    };
    // A biome that is named wins over the place: "mountain" in a "city" stays Mountain. The place
    // counts only when the field is left out, and an unknown place gives Forest. A bad biome is
    // refused rather than replaced, even where the place "depot" would have given Port.
    const Case cases[] = {
        {"named", json("desert"), "depot", Biome::Desert, ""},
        {"named mountain", json("mountain"), "city", Biome::Mountain, ""},
        {"left out, a depot", std::nullopt, "depot", Biome::Port, ""},
        {"left out, a farm", std::nullopt, "farm", Biome::Forest, ""},
        {"left out, an industrial estate", std::nullopt, "industrial", Biome::City, ""},
        {"left out, a place of its own", std::nullopt, "moon base", Biome::Forest, ""},
        {"unknown", json("volcano"), "depot", std::nullopt,
         "levels/easy/level01.json: biome: 'volcano' is none of city, port, desert, forest, mountain"},
        {"not a text", json(3), "depot", std::nullopt, "levels/easy/level01.json: biome: expected a text"},
        {"a place's name that is no biome", json("farm"), "farm", std::nullopt, "biome: 'farm' is none of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = ShippedLevel();
        // Removed first, so that a biome in the shipped file cannot stand in for the cases that
        // leave it out.
        j.erase("biome");
        if (c.biome) j["biome"] = *c.biome;
        j["place"] = c.place;
        const LevelLoadResult r = ParseLevelFile(j.dump(), kFile);
        if (c.expected) {
            // Has to be an ASSERT, because the next line reads through r.file.
            ASSERT_TRUE(r.file) << r.problem;
            EXPECT_EQ(r.file->biome, *c.expected);
        } else {
            EXPECT_FALSE(r.file);
            // Looks for a part of the text, so the last case can give just the middle of the
            // message.
            EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
        }
    }
}

// Kept by hand: a biome added to the enum is tested only once it is listed here, and the counts of
// 5 below must then grow with it.
const Biome kAll[] = {Biome::City, Biome::Port, Biome::Desert, Biome::Forest, Biome::Mountain};

TEST(Biomes, EachBiomeHasAGroundSkyFogAndHorizonOfItsOwn) {
    // A set drops duplicates, so five entries at the end mean that no two biomes share a value.
    // Colours are compared exactly, so even a slight difference counts as distinct.
    std::set<std::tuple<float, float, float>> grounds, skies, fogs;
    std::set<HorizonShape> horizons;
    for (Biome b : kAll) {
        const BiomeLook& look = LookOfBiome(b);
        EXPECT_EQ(look.biome, b);
        grounds.insert({look.ground.r, look.ground.g, look.ground.b});
        skies.insert({look.zenith.r, look.zenith.g, look.zenith.b});
        fogs.insert({look.fog.r, look.fog.g, look.fog.b});
        horizons.insert(look.horizon);
        // Lines that do not stand out from the asphalt are no markings.
        EXPECT_GT(glm::length(look.lines - look.asphalt), 0.8f) << BiomeName(b);
    }
    EXPECT_EQ(grounds.size(), 5u);
    EXPECT_EQ(skies.size(), 5u);
    EXPECT_EQ(fogs.size(), 5u);
    EXPECT_EQ(horizons.size(), 5u);
}

// A bend of two road pieces with a finish at its end.
LevelFile Bend(Biome biome) {
    LevelFile f;
    f.path = "levels/test/bend.json";
    f.name = "Bend";
    f.place = "test";
    f.biome = biome;
    f.groundSize = {300.0f, 300.0f};
    f.totalPathNumber = 1;
    LevelPoint finish;
    finish.pose.position = {60, 0, -80};
    f.points.push_back(finish);
    f.instructionText = {"Finish"};
    // The ends are x and z. The first piece runs from the origin to z = -80 and the second from
    // there to x = 70, both 10 wide; the finish at x = 60 lies 10 short of the end. The bounds
    // checked for the markings rest on these numbers.
    f.roads.push_back({{0, 0}, {0, -80}, 10.0f, true, true});
    f.roads.push_back({{0, -80}, {70, -80}, 10.0f, true, true});
    return f;
}

// A missing object and one without a renderer both count as 0, so callers can pass the result of
// find() unchecked and compare "has any" with a flag.
std::size_t Triangles(engine::SceneObject* o) {
    if (!o) return 0;
    const auto* r = o->getComponent<engine::MeshRenderer>();
    return r ? r->mesh->triangleCount() : 0;
}

TEST(Biomes, ALevelIsBuiltWithItsBiomesGroundRoadAndHorizonRing) {
    for (Biome b : kAll) {
        SCOPED_TRACE(BiomeName(b));
        const BiomeLook& look = LookOfBiome(b);
        engine::World world;
        auto env = std::make_shared<engine::Environment>();
        // The service must be in place before the scene loads, since building the level writes the
        // sky and fog colours into it. The test keeps its own pointer to read them back.
        world.setService<engine::Environment>(env);
        const LevelFile f = Bend(b);
        // The builder holds f by reference, so f has to outlive the load; loadSceneNow runs the
        // builder before it returns.
        world.registerScene("Bend", [&f](engine::World& w) { BuildLevelContent(w, f); });
        world.loadSceneNow("Bend");

        engine::SceneObject* plain = world.find("Plain");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(glm::vec3(plain->getComponent<engine::MeshRenderer>()->color), look.ground);
        EXPECT_EQ(env->skyColor, look.zenith);
        EXPECT_EQ(env->fogColor, look.fog);

        // The roads' lines: two edge lines along each piece and the centre's dashes, all on the
        // asphalt of the two pieces.
        engine::SceneObject* markings = world.find("Markings");
        ASSERT_NE(markings, nullptr);
        const engine::MeshData& lines = *markings->getComponent<engine::MeshRenderer>()->mesh;
        // At two triangles a strip, two pieces with two edge lines each and at least ten dashes
        // make 2 * 14 = 28.
        EXPECT_GE(lines.triangleCount(), 2u * (4 + 10)) << "edge lines and dashes";
        for (const glm::vec3& p : lines.positions) {
            // Half the width is 5, so the first piece covers x from -5 to 5. It is allowed 5 past
            // its end at z = -80, and the second piece 5 before its start, because the corner
            // square belongs to both.
            const bool onFirst = std::abs(p.x) <= 5.0f && p.z <= 0.0f && p.z >= -85.0f;
            const bool onSecond = std::abs(p.z + 80.0f) <= 5.0f && p.x >= -5.0f && p.x <= 70.0f;
            EXPECT_TRUE(onFirst || onSecond) << p.x << ", " << p.z;
        }
        // Paved places have kerbs; the others a gravel shoulder.
        EXPECT_EQ(Triangles(world.find("Kerbs")) > 0, look.kerbs);
        // Together with the line above, this makes exactly one of the two edges present for every
        // biome.
        EXPECT_EQ(Triangles(world.find("Gravel")) > 0, !look.kerbs);

        engine::SceneObject* horizon = world.find("Horizon");
        ASSERT_NE(horizon, nullptr);
        EXPECT_NE(horizon->getComponent<HorizonRing>(), nullptr);
        const std::size_t ring = Triangles(horizon->findChild("Far0")) + Triangles(horizon->findChild("Far1"));
        EXPECT_GT(Triangles(horizon->findChild("Far0")), 20u);
        EXPECT_GT(Triangles(horizon->findChild("Far1")), 4u);
        EXPECT_LT(ring, 1500u) << "a low-poly ring";
    }
}

TEST(Biomes, TheHorizonRingStaysAroundTheCameraWithinSightAtEveryQuality) {
    engine::World world;
    auto env = std::make_shared<engine::Environment>();
    world.setService<engine::Environment>(env);
    const LevelFile f = Bend(Biome::Mountain);
    world.registerScene("Bend", [&f](engine::World& w) {
        BuildLevelContent(w, f);
        engine::SceneObject& eye = w.createObject("Eye");
        eye.addComponent<engine::Camera>();
    });
    world.loadSceneNow("Bend");
    engine::SceneObject* eye = world.find("Eye");
    engine::SceneObject* horizon = world.find("Horizon");
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(horizon, nullptr);
    for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        // The ring has to fit itself to the new draw distance within the single step below; the
        // scene is not loaded again between levels.
        engine::qualitySettings(world).setLevel(level);
        // The x differs for each level, so a ring left where the last pass put it would fail.
        // Height is not compared, only x and z.
        eye->transform().position = {40.0f + static_cast<float>(level), 3.0f, -30.0f};
        world.step(1.0f / 60.0f);
        const glm::vec3 at = horizon->transform().position;
        EXPECT_FLOAT_EQ(at.x, eye->transform().position.x);
        EXPECT_FLOAT_EQ(at.z, eye->transform().position.z);
        // The ring's size is carried by its scale, so scale.x is read as its radius.
        const float radius = horizon->transform().scale.x;
        const auto& q = engine::QualitySettings::preset(level);
        // Whichever is nearer limits the view, the preset's draw distance or the camera's own far
        // plane. The radius must then lie between 0.55 and about 0.93 of it: for a limit of 400,
        // between 220 and just under 374.
        const float farPlane = std::min(q.drawDistance, eye->getComponent<engine::Camera>()->farPlane);
        // The ring reaches 7 % past its radius; all of it lies inside the far plane, and well
        // past the nearest scenery of a level.
        EXPECT_LT(radius * 1.07f, farPlane);
        EXPECT_GT(radius, farPlane * 0.55f);
    }
}

}  // namespace
