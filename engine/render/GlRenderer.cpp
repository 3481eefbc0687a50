#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameWatchdog.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/Multisample.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderShaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

static_assert(sizeof(RenderInstance) == 20 * sizeof(float), "instances are uploaded as they are");

struct GlRenderer::Locations {
    int viewProj, lightViewProj, patternColor, pattern, patternMask, uvOffset, sunDir, sunColor, ambient, fogColor, fogStart,
        fogEnd, fog, cameraPos, unlit, shadows, soft, shadowMap;
    int shadowLightViewProj;
    int groundAmbient = -1;
    int skyInvViewProj = -1, skyCameraPos = -1, skyHorizon = -1, skyZenith = -1, skySunDir = -1, skySunColor = -1;
    int smoothTexel = -1;
    int patternTaps = -1;
};

namespace {

template <class M>
void release(M& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

// The shader's gamma 2 (see its vertex stage).
glm::vec3 toLinear(glm::vec3 c) { return c * c; }

// The multisample counts a colour target can have on this driver.
std::vector<int> offeredSamples() {
    int maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::vector<int> out;
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
        int n = 0;
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
        std::vector<int> counts(static_cast<std::size_t>(std::max(n, 0)));
        if (n > 0) glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, counts.data());
        for (int c : counts)
            if (c > 1 && c <= maxSamples) out.push_back(c);
    } else {
        for (int c = 2; c <= maxSamples; c *= 2) out.push_back(c);
    }
    return out;
}

}  // namespace

GlRenderer::GlRenderer() : loc_(std::make_unique<Locations>()) {
    program_ = shaders::link(shaders::kMeshVertex, shaders::kMeshFragment);
    shadowProgram_ = shaders::link(shaders::kShadowVertex, shaders::kShadowFragment);
    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    *loc_ = {at("uViewProj"), at("uLightViewProj"), at("uPatternColor"), at("uPattern"), at("uPatternMask"), at("uUvOffset"),
             at("uSunDir"),   at("uSunColor"),      at("uAmbient"),      at("uFogColor"), at("uFogStart"),   at("uFogEnd"),
             at("uFog"),      at("uCameraPos"),     at("uUnlit"),        at("uShadows"),  at("uSoft"),       at("uShadowMap"),
             glGetUniformLocation(shadowProgram_, "uLightViewProj"), -1, -1, -1, -1, -1, -1, -1};
    skyProgram_ = shaders::link(shaders::kSkyVertex, shaders::kSkyFragment);
    auto sky = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    loc_->skyInvViewProj = sky("uInvViewProj");
    loc_->skyCameraPos = sky("uCameraPos");
    loc_->skyHorizon = sky("uHorizon");
    loc_->skyZenith = sky("uZenith");
    loc_->skySunDir = sky("uSunDir");
    loc_->skySunColor = sky("uSunColor");
    glGenVertexArrays(1, &skyVao_);
    smoothProgram_ = shaders::link(shaders::kSmoothVertex, shaders::kSmoothFragment);
    loc_->smoothTexel = glGetUniformLocation(smoothProgram_, "uTexel");
    glUseProgram(smoothProgram_);
    glUniform1i(glGetUniformLocation(smoothProgram_, "uPicture"), 0);
    loc_->groundAmbient = at("uGroundAmbient");
    loc_->patternTaps = at("uPatternTaps");
    glUseProgram(program_);
    glUniform1i(loc_->shadowMap, 0);
    glUniform1i(loc_->patternMask, 1);
    glUseProgram(0);
    glGenBuffers(1, &instanceVbo_);
    offeredSamples_ = offeredSamples();
    makePatterns();
}

GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes_) release(m);
    releaseTarget();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(3, patterns_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteProgram(program_);
    glDeleteProgram(shadowProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(smoothProgram_);
    glDeleteVertexArrays(1, &skyVao_);
}

GlRenderer::GpuMesh& GlRenderer::upload(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.source.expired()) return it->second;
    if (it != meshes_.end()) {  // a freed mesh whose address came back: replace it
        release(it->second);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    std::vector<float> interleaved;
    interleaved.reserve(mesh->positions.size() * 8);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const auto& p = mesh->positions[i];
        const auto& n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const auto& t = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(8 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Per instance: four columns of the model matrix, then the colour.
    for (unsigned a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh->indices.size());
    return meshes_[mesh.get()] = g;
}

void GlRenderer::uploadInstances(const DrawPass& pass) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = pass.instances.size() * sizeof(RenderInstance);
    // A fresh store each pass, so the driver never waits for the previous pass to finish with it.
    instanceCapacity_ = std::max(instanceCapacity_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.instances.data());
}

void GlRenderer::bindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(RenderInstance));
    const std::size_t base = first * sizeof(RenderInstance);
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
}

