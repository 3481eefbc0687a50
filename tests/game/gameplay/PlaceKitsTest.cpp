// A level's trees and props are drawn with its place's kit: the forest's pines, the mountain's
// firs and boulders, the desert's cacti and rocks, the port's containers, drums, crates and
// pallets, the city's lamps, benches and cones and the rest of each kit, painted the colour the
// level gives them; buildings are the place's kind of building stretched to the level's box; a kit
// model that is missing is named in the log and drawn as a magenta box the size of the prop.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "game/data/GameContext.h"
#include "game/gameplay/LevelFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace game;

namespace {

// Builds the smallest level the tests here need, in memory and with no level file read: one finish
// point, one prop of the given kind and colour, and one tree. The prop and the tree are each the
// first of their list, which is why the tests look them up with the index 0, as in "lamp0" and
// "Tree0". Callers may add to or change the returned level before they load it.
LevelFile PlaceWith(const std::string& place, const std::string& kind, glm::vec4 colour) {
    LevelFile f;
    f.path = "levels/test/kit.json";
    f.name = "Kit";
    f.place = place;
    f.groundSize = {100.0f, 100.0f};
    // The path count, the single point and the single instruction text agree; a second point would
    // need all three changed.
    f.totalPathNumber = 1;
    LevelPoint finish;
    finish.pose.position = {0, 0, -40.0f};
    f.points.push_back(finish);
    f.instructionText = {"Finish"};
    LevelBox prop;
    prop.kind = kind;
    prop.color = colour;
    prop.pose.position = {10, 0, -10};
    f.props.push_back(prop);
    f.trees.push_back({-10, -10});
    return f;
}

// Counts the near meshes only. A renderer's farMesh is left out, so the sum can be compared with
// modelTriangles, which takes the "Far" group off.
std::size_t trianglesOf(const engine::SceneObject& holder) {
    std::size_t n = 0;
    for (const auto* r : holder.getComponents<engine::MeshRenderer>()) n += r->mesh->triangleCount();
    return n;
}

// The model's own triangles, without its far version (the group "Far").
std::size_t modelTriangles(const std::string& file) {
    // Reads the model straight from the source content, so the expected count doesn't come from
    // the level builder under test. The file's total includes the "Far" parts: a model of 1000
    // triangles with 300 of them in "Far" gives 700.
    const engine::Model m = engine::ReadModelFile(testsupport::sourceDir() / "content" / "models" / file, {});
    std::size_t far = 0;
    for (const engine::ModelPart* p : m.group("Far")) far += p->mesh->triangleCount();
    return m.triangleCount() - far;
}

// Far off every part of a tree or a building is drawn as its far version, which costs well under
// half of it.
void ExpectFarVersion(const engine::SceneObject& holder) {
    std::size_t near = 0, far = 0;
    for (const auto* r : holder.getComponents<engine::MeshRenderer>()) {
        // Must come before farMesh is used below. A failed ASSERT leaves only this helper, so the
        // calling test goes on with its next check.
        ASSERT_NE(r->farMesh, nullptr) << "every part has its far version";
        EXPECT_GT(r->farDistance, 30.0f);
        near += r->mesh->triangleCount();
        far += r->farMesh->triangleCount();
    }
    // Strictly under half: 400 far triangles against 1000 near pass (800 < 1000), 500 don't. A
    // holder with no renderers fails as well, since 0 is not less than 0.
    EXPECT_LT(far * 2, near);
}

// One row: the place and prop kind written into the level, then the model files expected for the
// prop and the tree.
struct Case {
    const char* place;
    const char* kind;
    const char* propModel;  // empty: the plain shape
    const char* treeModel;
};

// The same kind can have a different model in another place: "rock" is rock.glb in the desert and
// the forest but boulder.glb in the mountains. The tree depends on the place alone: pine for
// forest, fir for mountain, broadleaf for the other places listed.
const Case kCases[] = {
    {"city", "lamp", "lamp.glb", "broadleaf.glb"},
    {"city", "bench", "bench.glb", "broadleaf.glb"},
    {"port", "container", "container.glb", "broadleaf.glb"},
    {"port", "barrel", "barrel.glb", "broadleaf.glb"},
    {"desert", "cactus", "cactus.glb", "broadleaf.glb"},
    {"desert", "rock", "rock.glb", "broadleaf.glb"},
    {"forest", "rock", "rock.glb", "pine.glb"},
    {"mountain", "rock", "boulder.glb", "fir.glb"},
    {"city", "cone", "cone.glb", "broadleaf.glb"},
    {"farm", "crate", "crate.glb", "broadleaf.glb"},
    {"depot", "pallet", "pallet.glb", "broadleaf.glb"},
    {"port", "crane", "crane.glb", "broadleaf.glb"},
    {"farm", "haybale", "haybale.glb", "broadleaf.glb"},
    {"farm", "silo", "silo.glb", "broadleaf.glb"},
    {"city", "barrier", "barrier.glb", "broadleaf.glb"},
    {"city", "sign", "sign.glb", "broadleaf.glb"},
    {"port", "stack", "stack.glb", "broadleaf.glb"},
    {"port", "oiltank", "oiltank.glb", "broadleaf.glb"},
    {"desert", "palm", "palm.glb", "broadleaf.glb"},
    {"desert", "outcrop", "outcrop.glb", "broadleaf.glb"},
    {"forest", "logpile", "logpile.glb", "pine.glb"},
    {"mountain", "crag", "crag.glb", "fir.glb"},
    {"mountain", "snowpole", "snowpole.glb", "fir.glb"},
};

TEST(PlaceKits, EachPlaceDrawsItsTreesAndPropsWithItsKitInTheLevelsColours) {
    const glm::vec4 paint{0.1f, 0.6f, 0.9f, 1};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.kind);
        engine::World world;
        // Has to exist before the scene is loaded, so that messages logged during the build are
        // caught.
        engine::log::Capture log;
        const LevelFile f = PlaceWith(c.place, c.kind, paint);
        // The builder holds f by reference, so f must outlive every load of this scene.
        world.registerScene("Kit", [&f](engine::World& w) { BuildLevelContent(w, f); });
        world.loadSceneNow("Kit");
        EXPECT_FALSE(log.contains(".glb")) << "every kit model is there";
        engine::SceneObject* prop = world.find(std::string(c.kind) + "0");
        ASSERT_NE(prop, nullptr);
        engine::SceneObject* model = prop->findChild("Model");
        // Made a std::string so that the text is compared, not the pointer. A row without a model
        // therefore needs "" and never a null pointer.
        if (std::string(c.propModel).empty()) {
            EXPECT_EQ(model, nullptr);
            ASSERT_NE(prop->getComponent<engine::MeshRenderer>(), nullptr) << "the plain shape";
        } else {
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(prop->getComponent<engine::MeshRenderer>(), nullptr) << "not the plain shape as well";
            // The triangle count identifies the model here, as the scene object is not asked for a
            // file name.
            EXPECT_EQ(trianglesOf(*model), modelTriangles(c.propModel));
            bool painted = false;
            for (const auto* r : model->getComponents<engine::MeshRenderer>()) {
                painted = painted || r->color == paint;
                EXPECT_NE(r->color, engine::kStandInColor);
            }
            EXPECT_TRUE(painted) << "the level's colour for the prop";
        }
        engine::SceneObject* tree = world.find("Tree0");
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->findChild("Model"), nullptr);
        EXPECT_EQ(trianglesOf(*tree->findChild("Model")), modelTriangles(c.treeModel));
        ExpectFarVersion(*tree->findChild("Model"));
    }
}

