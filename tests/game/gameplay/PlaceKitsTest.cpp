// A level's trees and props are drawn with its place's kit: the forest's pines, the mountain's
// firs and boulders, the desert's cacti and rocks, the port's containers, drums, crates and
// pallets, the city's lamps, benches and cones, painted the colour the level gives them; a kit model that is missing is
// named in the log and drawn as a magenta box the size of the prop.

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

LevelFile PlaceWith(const std::string& place, const std::string& kind, glm::vec4 colour) {
    LevelFile f;
    f.path = "levels/test/kit.json";
    f.name = "Kit";
    f.place = place;
    f.groundSize = {100.0f, 100.0f};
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

std::size_t trianglesOf(const engine::SceneObject& holder) {
    std::size_t n = 0;
    for (const auto* r : holder.getComponents<engine::MeshRenderer>()) n += r->mesh->triangleCount();
    return n;
}

std::size_t modelTriangles(const std::string& file) {
    return engine::ReadModelFile(testsupport::sourceDir() / "content" / "models" / file, {}).triangleCount();
}

struct Case {
    const char* place;
    const char* kind;
    const char* propModel;  // empty: the plain shape
    const char* treeModel;
};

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
    {"farm", "haybale", "", "broadleaf.glb"},
};

TEST(PlaceKits, EachPlaceDrawsItsTreesAndPropsWithItsKitInTheLevelsColours) {
    const glm::vec4 paint{0.1f, 0.6f, 0.9f, 1};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.kind);
        engine::World world;
        engine::log::Capture log;
        const LevelFile f = PlaceWith(c.place, c.kind, paint);
        world.registerScene("Kit", [&f](engine::World& w) { BuildLevelContent(w, f); });
        world.loadSceneNow("Kit");
        EXPECT_FALSE(log.contains(".glb")) << "every kit model is there";
        engine::SceneObject* prop = world.find(std::string(c.kind) + "0");
        ASSERT_NE(prop, nullptr);
        engine::SceneObject* model = prop->findChild("Model");
        if (std::string(c.propModel).empty()) {
            EXPECT_EQ(model, nullptr);
            ASSERT_NE(prop->getComponent<engine::MeshRenderer>(), nullptr) << "the plain shape";
        } else {
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(prop->getComponent<engine::MeshRenderer>(), nullptr) << "not the plain shape as well";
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
    }
}

TEST(PlaceKits, AMissingKitModelIsNamedAndDrawnAsAMagentaBoxTheSizeOfTheProp) {
    testsupport::TempDir dir;
    const std::filesystem::path content = testsupport::playableContent(dir.path());
    std::filesystem::remove(content / "models" / "cactus.glb");
    engine::World world;
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = content;
    world.setService<GameContext>(ctx);
    engine::log::Capture log;
    LevelFile f = PlaceWith("desert", "cactus", {0.7f, 0.7f, 0.7f, 1});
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
    for (const glm::vec3& p : renderers.front()->mesh->positions) {
        const glm::vec3 at = glm::vec3(m * glm::vec4(p, 1));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    EXPECT_NEAR(hi.x - lo.x, 1.2f, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 6.0f, 1e-3f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-3f) << "standing on the ground";
}

}  // namespace
