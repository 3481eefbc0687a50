// The renderer in a real window (under a virtual X server when there is no screen): what each
// pass submitted, and the quality level's settings as the GPU got them.

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Multisample.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        engine::WindowOptions o;
        o.vsync = false;
        window_ = engine::Window::open(o).release();
    }
    static void TearDownTestSuite() {
        delete window_;  // the suite's own window, opened once
        window_ = nullptr;
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
        auto& cam = world.createObject("camera");
        cam.addComponent<engine::Camera>();
    }
    engine::MeshRenderer& add(glm::vec3 at, std::shared_ptr<const engine::MeshData> mesh) {
        auto& o = world.createObject("o");
        o.transform().position = at;
        return o.addComponent<engine::MeshRenderer>(std::move(mesh), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    }
    const engine::RenderStats& draw() {
        window_->present(world);
        return window_->renderer().stats();
    }
    // Black behind everything, with no sky, so what is drawn stands out pixel by pixel.
    void darkAir() {
        world.findComponent<engine::Camera>()->clearColor = glm::vec4(0, 0, 0, 1);
        engine::Environment air;
        air.sky = false;
        world.setService<engine::Environment>(std::make_shared<engine::Environment>(air));
    }
    // The sun shining along `direction`, in the air as it is.
    void sunFrom(glm::vec3 direction) {
        engine::Environment air = *world.service<engine::Environment>();
        air.sunDirection = glm::normalize(direction);
        world.setService<engine::Environment>(std::make_shared<engine::Environment>(air));
    }
    // The red of the ground's top (at y = -2) at a point of the world, in a picture of
    // drawAndRead's, seen through the scene's camera.
    int groundRedAt(const std::vector<unsigned char>& px, float x, float z) {
        const int w = window_->width(), h = window_->height();
        const engine::Camera& cam = *world.findComponent<engine::Camera>();
        const glm::mat4 viewProj = glm::perspective(
            glm::radians(cam.fieldOfView), static_cast<float>(w) / static_cast<float>(h), cam.nearPlane, cam.farPlane);
        const glm::vec4 clip = viewProj * glm::vec4(x, -2.0f, z, 1.0f);
        const int sx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w));
        const int sy = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(h));
        return static_cast<int>(px[static_cast<std::size_t>((sy * w + sx) * 4)]);
    }
    // One frame at a quality level, drawn by a renderer of its own in the window's context and read
    // back unshown: RGBA rows from the bottom up.
    std::vector<unsigned char> drawAndRead(int level) {
        engine::qualitySettings(world).setLevel(level);
        if (!readBack_) readBack_ = std::make_unique<engine::GlRenderer>();
        const int w = window_->width(), h = window_->height();
        readBack_->drawWorld(world, w, h);
        glReadBuffer(GL_BACK);
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    static engine::Window* window_;
    engine::World world;
    std::unique_ptr<engine::GlRenderer> readBack_;
};
engine::Window* GlRendererTest::window_ = nullptr;

TEST_F(GlRendererTest, CulledRenderersAreNotSubmittedAndSharedOnesAreOneCall) {
    const auto box = engine::meshes::box({1, 1, 1});
    const auto crate = engine::meshes::box({2, 2, 2});
    for (int i = 0; i < 40; ++i) add({static_cast<float>(i % 8) - 4, -2, -10.0f - static_cast<float>(i)}, box);
    for (int i = 0; i < 10; ++i) add({0, -2, -12}, crate);
    for (int i = 0; i < 30; ++i) add({0, 0, 20.0f + static_cast<float>(i)}, box);  // behind the camera
    for (int i = 0; i < 5; ++i) add({0, 0, -2000}, box);                           // past the draw distance
    engine::qualitySettings(world).setLevel(3);
    const engine::RenderStats& s = draw();
    EXPECT_EQ(s.drawables, 85u);
    EXPECT_EQ(s.mainInstances, 50u);
    EXPECT_EQ(s.mainCulled, 35u);
    EXPECT_EQ(s.mainDrawCalls, 2u);
    // The sun's box sits around what the camera sees: what is far away throws no shadow into it.
    EXPECT_GT(s.shadowInstances, 0u);
    EXPECT_LE(s.shadowInstances + s.shadowCulled, 85u);
    EXPECT_GE(s.shadowCulled, 5u);
    EXPECT_LE(s.shadowDrawCalls, 2u);

    engine::qualitySettings(world).setLevel(1);  // no shadows at LOW: no shadow pass at all
    const engine::RenderStats& low = draw();
    EXPECT_EQ(low.shadowDrawCalls, 0u);
    EXPECT_EQ(low.shadowInstances, 0u);
    EXPECT_EQ(low.mainInstances, 50u);
}