// The size is the level's box for the building. It matters to the choice of model as well as to
// the stretch: a city box 26 high expects flats, one 13 high a shop.
struct BuildingCase {
    const char* place;
    glm::vec3 size;
    const char* model;
};

// Towns build flats where the box is tall, shops and houses below; the works and docks
// warehouses; each wild place its own kind of house.
const BuildingCase kBuildings[] = {
    {"city", {14, 26, 12}, "flats.glb"},     {"city", {14, 13, 12}, "shop.glb"},
    {"port", {16, 10, 12}, "warehouse.glb"}, {"industrial", {9, 16, 9}, "flats.glb"},
    {"desert", {10, 5, 9}, "adobe.glb"},     {"farm", {12, 6, 10}, "house.glb"},
    {"forest", {9, 5, 8}, "cabin.glb"},      {"mountain", {9, 7, 8}, "hut.glb"},
};

TEST(PlaceKits, BuildingsAreTheirPlacesKindOfBuildingStretchedToTheLevelsBoxInItsColour) {
    const glm::vec4 wall{0.8f, 0.3f, 0.6f, 1};
    for (const BuildingCase& c : kBuildings) {
        SCOPED_TRACE(std::string(c.place) + " " + c.model);
        engine::World world;
        engine::log::Capture log;
        LevelFile f = PlaceWith(c.place, "crate", wall);
        LevelBox b;
        b.pose.position = {-20, 0, 20};
        // Turned on purpose: measured along the world's axes, a 14 by 12 box at 30 degrees would
        // seem about 18.1 wide, so the extents below are taken in the building's own frame.
        b.pose.heading = 30.0f;
        b.size = c.size;
        b.color = wall;
        f.buildings.push_back(b);
        world.registerScene("Kit", [&f](engine::World& w) { BuildLevelContent(w, f); });
        world.loadSceneNow("Kit");
        EXPECT_FALSE(log.contains(".glb"));
        engine::SceneObject* building = world.find("Building0");
        ASSERT_NE(building, nullptr);
        engine::SceneObject* model = building->findChild("Model");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(trianglesOf(*model), modelTriangles(c.model));
        bool painted = false;
        // Starts inside out, so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        const glm::mat4 toBuilding = glm::inverse(building->worldMatrix()) * model->worldMatrix();
        for (const auto* r : model->getComponents<engine::MeshRenderer>()) {
            painted = painted || r->color == wall;
            for (const glm::vec3& p : r->mesh->positions) {
                // In the building's frame the box is one unit across, and multiplying by the size
                // brings it back to level units: a height of 0.5 in a box 26 high becomes 13.
                const glm::vec3 at = glm::vec3(toBuilding * glm::vec4(p, 1)) * c.size;
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
        }
        EXPECT_TRUE(painted) << "the walls take the level's colour";
        ExpectFarVersion(*model);
        // It fills the box the collider is (a roof's eaves may overhang it a little).
        EXPECT_NEAR(lo.y, -c.size.y * 0.5f, 0.05f) << "standing on the ground";
        // The slack grows with the height: 0.78 for a box 26 high.
        EXPECT_NEAR(hi.y, c.size.y * 0.5f, c.size.y * 0.03f);
        // Width and depth only, as the height is checked above. A side of 14 may measure from
        // 13.58 to 16.8.
        for (int k : {0, 2}) {
            EXPECT_GT(hi[k] - lo[k], c.size[k] * 0.97f);
            EXPECT_LT(hi[k] - lo[k], c.size[k] * 1.2f);
        }
    }
}

TEST(PlaceKits, AMissingKitModelIsNamedAndDrawnAsAMagentaBoxTheSizeOfTheProp) {
    testsupport::TempDir dir;
    const std::filesystem::path content = testsupport::playableContent(dir.path());
    // Removed from the content prepared in this test's temporary folder, not from the source
    // content the other tests read.
    std::filesystem::remove(content / "models" / "cactus.glb");
    engine::World world;
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = content;
    // Set before the load, because the build has to look for its models in this folder: the path
    // expected in the log below lies in it.
    world.setService<GameContext>(ctx);
    engine::log::Capture log;
    LevelFile f = PlaceWith("desert", "cactus", {0.7f, 0.7f, 0.7f, 1});
    // A box of a fixed size for the kind would fail the measurements below.
    f.props.front().size = {1.2f, 6.0f, 1.2f};  // twice the kind's size
    world.registerScene("Kit", [&f](engine::World& w) { BuildLevelContent(w, f); });
    world.loadSceneNow("Kit");
    EXPECT_TRUE(log.contains((content / "models" / "cactus.glb").string()));
    engine::SceneObject* model = world.find("cactus0")->findChild("Model");
    ASSERT_NE(model, nullptr);
    const auto renderers = model->getComponents<engine::MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers.front()->color, engine::kStandInColor);
    glm::vec3 lo(1e9f), hi(-1e9f);
    const glm::mat4 m = model->worldMatrix();
    // World axes will do here, since the prop has no heading set.
    for (const glm::vec3& p : renderers.front()->mesh->positions) {
        const glm::vec3 at = glm::vec3(m * glm::vec4(p, 1));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    EXPECT_NEAR(hi.x - lo.x, 1.2f, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 6.0f, 1e-3f);
    // The prop's position is at height 0 and the box rises from it, spanning 0 to 6 and not -3 to
    // 3.
    EXPECT_NEAR(lo.y, 0.0f, 1e-3f) << "standing on the ground";
}

}  // namespace
