// The trucks wear their models: every truck's body, cab and tank groups on its parts, a wheel
// model on every wheel that turns and steers with the physics, six different looks within the
// triangle budget, and a magenta stand-in, named in the log, for a model file that is missing.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ScriptedControls.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "game/data/GameContext.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/gameplay/TruckVisuals.h"
#include "game/scenes/ProvingGround.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

std::size_t trianglesUnder(const engine::SceneObject& o) {
    std::size_t n = 0;
    for (const engine::MeshRenderer* r : o.getComponentsInChildren<engine::MeshRenderer>(true))
        n += r->mesh ? r->mesh->triangleCount() : 0;
    return n;
}

bool hasStandIn(const engine::SceneObject& o) {
    for (const engine::MeshRenderer* r : o.getComponentsInChildren<engine::MeshRenderer>(true))
        if (r->color == engine::kStandInColor) return true;
    return false;
}

const engine::SceneObject* modelOn(const engine::SceneObject& truck, const char* part, const char* holder) {
    const engine::SceneObject* p = truck.findChild(part);
    return p ? p->findChild(holder) : nullptr;
}

// The first colour drawn on the cab: the cab's paint.
glm::vec4 cabPaint(const engine::SceneObject& truck) {
    const engine::SceneObject* cab = modelOn(truck, "Cab", "CabModel");
    const auto* r = cab ? cab->getComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->color : glm::vec4(0.0f);
}

TEST(TruckVisuals, EveryTruckWearsItsModelOnItsPartsWithinTheBudget) {
    std::set<std::size_t> tankTriangles;
    for (const game::TruckTemplate& t : game::TruckTemplates()) {
        SCOPED_TRACE(t.name);
        engine::World world;
        engine::log::Capture log;
        engine::SceneObject& truck = game::BuildTruck(world, t.name, {0, 0, 0});
        world.step(1.0f / 60.0f);
        EXPECT_FALSE(log.contains(".glb")) << "no model is missing";
        EXPECT_FALSE(hasStandIn(truck));
        const auto* body = modelOn(truck, "CarBody", "BodyModel");
        const auto* cab = modelOn(truck, "Cab", "CabModel");
        const auto* tank = modelOn(truck, "Tank", "TankModel");
        ASSERT_TRUE(body && cab && tank) << "the body, cab and tank each carry their part of the model";
        for (const auto* m : {body, cab, tank})
            EXPECT_GE(m->getComponents<engine::MeshRenderer>().size(), 3u) << m->name();
        tankTriangles.insert(trianglesUnder(*tank));
        // The tank's group is drawn in the truck's frame although the Tank part lies turned.
        EXPECT_NEAR(glm::length(tank->worldPosition() - truck.worldPosition()), 0.0f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(tank->worldRotation(), truck.worldRotation())), 1.0f, 1e-5f);
        // Lamps glow and cast no shadow.
        int lamps = 0;
        for (const engine::MeshRenderer* r : truck.getComponentsInChildren<engine::MeshRenderer>())
            if (r->unlit) {
                ++lamps;
                EXPECT_FALSE(r->castsShadow);
            }
        EXPECT_GE(lamps, 2) << "head and tail lamps";
        // The big parts cast the shadow; trim, glass and rims inside their outline do not
        // pay for the shadow pass.
        int casters = 0, renderers = 0;
        for (const engine::MeshRenderer* r : truck.getComponentsInChildren<engine::MeshRenderer>()) {
            ++renderers;
            casters += r->castsShadow ? 1 : 0;
        }
        EXPECT_GE(casters, 3 + t.axles * 2) << "the cab, the frame, the tank and every tyre";
        EXPECT_LT(casters * 2, renderers) << "only the big parts cast the truck's shadow";
        const engine::SceneObject* wheels = truck.findChild("Wheels");
        ASSERT_NE(wheels, nullptr);
        ASSERT_EQ(wheels->children().size(), static_cast<std::size_t>(t.axles * 2));
        for (const engine::SceneObject* w : wheels->children()) {
            const engine::SceneObject* model = w->findChild("WheelModel");
            ASSERT_NE(model, nullptr) << w->name();
            EXPECT_GE(model->getComponents<engine::MeshRenderer>().size(), 2u) << "tyre and rim";
            EXPECT_NEAR(model->worldScale().x, t.wheelRadius / 0.5f, 1e-4f) << "scaled to the truck's wheels";
            // The rim faces out on both sides of the truck.
            const glm::vec3 out = model->worldRotation() * glm::vec3(1, 0, 0);
            const glm::vec3 side = truck.worldRotation() * glm::vec3(w->transform().position.x < 0 ? -1 : 1, 0, 0);
            EXPECT_GT(glm::dot(out, side), 0.9f) << w->name();
        }
        const std::size_t total = trianglesUnder(truck);
        EXPECT_GT(total, 1000u) << "a modelled truck, not a few boxes";
        EXPECT_LE(total, 3000u) << "a truck stays within 3,000 triangles";
    }
    EXPECT_GE(tankTriangles.size(), 3u) << "the tanks are not all one shape";
}