// Opaque surfaces go nearest first, each batch by its nearest instance, and are depth-tested
// before they are shaded: walls hidden behind a nearer one add (almost) no shaded pixels, however
// many batches they make. Drawn the other way round, every wall would be shaded before the next
// covered it.
TEST_F(GlRendererTest, SurfacesHiddenBehindANearerOneAreNotShaded) {
    darkAir();
    auto wall = [&](float z, int i) {
        // A mesh of its own each, so each wall is a batch of its own.
        add({0, 0, z}, engine::meshes::box({2, 2, 0.2f + 0.01f * static_cast<float>(i)})).castsShadow = false;
    };
    // Pixels that passed the depth test in one frame at MEDIUM, drawn straight into the window:
    // no shadow pass (nothing casts), no sky, no pass over the picture.
    auto shaded = [&] {
        engine::qualitySettings(world).setLevel(3);
        if (!readBack_) readBack_ = std::make_unique<engine::GlRenderer>();
        unsigned query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        readBack_->drawWorld(world, window_->width(), window_->height());
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint passed = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
        glDeleteQueries(1, &query);
        EXPECT_EQ(readBack_->stats().renderWidth, window_->width());
        EXPECT_FALSE(readBack_->stats().edgeSmoothed);
        return static_cast<double>(passed);
    };
    wall(-5.0f, 0);
    const double alone = shaded();
    ASSERT_GT(alone, 10000.0);  // the wall fills a good part of the window
    for (int i = 1; i <= 8; ++i) wall(-5.0f - static_cast<float>(i), i);
    EXPECT_EQ(readBack_->stats().mainDrawCalls, 1u);
    const double behind = shaded();
    EXPECT_EQ(readBack_->stats().mainDrawCalls, 9u);
    EXPECT_LT(behind, alone * 1.05) << "shaded pixels with eight walls hidden behind the first";
}

// A renderer compiles a shader program when a frame first draws with it (only the sky's before
// any frame), so a first frame waits for no program it does not use; prepareShaders makes the
// rest at once, so none is left for the middle of a level.
TEST_F(GlRendererTest, AFrameCompilesOnlyTheProgramsItDrawsWithAndTheRestComeWhenAsked) {
    add({0, 0, -5}, engine::meshes::box({1, 1, 1}));
    engine::GlRenderer renderer;
    EXPECT_EQ(renderer.shaderProgramsMade(), 1) << "the sky's alone";
    int shadowless = -1;
    for (int level = 0; level < engine::QualitySettings::kLevelCount && shadowless < 0; ++level) {
        const engine::QualityPreset& q = engine::QualitySettings::preset(level);
        if (q.shadowMapSize == 0 && !q.edgeSmoothing && q.renderScale >= 1.0f && q.antiAliasingSamples == 0)
            shadowless = level;
    }
    if (shadowless >= 0) {
        engine::qualitySettings(world).setLevel(shadowless);
        renderer.drawWorld(world, window_->width(), window_->height());
        EXPECT_EQ(renderer.shaderProgramsMade(), 2) << "the sky's and the plain surfaces' without shadows";
    }
    renderer.prepareShaders();
    // The sky, the shadow pass, the two picture passes and the four surfaces at the shadows drawn.
    EXPECT_EQ(renderer.shaderProgramsMade(), 8);
    renderer.prepareShaders();
    EXPECT_EQ(renderer.shaderProgramsMade(), 8) << "each program is made once";
}

// Looking for gamepads waits until the game asks (after its first frame is on screen).
TEST_F(GlRendererTest, TheWindowStartsGamepadSupportOnlyWhenAsked) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    window_->openGamepads();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST_F(GlRendererTest, QualityLevelSetsResolutionMultisamplingAndFiltering) {
    add({0, 0, -5}, engine::meshes::box({1, 1, 1})).pattern = engine::SurfacePattern::Stripes;
    const auto& offered = window_->renderer().offeredSampleCounts();
    for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
        const engine::QualityPreset& q = engine::QualitySettings::preset(level);
        engine::qualitySettings(world).setLevel(level);
        const engine::RenderStats& s = draw();
        EXPECT_EQ(s.renderWidth, static_cast<int>(std::lround(window_->width() * q.renderScale))) << level;
        EXPECT_EQ(s.renderHeight, static_cast<int>(std::lround(window_->height() * q.renderScale))) << level;
        EXPECT_EQ(s.samples, engine::nearestSampleCount(q.antiAliasingSamples, offered)) << level;
        EXPECT_EQ(s.edgeSmoothed, q.edgeSmoothing && s.samples == 0) << level;
        if (q.textureAnisotropy <= 1) {
            EXPECT_EQ(s.anisotropy, 1) << level;
        }
        EXPECT_LE(s.anisotropy, q.textureAnisotropy) << level;
        EXPECT_EQ(s.mainInstances, 1u) << level;
    }
    // Software GL offers multisampling, so a level asking for a count it lacks still gets some.
    if (!offered.empty()) {
        for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
            if (engine::QualitySettings::preset(level).antiAliasingSamples == 0) continue;
            engine::qualitySettings(world).setLevel(level);
            EXPECT_GT(draw().samples, 0) << level;
        }
    }
}

