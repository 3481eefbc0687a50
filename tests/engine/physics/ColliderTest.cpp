#include "engine/physics/Collider.h"

#include "PhysicsTestKit.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physicstest;

namespace {

std::shared_ptr<TriangleMesh> unitCube() {
    auto m = std::make_shared<TriangleMesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return m;
}

// A flat floor of two triangles, 200 m square, at y = 0.
std::shared_ptr<TriangleMesh> floorMesh() {
    auto m = std::make_shared<TriangleMesh>();
    m->vertices = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

struct RestCase {
    const char* name;
    ColliderShape shape;
    glm::vec3 scale;
    glm::vec3 center;
    float restHeight;  // of the object's origin once it lies still
};

class ColliderRest : public ::testing::TestWithParam<RestCase> {};

}  // namespace

TEST_P(ColliderRest, ABodyComesToRestOnTheGroundAtItsShapesHeight) {
    const RestCase& c = GetParam();
    World w;
    ground(w);
    SceneObject& o = w.createObject("Body");
    o.transform().position = {0, 3, 0};
    o.transform().scale = c.scale;
    o.addComponent<RigidBody>(BodyType::Dynamic, 10.0f).setFreezeRotation(true);
    o.addComponent<Collider>(c.shape).setCenter(c.center);
    steps(w, 200);
    // Convex hulls keep Bullet's margin outside their points.
    EXPECT_NEAR(o.transform().position.y, c.restHeight, c.shape.type == ShapeType::Mesh ? 0.06f : 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderRest,
    ::testing::Values(RestCase{"Box", ColliderShape::box({1, 2, 1}), {1, 1, 1}, {0, 0, 0}, 1.0f},
                      RestCase{"ScaledBox", ColliderShape::box({1, 1, 1}), {2, 2, 2}, {0, 0, 0}, 1.0f},
                      RestCase{"OffsetBox", ColliderShape::box({1, 1, 1}), {1, 1, 1}, {0, 1, 0}, -0.5f},
                      RestCase{"Cylinder", ColliderShape::cylinder(0.5f, 2.0f), {1, 1, 1}, {0, 0, 0}, 1.0f},
                      RestCase{"Capsule", ColliderShape::capsule(0.5f, 3.0f), {1, 1, 1}, {0, 0, 0}, 1.5f},
                      RestCase{"Hull", ColliderShape::triangles(unitCube()), {1, 1, 1}, {0, 0, 0}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collider, AStaticMeshCollidesAsItsTriangles) {
    World w;
    SceneObject& floor = w.createObject("Floor");
    floor.setTag("Road");
    floor.addComponent<Collider>(ColliderShape::triangles(floorMesh()));
    SceneObject& crate = box(w, "Crate", {10, 2, 10}, {1, 1, 1});
    steps(w, 200);
    EXPECT_NEAR(crate.transform().position.y, 0.5f, 0.02f);
    auto hit = w.service<PhysicsWorld>()->raycastDown({-50, 5, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Road");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
}

TEST(Collider, AMeshWithoutTrianglesCollidesWithNothingAndSaysSo) {
    World w;
    log::Capture capture;
    SceneObject& o = w.createObject("Broken");
    o.addComponent<Collider>(ColliderShape::triangles(std::make_shared<TriangleMesh>()));
    steps(w, 1);
    EXPECT_EQ(w.service<PhysicsWorld>()->collisionObjectCount(), 0);
    EXPECT_TRUE(capture.contains("Broken"));
}

TEST(Collider, ChangingTheShapeTakesEffect) {
    World w;
    ground(w);
    SceneObject& crate = box(w, "Crate", {0, 3, 0}, {1, 1, 1});
    crate.getComponent<RigidBody>()->setFreezeRotation(true);
    steps(w, 150);
    ASSERT_NEAR(crate.transform().position.y, 0.5f, 0.02f);
    crate.getComponent<Collider>()->setShape(ColliderShape::box({1, 4, 1}));
    crate.transform().position.y = 2.5f;
    steps(w, 150);
    EXPECT_NEAR(crate.transform().position.y, 2.0f, 0.02f);
}

TEST(Collider, KnowsTheBodyItBelongsTo) {
    World w;
    SceneObject& root = box(w, "Truck", {0, 0, 0}, {1, 1, 1});
    SceneObject& child = w.createObject("Tank", &root);
    auto& c = child.addComponent<Collider>(ColliderShape::cylinder(1, 4));
    SceneObject& lone = w.createObject("Wall");
    auto& wall = lone.addComponent<Collider>();
    EXPECT_EQ(c.attachedBody(), root.getComponent<RigidBody>());
    EXPECT_EQ(wall.attachedBody(), nullptr);
}
