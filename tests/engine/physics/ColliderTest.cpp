/*
 * Checks how colliders behave in a stepped world: where bodies come to rest, what a downward ray
 * hits and how many collision objects exist. Each test builds its own World, places objects, steps
 * it and then reads transforms or calls raycastDown. Many of them change a transform, parent,
 * shape or active flag directly and expect the physics to follow, at the next step or, in the last
 * test, at the very next query.
 */
#include "engine/physics/Collider.h"

#include "PhysicsTestKit.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace physicstest;

namespace {

std::shared_ptr<TriangleMesh> unitCube() {
    auto m = std::make_shared<TriangleMesh>();
    // Bits 0, 1 and 2 of the index pick the sign of x, y and z, so corner 5 (binary 101) is (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles a face, in the order z = -0.5, z = 0.5, y = -0.5, y = 0.5, x = -0.5, x = 0.5.
    // The indices depend on the bit order of the corners above.
    m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return m;
}

// A flat floor of two triangles, 200 m square, at y = 0.
std::shared_ptr<TriangleMesh> floorMesh() {
    auto m = std::make_shared<TriangleMesh>();
    m->vertices = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
    // Both triangles are wound so that their normals point up, and they share the diagonal x = z.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// One shape with its scale and centre offset, and the height at which a body wearing it should
// settle. The name becomes part of the test's name.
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
    // With rotation frozen the body cannot tip over, so the resting height depends on the shape
    // alone.
    o.addComponent<RigidBody>(BodyType::Dynamic, 10.0f).setFreezeRotation(true);
    o.addComponent<Collider>(c.shape).setCenter(c.center);
    steps(w, 200);
    // Convex hulls keep Bullet's margin outside their points.
    EXPECT_NEAR(o.transform().position.y, c.restHeight, c.shape.type == ShapeType::Mesh ? 0.06f : 0.02f);
}

// Sizes are full extents, so the origin rests at half the scaled height minus the centre offset: 1
// * 2 / 2 = 1 for ScaledBox, 0.5 - 1 = -0.5 for OffsetBox. The capsule's height of 3 includes its
// round caps, which gives 1.5.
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
    // At x = z = 10 the crate comes down on the diagonal the two floor triangles share, so it also
    // shows that the seam holds.
    SceneObject& crate = box(w, "Crate", {10, 2, 10}, {1, 1, 1});
    steps(w, 200);
    EXPECT_NEAR(crate.transform().position.y, 0.5f, 0.02f);
    // Well away from the crate and off the diagonal, so the ray can only meet the floor, 5 m below
    // its start.
    auto hit = w.service<PhysicsWorld>()->raycastDown({-50, 5, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Road");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
}

TEST(Collider, AMeshWithoutTrianglesCollidesWithNothingAndSaysSo) {
    World w;
    // Set up before the collider exists, so the message is caught whether it is logged on adding
    // the component or on the step.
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
    // The new box reaches 2 m below its origin and would be sunk in the ground at 0.5. Lifted to
    // 2.5 it starts 0.5 m clear and has to fall onto its new shape.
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
    // The tank has no body of its own and reports the one on its parent; the wall has none on
    // itself or above it and reports null.
    EXPECT_EQ(c.attachedBody(), root.getComponent<RigidBody>());
    EXPECT_EQ(wall.attachedBody(), nullptr);
}

TEST(Collider, AStaticPieceFollowsEveryWayCodeMovesIt) {
    // A 2 m pad with its top 0.1 m above its object, under a parent under a grandparent, at
    // x = -30; each case moves it to x = +30 one way after it has sat still for a while.
    struct Case {
        const char* how;
        bool asStaticBody;
        // A plain function pointer, so the lambdas below capture nothing and get all they touch as
        // arguments.
        void (*move)(World&, SceneObject& pad, SceneObject& parent, SceneObject& grandparent);
    };
    const Case cases[] = {
        {"its own position", false,
         [](World&, SceneObject& pad, SceneObject&, SceneObject&) { pad.transform().position.x += 60; }},
        {"its parent's position", false,
         [](World&, SceneObject&, SceneObject& p, SceneObject&) { p.transform().position.x += 60; }},
        {"its grandparent's turn", false,
         [](World&, SceneObject&, SceneObject&, SceneObject& g) {
             // The pad sits 30 m along -x from the grandparent's origin in its own frame: a half
             // turn about the vertical brings it to +30.
             g.transform().rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
         }},
        {"a world placement", false,
         [](World&, SceneObject& pad, SceneObject&, SceneObject&) {
             // The parent stands at x = -30, so this world position amounts to a local x of 60.
             pad.setWorldPosition({30, 0, 0});
         }},
        {"a new parent", false,
         [](World& w, SceneObject& pad, SceneObject&, SceneObject&) {
             SceneObject& away = w.createObject("Away");
             away.transform().position = {30, 0, 0};
             pad.setParent(&away);
             // Set after the change of parent, so it counts from the new one: 30 + 0 puts the pad
             // at x = 30 whatever setParent did with the old placement.
             pad.transform().position = {0, 0, 0};
         }},
        {"its own position, as a static body", true,
         [](World&, SceneObject& pad, SceneObject&, SceneObject&) { pad.transform().position.x += 60; }},
    };
    for (const Case& k : cases) {
        // A fresh world for each case, so no move carries over into the next.
        World w;
        SceneObject& grandparent = w.createObject("Level");
        grandparent.transform().position = {0, 0, 0};
        SceneObject& parent = w.createObject("Pads", &grandparent);
        parent.transform().position = {-30, 0, 0};
        SceneObject& pad = w.createObject("Pad", &parent);
        pad.setTag("Fuel");
        if (k.asStaticBody) pad.addComponent<RigidBody>(BodyType::Static);
        pad.addComponent<Collider>(ColliderShape::box({2, 0.2f, 2}));
        PhysicsWorld& physics = *w.service<PhysicsWorld>();
        steps(w, 5);
        // Proves the pad was there to begin with; without it the miss after the move would mean
        // nothing.
        ASSERT_TRUE(physics.raycastDown({-30, 5, 0})) << k.how;
        k.move(w, pad, parent, grandparent);
        // A single step is all the move gets to reach the physics.
        steps(w, 1);
        EXPECT_FALSE(physics.raycastDown({-30, 5, 0})) << k.how;
        auto hit = physics.raycastDown({30, 5, 0});
        ASSERT_TRUE(hit) << k.how;
        EXPECT_EQ(hit->tag, "Fuel") << k.how;
        // The pad is 0.2 m thick and centred on its object, so its top is at 0.1 and the ray from
        // 5 travels 4.9.
        EXPECT_NEAR(hit->distance, 4.9f, 1e-3f) << k.how;
    }
}

TEST(Collider, AStaticPieceGivenToABodyMovesWithIt) {
    World w;
    ground(w);
    SceneObject& body = box(w, "Crate", {0, 3, 0}, {1, 1, 1});
    SceneObject& post = w.createObject("Post");
    post.transform().position = {3, 3, 0};
    post.addComponent<Collider>(ColliderShape::box({1, 1, 1}));
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    steps(w, 2);
    auto before = physics.raycastDown({3, 10, 0});
    ASSERT_TRUE(before);
    // The post's top is at 3 + 0.5 = 3.5, which is 6.5 below the ray's start at 10.
    EXPECT_NEAR(before->distance, 6.5f, 0.01f);  // standing in the air on its own
    post.setParent(&body, true);
    steps(w, 150);
    auto after = physics.raycastDown({3, 10, 0});
    ASSERT_TRUE(after);
    // A hit names the object that carries the collider, not the parent whose body it now moves
    // with.
    EXPECT_EQ(after->object, &post);
    // Resting on the ground the post's top would be near y = 1, a distance of about 9; the looser
    // bound allows for some tilt.
    EXPECT_GT(after->distance, 8.5f);  // fell with the crate to the ground
}

TEST(Collider, RemovingPiecesInAnyOrderLeavesTheOthersWhereTheyAre) {
    World w;
    std::vector<SceneObject*> posts;
    for (int i = 0; i < 40; ++i) {
        SceneObject& p = w.createObject("Post" + std::to_string(i));
        // Posts 1 m wide stand 3 m apart, so a ray at i * 3 can meet no post but number i.
        p.transform().position = {static_cast<float>(i) * 3.0f, 0, 0};
        p.addComponent<Collider>(ColliderShape::box({1, 1, 1}));
        posts.push_back(&p);
    }
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    steps(w, 1);
    // Scattered: some destroyed one per frame, some in one frame, some switched off.
    auto gone = [](int i) { return i % 4 != 0; };
    // Going down from 39, each group of four switches one post off, destroys one without a step,
    // then destroys another and steps, so one step has to deal with three removals. Multiples of
    // four stay.
    for (int i = 39; i >= 0; --i) {
        if (!gone(i)) continue;
        if (i % 4 == 1) {
            w.destroy(*posts[static_cast<std::size_t>(i)]);
            steps(w, 1);
        } else if (i % 4 == 2) {
            w.destroy(*posts[static_cast<std::size_t>(i)]);
        } else {
            posts[static_cast<std::size_t>(i)]->setActive(false);
        }
    }
    steps(w, 2);
    // The vector still holds the pointers of destroyed posts, so this loop only compares them and
    // never follows one.
    for (int i = 0; i < 40; ++i) {
        auto hit = physics.raycastDown({static_cast<float>(i) * 3.0f, 5, 0});
        EXPECT_EQ(hit.has_value(), !gone(i)) << i;
        if (hit) {
            EXPECT_EQ(hit->object, posts[static_cast<std::size_t>(i)]) << i;
        }
    }
    // The survivors are 0, 4, 8 and so on up to 36, ten in all; posts that are switched off do not
    // count.
    EXPECT_EQ(physics.collisionObjectCount(), 10);
    // Number 3 was switched off rather than destroyed, so its pointer may still be used. Its place
    // is x = 3 * 3 = 9.
    posts[3]->setActive(true);  // a switched-off one comes back in its place
    steps(w, 1);
    auto back = physics.raycastDown({9, 5, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object, posts[3]);
}

// Queries between steps each see the scene as it stands, however many came before with nothing
// changed: a piece moved, switched off and on, given another centre, or added since the last
// query is found where it is now, by the first query after the change and by the next.
TEST(Collider, QueriesBetweenStepsSeeEachChangeAtOnce) {
    World w;
    SceneObject& post = w.createObject("Post");
    post.transform().position = {0, 0, 0};
    Collider& collider = post.addComponent<Collider>(ColliderShape::box({1, 1, 1}));
    // There is no ground here; a kinematic crate stays put instead of falling during the steps.
    SceneObject& crate = box(w, "Crate", {20, 0.5f, 0}, {1, 1, 1}, BodyType::Kinematic);
    PhysicsWorld& physics = *w.service<PhysicsWorld>();
    steps(w, 2);
    // Casts the same ray twice, so the second query runs with nothing changed since the first, and
    // both must agree on whether there is a hit. Returns the object hit, or null.
    auto at = [&](float x) -> const SceneObject* {
        const auto first = physics.raycastDown({x, 5, 0});
        const auto again = physics.raycastDown({x, 5, 0});
        EXPECT_EQ(first.has_value(), again.has_value()) << x;
        return first ? first->object : nullptr;
    };
    EXPECT_EQ(at(0), &post);
    SceneObject* added = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        float x;
        // A pointer to the pointer, because added is still null when the table is built and is
        // filled in only when its own case runs.
        SceneObject* const* expected;  // read after the change
    };
    SceneObject* postAt = &post;
    SceneObject* crateAt = &crate;
    SceneObject* none = nullptr;
    // The cases run in order and build on one another: the post stays at x = 6 from the first one
    // on, and the later ones count on finding it there.
    const Case cases[] = {
        {"moved", [&] { post.transform().position.x = 6; }, 6, &postAt},
        {"not where it was", [] {}, 0, &none},
        {"switched off", [&] { post.setActive(false); }, 6, &none},
        {"switched on", [&] { post.setActive(true); }, 6, &postAt},
        {"given another centre",
         [&] {
             // The object stays at x = 6 and only its box shifts, to 6 + 4 = 10.
             collider.setCenter({4, 0, 0});
         },
         10, &postAt},
        {"a body moved by code", [&] { crate.transform().position.x = 30; }, 30, &crateAt},
        {"a piece added",
         [&] {
             added = &w.createObject("Added");
             added->transform().position = {-8, 0, 0};
             added->addComponent<Collider>(ColliderShape::box({1, 1, 1}));
         },
         -8, &added},
    };
    for (const Case& c : cases) {
        // No step comes between the change and the query, so the query itself has to notice what
        // changed.
        c.change();
        EXPECT_EQ(at(c.x), *c.expected) << c.what;
    }
}