// A bright slanted box on a dark, fogless background: without smoothing every pixel along its
// edges is either box or background; the smoothing pass puts shades between the two there.
TEST_F(GlRendererTest, EdgeSmoothingBlendsTheStepsOfASlantedEdge) {
    auto& box = add({0, 0, -6}, engine::meshes::box({2, 2, 2}));
    box.unlit = true;
    box.color = glm::vec4(1, 1, 1, 1);
    box.object().transform().rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
    darkAir();
    auto inBetween = [&](int level) {
        const std::vector<unsigned char> px = drawAndRead(level);
        int count = 0;
        for (std::size_t i = 0; i < px.size(); i += 4)
            if (px[i] > 40 && px[i] < 215) ++count;
        return count;
    };
    int smoothLevel = -1;
    for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level)
        if (engine::QualitySettings::preset(level).edgeSmoothing) smoothLevel = level;
    ASSERT_GE(smoothLevel, 0);
    EXPECT_EQ(inBetween(3), 0);
    EXPECT_GT(inBetween(smoothLevel), 200);  // the box's outline is some 700 pixels round
}

// A box over the ground with the sun behind it throws its shadow towards the camera, where the
// map puts it: the ground in the shadow is darker than the ground beside it, and the ground behind
// the camera's side of the shadow is as bright as that beside it, with hard shadows and soft.
TEST_F(GlRendererTest, ABoxThrowsItsShadowOntoTheGroundWhereTheSunPutsIt) {
    auto& ground = add({0, -2.1f, -10}, engine::meshes::box({40, 0.2f, 40}));
    ground.castsShadow = false;
    add({0, 0, -12}, engine::meshes::box({2, 2, 2})).castsShadow = true;
    darkAir();
    sunFrom({0.0f, -1.0f, 1.0f});  // down and towards the camera
    for (int level : {3, 5}) {
        ASSERT_GT(engine::QualitySettings::preset(level).shadowMapSize, 0) << level;
        const std::vector<unsigned char> px = drawAndRead(level);
        ASSERT_GT(readBack_->stats().shadowInstances, 0u) << level;
        const int shadowed = groundRedAt(px, 0.0f, -9.0f);  // the box's shadow falls 2 m towards the camera
        const int beside = groundRedAt(px, 4.0f, -9.0f);
        const int nearer = groundRedAt(px, 0.0f, -6.0f);  // past the shadow's end
        EXPECT_LT(shadowed + 20, beside) << level;
        EXPECT_NEAR(nearer, beside, 6) << level;
    }
}

// A scene standing still keeps last frame's shadow map, and whatever changes what the sun sees
// (a caster moved, a caster switched off, the sun turned) draws it again: the shadow is always
// where the casters are now.
TEST_F(GlRendererTest, AKeptShadowMapFollowsEveryChangeOfTheCastersAndTheSun) {
    auto& ground = add({0, -2.1f, -10}, engine::meshes::box({40, 0.2f, 40}));
    ground.castsShadow = false;
    engine::SceneObject& box = add({0, 0, -12}, engine::meshes::box({2, 2, 2})).object();
    darkAir();
    sunFrom({0.0f, -1.0f, 1.0f});  // down and towards the camera: the shadow falls 2 m nearer
    // Whether the ground at (x, -9) lies in a shadow, against the open ground at (-4, -9).
    auto shadowedAt = [&](const std::vector<unsigned char>& px, float x) {
        return groundRedAt(px, x, -9.0f) + 20 < groundRedAt(px, -4.0f, -9.0f);
    };
    const int level = 3;
    ASSERT_GT(engine::QualitySettings::preset(level).shadowMapSize, 0);
    std::vector<unsigned char> px = drawAndRead(level);
    ASSERT_FALSE(readBack_->stats().shadowMapKept);
    ASSERT_TRUE(shadowedAt(px, 0.0f));
    px = drawAndRead(level);
    EXPECT_TRUE(readBack_->stats().shadowMapKept) << "nothing moved";
    EXPECT_EQ(readBack_->stats().shadowDrawCalls, 0u);
    EXPECT_TRUE(shadowedAt(px, 0.0f)) << "the kept map still shows the box";

    struct Change {
        const char* what;
        std::function<void()> make;
        bool shadowAtZero, shadowAtFour;
    };
    const Change changes[] = {
        {"the box moved 4 m aside", [&] { box.transform().position.x = 4.0f; }, false, true},
        {"the box switched off", [&] { box.setActive(false); }, false, false},
        {"the box back at 0",
         [&] {
             box.transform().position.x = 0.0f;
             box.setActive(true);
         },
         true, false},
        // Straight down, the shadow lies under the box, not 2 m nearer.
        {"the sun overhead",
         [&] {
             sunFrom({0.0f, -1.0f, 0.001f});
         },
         false, false},
    };
    for (const Change& c : changes) {
        c.make();
        px = drawAndRead(level);
        EXPECT_FALSE(readBack_->stats().shadowMapKept) << c.what;
        EXPECT_EQ(shadowedAt(px, 0.0f), c.shadowAtZero) << c.what;
        EXPECT_EQ(shadowedAt(px, 4.0f), c.shadowAtFour) << c.what;
        px = drawAndRead(level);
        EXPECT_TRUE(readBack_->stats().shadowMapKept) << c.what << ", then nothing";
        EXPECT_EQ(shadowedAt(px, 0.0f), c.shadowAtZero) << c.what << ", then nothing";
        EXPECT_EQ(shadowedAt(px, 4.0f), c.shadowAtFour) << c.what << ", then nothing";
    }
}

