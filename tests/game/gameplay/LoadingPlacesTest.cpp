// Every shipped level builds its loading places (the plant, loader or yard at the loader, the sand
// pit or quay at the load, the shop at the fuel station) beside the road: their models stand
// clear of every road's margin and off the pads, as solid scenery must.

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "game/gameplay/LevelFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace game;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedLevelFiles() {
    std::vector<std::string> out;
    for (const char* mode : {"easy", "hard", "free"})
        for (const auto& e : fs::directory_iterator(testsupport::sourceDir() / "content" / "levels" / mode))
            out.push_back(std::string("levels/") + mode + "/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The places a level of this kind must have.
std::vector<std::string> ExpectedPlaces(const LevelFile& f) {
    std::vector<std::string> out;
    if (f.pointIndex(LevelPoint::Action::Loader) >= 0) {
        switch (f.currentLoader) {
            case LevelHandler::Loaders::ConcreteTanker: out.emplace_back("ConcretePlant"); break;
            case LevelHandler::Loaders::OilTanker: out.emplace_back("OilLoader"); break;
            case LevelHandler::Loaders::VehicleTanker: out.emplace_back("CarYard"); break;
        }
    }
    if (f.currentLoader == LevelHandler::Loaders::ConcreteTanker &&
        f.currentConcreteObject == LevelHandler::CONCRETE_OBJECTS::Sand)
        out.emplace_back("SandPit");
    if (f.place == "port") out.emplace_back("Quay");
    if (f.fuelStation) out.emplace_back("FuelShop");
    return out;
}

// The ground under every part the place draws, as corners in the world.
std::vector<glm::vec2> DrawnCorners(const engine::SceneObject& place) {
    std::vector<glm::vec2> out;
    const engine::SceneObject* model = place.findChild("Model");
    if (!model) return out;
    const glm::mat4 m = model->worldMatrix();
    for (const auto* r : model->getComponents<engine::MeshRenderer>())
        for (const glm::vec3& p : r->mesh->positions) {
            const glm::vec3 at = glm::vec3(m * glm::vec4(p, 1));
            out.emplace_back(at.x, at.z);
        }
    return out;
}

float PointToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float t = glm::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + d * t));
}

TEST(LoadingPlaces, EveryLevelBuildsItsPlacesClearOfTheRoadAndThePads) {
    int placesSeen = 0;
    for (const std::string& file : ShippedLevelFiles()) {
        SCOPED_TRACE(file);
        const LevelLoadResult r = LoadLevelFile(testsupport::sourceDir() / "content", file);
        ASSERT_TRUE(r.file) << r.problem;
        const LevelFile& f = *r.file;
        engine::World world;
        world.registerScene("Level", [&f](engine::World& w) { BuildLevelContent(w, f); });
        world.loadSceneNow("Level");
        for (const std::string& name : ExpectedPlaces(f)) {
            SCOPED_TRACE(name);
            engine::SceneObject* place = world.find(name);
            ASSERT_NE(place, nullptr) << "the level has its " << name;
            const std::vector<glm::vec2> corners = DrawnCorners(*place);
            ASSERT_FALSE(corners.empty()) << "drawn with its model";
            ++placesSeen;
            // Every vertex it draws keeps out of every road's margin...
            for (const LevelRoad& road : f.roads) {
                float nearest = 1e9f;
                for (const glm::vec2& c : corners) nearest = std::min(nearest, PointToSegment(c, road.from, road.to));
                EXPECT_GE(nearest - road.width * 0.5f, kRoadMargin) << "inside the margin of a road";
            }
            // ...and off the pads, which lie on the road: at least their half length from each.
            for (const LevelPoint& p : f.points)
                for (const glm::vec2& c : corners)
                    ASSERT_GT(glm::length(c - glm::vec2(p.pose.position.x, p.pose.position.z)), p.padSize.y * 0.5f)
                        << "on the pad of a route point";
        }
    }
    EXPECT_GT(placesSeen, 30) << "the levels have their places";
}

}  // namespace
