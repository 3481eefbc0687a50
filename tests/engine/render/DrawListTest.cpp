// What the renderer would draw, worked out on the CPU: culled renderers are in no pass, renderers
// sharing a mesh and a material are one batch holding every visible one.

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <numeric>

namespace {

class DrawListTest : public ::testing::Test {
protected:
    engine::World world;
    engine::DrawList list;
    engine::DrawPass pass;
    std::shared_ptr<const engine::MeshData> box = engine::meshes::box({1, 1, 1});
    std::shared_ptr<const engine::MeshData> tall = engine::meshes::box({1, 8, 1});
    // The camera at the origin looking down -Z, seeing 100 m.
    glm::mat4 camera{1.0f};
    engine::Frustum view{glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f)};

    engine::MeshRenderer& add(glm::vec3 at, std::shared_ptr<const engine::MeshData> mesh = nullptr,
                              glm::vec4 colour = {1, 1, 1, 1}) {
        auto& o = world.createObject("o");
        o.transform().position = at;
        return o.addComponent<engine::MeshRenderer>(mesh ? mesh : box, colour);
    }
    std::size_t instances() const {
        return std::accumulate(pass.batches.begin(), pass.batches.end(), std::size_t{0},
                               [](std::size_t n, const engine::DrawBatch& b) { return n + b.count; });
    }
    void buildMain() {
        list.gather(world);
        list.buildMain(view, camera, pass);
    }
};

TEST_F(DrawListTest, WhatLiesOutsideTheViewIsNotDrawn) {
    add({0, 0, -10});        // ahead: drawn
    add({0, 0, -99.8f});     // just inside the draw distance, its box reaching in
    add({0, 0, 10});         // behind
    add({0, 0, -150});       // past the draw distance
    add({200, 0, -20});      // far off to the side
    add({0, 60, -10});       // overhead
    add({6, 0, -10}, tall);  // to the side but in view
    buildMain();
    EXPECT_EQ(pass.considered, 7u);
    EXPECT_EQ(pass.culled, 4u);
    EXPECT_EQ(instances(), 3u);
    EXPECT_EQ(pass.instances.size(), 3u);
}

TEST_F(DrawListTest, BoundsFollowScaleAndParents) {
    auto& parent = world.createObject("parent");
    parent.transform().position = {0, 0, -30};
    parent.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    auto& child = world.createObject("child", &parent);
    child.transform().position = {0, 0, 20};  // the parent's +Z is the world's +X: 20 m to the right
    child.addComponent<engine::MeshRenderer>(box, glm::vec4(1));
    auto& huge = add({0, 0, 40});  // behind, but scaled to reach into the view
    huge.object().transform().scale = glm::vec3(100.0f);
    buildMain();
    ASSERT_EQ(instances(), 2u);
    const glm::vec3 childAt(list.worldMatrix(child)[3]);
    EXPECT_NEAR(childAt.x, 20.0f, 1e-4f);
    EXPECT_NEAR(childAt.z, -30.0f, 1e-4f);
}

TEST_F(DrawListTest, InactiveDisabledAndMeshlessRenderersAreNotDrawn) {
    add({0, 0, -10}).object().setActive(false);
    add({0, 0, -10}).setEnabled(false);
    add({0, 0, -10}).mesh = nullptr;
    add({0, 0, -10});
    buildMain();
    EXPECT_EQ(list.drawables(), 1u);
    EXPECT_EQ(instances(), 1u);
}

TEST_F(DrawListTest, SharedMeshAndMaterialIsOneBatchOfEveryVisibleInstance) {
    for (int i = 0; i < 50; ++i)
        add({static_cast<float>(i % 10) - 5, 0, -10.0f - static_cast<float>(i)}, box,
            {0.1f * float(i % 3), 0.5f, 0.5f, 1});
    for (int i = 0; i < 20; ++i) add({0, 0, 10.0f + static_cast<float>(i)});  // behind: culled
    for (int i = 0; i < 5; ++i) add({0, 0, -20}, tall);
    auto& road = add({0, 0, -30});
    road.pattern = engine::SurfacePattern::Road;
    auto& glass = add({0, 0, -5}, box, {1, 1, 1, 0.5f});
    buildMain();
    ASSERT_EQ(pass.batches.size(), 4u);  // boxes (any colour), tall boxes, the road, the glass
    EXPECT_EQ(pass.batches[0].count, 50u);
    EXPECT_EQ(pass.batches[0].mesh, box);
    EXPECT_EQ(pass.batches[1].count, 5u);
    EXPECT_EQ(pass.batches[2].pattern, engine::SurfacePattern::Road);
    EXPECT_TRUE(pass.batches[3].transparent);  // see-through ones come last
    EXPECT_EQ(pass.instances[pass.batches[3].first].color, glass.color);
    EXPECT_EQ(instances(), 57u);
    // Within a batch the nearest come first, so depth testing skips what they hide.
    const auto& b = pass.batches[0];
    for (std::uint32_t i = b.first + 1; i < b.first + b.count; ++i)
        EXPECT_GE(glm::length(glm::vec3(pass.instances[i].model[3])),
                  glm::length(glm::vec3(pass.instances[i - 1].model[3])) - 1e-3f);
}