// The slabs' checker is worked out in the shader, not read from a mask: its squares must fall
// where the mask had them, four a unit of the surface's coordinates each way, the pattern's colour
// in the squares where exactly one of the two counts is odd.
TEST_F(GlRendererTest, TheCheckerPutsItsSquaresWhereTheMaskHasThem) {
    auto wall = std::make_shared<engine::MeshData>();
    wall->addQuad({-2, -2, -6}, {2, -2, -6}, {2, 2, -6}, {-2, 2, -6});  // u along x, v along y, 0 to 1
    engine::MeshRenderer& r = add({0, 0, 0}, wall);
    r.color = glm::vec4(0, 0, 0, 1);
    r.patternColor = glm::vec4(1, 1, 1, 1);
    r.pattern = engine::SurfacePattern::Checker;
    r.unlit = true;
    darkAir();
    const int w = window_->width(), h = window_->height();
    const engine::Camera& cam = *world.findComponent<engine::Camera>();
    const glm::mat4 viewProj = glm::perspective(
        glm::radians(cam.fieldOfView), static_cast<float>(w) / static_cast<float>(h), cam.nearPlane, cam.farPlane);
    for (int level : {1, 3, 5}) {
        const std::vector<unsigned char> px = drawAndRead(level);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const glm::vec4 clip = viewProj * glm::vec4(-2.0f + static_cast<float>(i) + 0.5f,
                                                            -2.0f + static_cast<float>(j) + 0.5f, -6.0f, 1.0f);
                const int sx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w));
                const int sy = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(h));
                const int red = px[static_cast<std::size_t>((sy * w + sx) * 4)];
                if ((i + j) % 2 == 1)
                    EXPECT_GT(red, 200) << "square " << i << "," << j << " at level " << level;
                else
                    EXPECT_LT(red, 60) << "square " << i << "," << j << " at level " << level;
            }
    }
}

TEST_F(GlRendererTest, ParticlesAreDrawnInOneCall) {
    auto& o = world.createObject("smoke");
    o.transform().position = {0, 0, -8};
    auto& e = o.addComponent<engine::ParticleEmitter>();
    e.burst(30);
    const engine::RenderStats& s = draw();
    EXPECT_EQ(s.mainInstances, 30u);
    EXPECT_EQ(s.mainDrawCalls, 1u);
}

// A particle is a soft round puff, not a square: bright in its middle, nothing in the corners of
// its quad.
TEST_F(GlRendererTest, AParticleIsARoundPuff) {
    auto& o = world.createObject("puff");
    o.transform().position = {0, 0, -4};
    auto& e = o.addComponent<engine::ParticleEmitter>();
    e.emitting = false;
    e.spread = 0.0f;
    e.startSize = e.endSize = 2.0f;
    e.startColor = e.endColor = glm::vec4(1, 1, 1, 1);
    e.burst(1);
    darkAir();
    const std::vector<unsigned char> px = drawAndRead(3);
    const int w = window_->width(), h = window_->height();
    // Where the quad lands: the brightest row and column, then its extent along them.
    auto at = [&](int x, int y) {
        return px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    };
    ASSERT_GT(at(w / 2, h / 2), 200) << "no puff in the middle of the view";
    int right = w / 2;
    while (right + 1 < w && at(right + 1, h / 2) > 0) ++right;
    const int half = right - w / 2;  // the puff's visible radius, about its quad's half width
    ASSERT_GT(half, 20);
    // Corners of the square that holds that circle: nothing drawn there.
    const int d = static_cast<int>(0.8f * static_cast<float>(half));
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) EXPECT_EQ(at(w / 2 + sx * d, h / 2 + sy * d), 0) << sx << "," << sy;
}

}  // namespace