TEST(TruckVisuals, TheSixTrucksAreEachPaintedTheirOwnColour) {
    std::vector<glm::vec4> paints;
    for (const game::TruckTemplate& t : game::TruckTemplates()) {
        engine::World world;
        paints.push_back(cabPaint(game::BuildTruck(world, t.name, {0, 0, 0})));
    }
    for (std::size_t a = 0; a < paints.size(); ++a)
        for (std::size_t b = a + 1; b < paints.size(); ++b)
            EXPECT_GT(glm::length(paints[a] - paints[b]), 0.1f) << "Truck" << a << " and Truck" << b << " look alike";
}

TEST(TruckVisuals, TheWheelModelsTurnWithSpeedAndSteerWithTheInput) {
    engine::World world;
    game::RegisterProvingGround(world);
    world.loadSceneNow(game::ProvingGroundLayout::kSceneName);
    engine::SceneObject& truck = game::BuildTruck(world, "Truck2", game::ProvingGroundLayout::kSpawn);
    truck.addComponent<engine::ScriptedControls>([](float) {
        engine::DrivingInput in;
        in.throttle = 0.6f;
        in.steer = 1.0f;
        return in;
    });
    const engine::SceneObject* wheels = truck.findChild("Wheels");
    ASSERT_NE(wheels, nullptr);
    const engine::SceneObject* front = wheels->child(1)->findChild("WheelModel");
    const engine::SceneObject* rear = wheels->child(3)->findChild("WheelModel");
    ASSERT_TRUE(front && rear);
    for (int i = 0; i < 90; ++i) world.step(1.0f / 60.0f);
    // Steered: the front wheel's axle points away from the truck's; the rear one's does not.
    const glm::vec3 across = truck.worldRotation() * glm::vec3(1, 0, 0);
    const glm::vec3 frontAxle = front->worldRotation() * glm::vec3(1, 0, 0);
    const glm::vec3 rearAxle = rear->worldRotation() * glm::vec3(1, 0, 0);
    EXPECT_LT(glm::dot(frontAxle, across), std::cos(glm::radians(5.0f))) << "the front wheel is not steered";
    EXPECT_GT(glm::dot(rearAxle, across), std::cos(glm::radians(3.0f)));
    // Rolling: the rim's marks go round, so the wheel's up turns about its axle.
    const glm::vec3 upBefore = glm::inverse(truck.worldRotation()) * (rear->worldRotation() * glm::vec3(0, 1, 0));
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
    const glm::vec3 upAfter = glm::inverse(truck.worldRotation()) * (rear->worldRotation() * glm::vec3(0, 1, 0));
    EXPECT_LT(glm::dot(upBefore, upAfter), std::cos(glm::radians(10.0f))) << "the wheel does not roll";
}

TEST(TruckVisuals, AMissingModelIsNamedAndTheTruckDrawnAsAMagentaBox) {
    testsupport::TempDir dir;
    const std::filesystem::path content = testsupport::playableContent(dir.path());
    std::filesystem::remove(content / "models" / "truck2.glb");
    engine::World world;
    auto ctx = std::make_shared<game::GameContext>();
    ctx->contentDir = content;
    world.setService<game::GameContext>(ctx);
    engine::log::Capture log;
    engine::SceneObject& truck = game::BuildTruck(world, "Truck2", {0, 0, 0});
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(log.contains((content / "models" / "truck2.glb").string())) << "the log names the file";
    EXPECT_TRUE(hasStandIn(truck));
    const auto* body = modelOn(truck, "CarBody", "BodyModel");
    ASSERT_NE(body, nullptr);
    const auto* box = body->getComponent<engine::MeshRenderer>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->color, engine::kStandInColor);
    EXPECT_EQ(box->mesh->triangleCount(), 12u);
    // As big as the truck it stands in for.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : box->mesh->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const game::TruckTemplate& t = *game::FindTruckTemplate("Truck2");
    EXPECT_NEAR(hi.z - lo.z, t.length, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, t.height, 1e-3f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-3f);
    // The wheels still have theirs, and the truck still drives.
    EXPECT_NE(truck.findChild("Wheels")->child(0)->findChild("WheelModel"), nullptr);
    EXPECT_FALSE(hasStandIn(*truck.findChild("Wheels")));
}

}  // namespace