void GlRenderer::releaseStale() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// NOLINTNEXTLINE(readability-function-size): the passes of a frame in order, left whole for now.
void GlRenderer::drawWorld(World& world, int width, int height) {
    stats_ = {};
    if (++frames_ % 300 == 0) releaseStale();
    width = std::max(1, width);
    height = std::max(1, height);
    const QualityPreset& q = qualitySettings(world).preset();

    // The world's own resolution and multisampling; anything but the window's own pixels goes
    // through an offscreen target that is scaled up to the window at the end.
    const float scale = std::clamp(q.renderScale, 0.25f, 1.0f);
    int rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    int rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    int samples = nearestSampleCount(q.antiAliasingSamples, offeredSamples_);
    // Smoothing after multisampling would only soften what is already smooth.
    const bool smooth = q.edgeSmoothing && samples == 0 && smoothProgram_ != 0;
    if (rw != width || rh != height || samples > 0 || smooth) {
        ensureTarget(rw, rh, samples);
    } else if (target_.fbo) {
        releaseTarget();
    }
    if (!target_.fbo) {
        rw = width;
        rh = height;
        samples = 0;
    }
    stats_.renderWidth = rw;
    stats_.renderHeight = rh;
    stats_.samples = samples;

    FrameStage::mark("world: clearing");
    Camera* camera = Camera::current(world);
    glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, rw, rh);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        Environment env;
        if (auto* e = world.service<Environment>()) env = *e;
        applyFiltering(q.textureAnisotropy);
        stats_.anisotropy = anisotropyUsed_;
        FrameStage::mark("world: gathering what to draw");
        list_.gather(world);
        stats_.drawables = list_.drawables();

        const glm::mat4 cameraWorld = list_.worldMatrix(camera->object());
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const float farPlane = std::min(camera->farPlane, q.drawDistance);
        const glm::mat4 viewProj = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearPlane, farPlane) *
                                   glm::inverse(cameraWorld);
        const glm::vec3 camPos(cameraWorld[3]);
        const glm::vec3 forward = -glm::normalize(glm::vec3(cameraWorld[2]));

        // The sun's view: an orthographic box that follows the camera, covering what is near it.
        // Only what stands in that box can throw a shadow onto what the camera sees shadowed.
        const glm::vec3 focus = camPos + forward * 25.0f;
        const glm::vec3 sun = glm::normalize(env.sunDirection);
        const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 lightViewProj =
            glm::ortho(-60.0f, 60.0f, -60.0f, 60.0f, 1.0f, 200.0f) * glm::lookAt(focus - sun * 80.0f, focus, up);

        ensureShadowMap(q.shadowMapSize, q.softShadows);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        if (shadowSize_ > 0) {
            list_.buildShadow(Frustum(lightViewProj), shadowPass_);
            stats_.shadowCulled = shadowPass_.culled;
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, shadowSize_, shadowSize_);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(shadowProgram_);
            glUniformMatrix4fv(loc_->shadowLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
            glDisable(GL_CULL_FACE);
            uploadInstances(shadowPass_);
            for (const DrawBatch& b : shadowPass_.batches) {
                FrameStage::mark("world: shadow pass", b.mesh->name);
                const GpuMesh& g = upload(b.mesh);
                glBindVertexArray(g.vao);
                bindInstances(b.first);
                glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
                ++stats_.shadowDrawCalls;
                stats_.shadowInstances += b.count;
            }
            glEnable(GL_CULL_FACE);
            glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
            glViewport(0, 0, rw, rh);
        }

        list_.buildMain(Frustum(viewProj), cameraWorld, mainPass_);
        stats_.mainCulled = mainPass_.culled;
        glUseProgram(program_);
        glUniformMatrix4fv(loc_->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(loc_->lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform3fv(loc_->sunDir, 1, glm::value_ptr(sun));
        glUniform3fv(loc_->sunColor, 1, glm::value_ptr(toLinear(env.sunColor)));
        glUniform3fv(loc_->ambient, 1, glm::value_ptr(toLinear(env.ambient)));
        glUniform3fv(loc_->groundAmbient, 1, glm::value_ptr(toLinear(env.groundAmbient)));
        glUniform3fv(loc_->fogColor, 1, glm::value_ptr(toLinear(env.fogColor)));
        // Fog closes in before the far plane, so the draw distance never shows as a cut.
        glUniform1f(loc_->fogStart, std::min(env.fogStart, farPlane * 0.6f));
        glUniform1f(loc_->fogEnd, std::min(env.fogEnd, farPlane));
        glUniform1i(loc_->fog, q.fog ? 1 : 0);
        glUniform3fv(loc_->cameraPos, 1, glm::value_ptr(camPos));
        glUniform1i(loc_->shadows, shadowSize_ > 0 ? 1 : 0);
        glUniform1i(loc_->soft, q.softShadows ? 1 : 0);
        glUniform1i(loc_->patternTaps, anisotropyUsed_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        uploadInstances(mainPass_);

        // The sky after the opaque batches and before the see-through ones, so it is shaded only
        // where nothing stands in front of it.
        bool skyDrawn = !env.sky;
        auto drawSky = [&] {
            FrameStage::mark("world: sky");
            skyDrawn = true;
            glUseProgram(skyProgram_);
            const glm::mat4 inv = glm::inverse(viewProj);
            glUniformMatrix4fv(loc_->skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
            glUniform3fv(loc_->skyCameraPos, 1, glm::value_ptr(camPos));
            glUniform3fv(loc_->skyHorizon, 1, glm::value_ptr(toLinear(env.fogColor)));
            glUniform3fv(loc_->skyZenith, 1, glm::value_ptr(toLinear(env.skyColor)));
            glUniform3fv(loc_->skySunDir, 1, glm::value_ptr(sun));
            glUniform3fv(loc_->skySunColor, 1, glm::value_ptr(toLinear(env.sunColor)));
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glBindVertexArray(skyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
            glUseProgram(program_);
        };
        bool blending = false;
        int pattern = -1, unlit = -1;
        glm::vec3 patternColor(-1.0f);
        glm::vec2 offset(-1e9f);
        for (const DrawBatch& b : mainPass_.batches) {
            if (b.transparent && !blending) {  // see-through ones last, without writing depth
                if (!skyDrawn) drawSky();
                blending = true;
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            const int p = static_cast<int>(b.pattern);
            if (p != pattern) {
                pattern = p;
                glUniform1i(loc_->pattern, p);
                // A surface without a pattern leaves no pattern texture bound. The software
                // renderer runs a skipped texture read anyway, on whatever coordinates the lanes
                // hold (with the driver's anisotropic sampling that once looped for ever and froze
                // the frame); an unbound unit reads nothing.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, p >= 1 && p <= 3 ? patterns_[p - 1] : 0);
                glActiveTexture(GL_TEXTURE0);
            }
            if (p != 0) {
                const glm::vec3 pc = toLinear(glm::vec3(b.patternColor));
                if (pc != patternColor) glUniform3fv(loc_->patternColor, 1, glm::value_ptr(patternColor = pc));
                if (b.textureOffset != offset) glUniform2fv(loc_->uvOffset, 1, glm::value_ptr(offset = b.textureOffset));
            }
            if ((b.unlit ? 1 : 0) != unlit) glUniform1i(loc_->unlit, unlit = b.unlit ? 1 : 0);
            FrameStage::mark("world: main pass", b.mesh->name);
            const GpuMesh& g = upload(b.mesh);
            glBindVertexArray(g.vao);
            bindInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
            ++stats_.mainDrawCalls;
            stats_.mainInstances += b.count;
        }
        if (!skyDrawn) drawSky();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    finishToWindow(width, height, smooth);
}

void GlRenderer::finishToWindow(int width, int height, bool smooth) {
    FrameStage::mark(smooth ? "world: edge smoothing" : "world: to the window");
    if (target_.fbo && target_.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFbo);
        glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, target_.width, target_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    if (target_.fbo && smooth) {
        // Drawn over the whole window from the picture's texture, which also scales it up.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(smoothProgram_);
        glUniform2f(loc_->smoothTexel, 1.0f / static_cast<float>(target_.width), 1.0f / static_cast<float>(target_.height));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target_.picture());
        glBindVertexArray(skyVao_);  // holds no buffers: the triangle's corners come from gl_VertexID
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glUseProgram(0);
        glEnable(GL_DEPTH_TEST);
        stats_.edgeSmoothed = true;
    } else if (target_.fbo) {
        const bool sameSize = target_.width == width && target_.height == height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.resolveFbo ? target_.resolveFbo : target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace engine