TEST_F(DrawListTest, FarRenderersUseTheirSimplerMesh) {
    const auto simple = engine::meshes::box({1, 1, 1});
    for (float z : {-10.0f, -40.0f, -80.0f}) {
        auto& r = add({0, 0, z}, tall);
        r.farMesh = simple;
        r.farDistance = 30.0f;
    }
    add({0, 0, -90}, tall);  // no far mesh: always the full one
    buildMain();
    ASSERT_EQ(pass.batches.size(), 2u);
    EXPECT_EQ(pass.batches[0].mesh, tall);
    EXPECT_EQ(pass.batches[0].count, 2u);
    EXPECT_EQ(pass.batches[1].mesh, simple);
    EXPECT_EQ(pass.batches[1].count, 2u);
}

TEST_F(DrawListTest, ShadowPassDrawsOnlyCastersInsideTheSunBox) {
    add({0, 0, 0});
    add({5, 0, 5});
    add({0, 0, 100});  // outside the box
    add({0, 0, 0}).castsShadow = false;
    add({1, 0, 0}, tall);
    const glm::mat4 sun = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, 1.0f, 100.0f) *
                          glm::lookAt(glm::vec3(0, 50, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    list.gather(world);
    list.buildShadow(engine::Frustum(sun), pass);
    EXPECT_EQ(pass.considered, 4u);  // the non-caster is never considered
    EXPECT_EQ(pass.culled, 1u);
    ASSERT_EQ(pass.batches.size(), 2u);  // by mesh alone
    EXPECT_EQ(instances(), 3u);
}

TEST_F(DrawListTest, ParticlesAreDrawnFacingTheCameraAndCulledLikeMeshes) {
    auto& o = world.createObject("smoke");
    o.transform().position = {0, 0, -10};
    auto& e = o.addComponent<engine::ParticleEmitter>();
    e.velocity = glm::vec3(0);
    e.spread = 0;
    e.burst(12);
    auto& behind = world.createObject("behind").addComponent<engine::ParticleEmitter>();
    behind.object().transform().position = {0, 0, 30};
    behind.burst(5);
    camera = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
    view = engine::Frustum(glm::perspective(glm::radians(90.0f), 1.0f, 0.3f, 100.0f) * glm::inverse(camera));
    buildMain();
    ASSERT_EQ(pass.batches.size(), 1u);
    EXPECT_TRUE(pass.batches[0].transparent);
    EXPECT_EQ(pass.batches[0].count, 12u);
    EXPECT_EQ(pass.culled, 5u);
    // The quad's normal (its Z axis) points where the camera's back does.
    const glm::vec3 facing = glm::normalize(glm::vec3(pass.instances[0].model[2]));
    EXPECT_NEAR(glm::dot(facing, glm::vec3(camera[2])), 1.0f, 1e-4f);
}

}  // namespace

// A level's hundreds of renderers take no part in the frame's update; a scroll beside one moves
// its pattern by its speed over each frame's scaled time.
TEST(TextureScroll, OnlyTheScrollRunsEachFrameAndMovesItsRenderersPattern) {
    engine::World w;
    auto mesh = engine::meshes::box({1, 1, 1});
    for (int i = 0; i < 50; ++i) w.createObject("prop").addComponent<engine::MeshRenderer>(mesh, glm::vec4(1));
    EXPECT_EQ(w.componentsWith(engine::Hook::Update), 0u);
    auto& belt = w.createObject("belt");
    auto& r = belt.addComponent<engine::MeshRenderer>(mesh, glm::vec4(1));
    belt.addComponent<engine::TextureScroll>().speed = {0.0f, 0.5f};
    EXPECT_EQ(w.componentsWith(engine::Hook::Update), 1u);
    for (int i = 0; i < 10; ++i) w.step(0.1f);
    EXPECT_NEAR(r.textureOffset.y, 0.5f, 1e-5f);
    EXPECT_EQ(r.textureOffset.x, 0.0f);
    w.time().timeScale = 0.0f;
    w.step(0.1f);
    EXPECT_NEAR(r.textureOffset.y, 0.5f, 1e-5f);
}
