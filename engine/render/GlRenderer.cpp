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

// The 16 floats of the matrix and 4 of the colour make 80 bytes without padding, and bindInstances
// takes its offsets from that layout.
static_assert(sizeof(RenderInstance) == 20 * sizeof(float), "instances are uploaded as they are");

struct GlRenderer::Locations {
    int shadowLightViewProj = -1;
    int skyInvViewProj = -1, skyCameraPos = -1, skyHorizon = -1, skyZenith = -1, skySunDir = -1, skySunColor = -1;
    int smoothTexel = -1;
};

struct GlRenderer::MeshProgram {
    unsigned id = 0;
    int viewProj, lightViewProj, patternColor, uvOffset, sunDir, sunColor, ambient, groundAmbient, fogColor, fogStart,
        fogEnd, fog, cameraPos, unlit, patternTaps;
    std::uint64_t frame = 0;  // the frame whose view its uniforms hold
    // The material last given (per program: uniforms are a program's own); reset each frame.
    int unlitSet = -1;
    glm::vec3 patternColorSet{-1.0f};
    glm::vec2 offsetSet{-1e9f};
};

struct GlRenderer::FrameView {
    const QualityPreset* quality = nullptr;
    Environment env;
    int renderWidth = 0, renderHeight = 0;
    bool smooth = false;
    glm::mat4 cameraWorld{1.0f}, viewProj{1.0f}, lightViewProj{1.0f};
    glm::mat4 shadowLookup{1.0f};  // lightViewProj onto the shadow map's texture coordinates and depth
    glm::vec3 cameraPos{0.0f}, sun{0.0f, -1.0f, 0.0f};
    float farPlane = 0.0f;
    int shadows = 0;  // the mesh variants' SHADOWS: 0 none, 1 hard, 2 soft
};

namespace {

// A template because GpuMesh is private to GlRenderer and cannot be named here.
template <class M>
void release(M& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

// Whether two placements of a shadow caster put it in the same place to within a millimetre for
// anything a few metres across: the axes within 1e-4, the position within 1e-3.
bool closeEnough(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        const float tolerance = c < 3 ? 1e-4f : 1e-3f;
        const glm::vec4 d = glm::abs(a[c] - b[c]);
        if (std::max(std::max(d.x, d.y), std::max(d.z, d.w)) > tolerance) return false;
    }
    return true;
}

// The shader's gamma 2 (see its vertex stage).
glm::vec3 toLinear(glm::vec3 c) { return c * c; }

// The multisample counts a colour target can have on this driver.
std::vector<int> offeredSamples() {
    int maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::vector<int> out;
    // Drivers may offer counts that are not powers of two, so the exact list is asked for where
    // the query exists. The fallback assumes powers of two: a maximum of 8 gives 2, 4 and 8.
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
    // The sky is drawn by every frame with a camera; the shadow and picture passes' programs are
    // made when a frame first needs them, or by prepareShaders.
    skyProgram_ = shaders::link(shaders::kSkyVertex, shaders::kSkyFragment);
    auto sky = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    loc_->skyInvViewProj = sky("uInvViewProj");
    loc_->skyCameraPos = sky("uCameraPos");
    loc_->skyHorizon = sky("uHorizon");
    loc_->skyZenith = sky("uZenith");
    loc_->skySunDir = sky("uSunDir");
    loc_->skySunColor = sky("uSunColor");
    glGenVertexArrays(1, &skyVao_);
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
    for (auto& row : meshPrograms_)
        for (auto& p : row)
            if (p) glDeleteProgram(p->id);
    glDeleteProgram(shadowProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(smoothProgram_);
    glDeleteProgram(scaleProgram_);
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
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
    // The capacity only grows: after passes of 100 and then 40 instances it stays at 8000 bytes,
    // of which the second pass writes 3200.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.instances.data());
}

void GlRenderer::bindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(RenderInstance));
    const std::size_t base = first * sizeof(RenderInstance);
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
}

// Frees the GPU copies of destroyed meshes. upload replaces an expired entry only when its address
// is asked for again; this sweep catches the rest.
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

unsigned GlRenderer::shadowProgram() {
    if (shadowProgram_) return shadowProgram_;
    shadowProgram_ = shaders::link(shaders::kShadowVertex, shaders::kShadowFragment);
    loc_->shadowLightViewProj = glGetUniformLocation(shadowProgram_, "uLightViewProj");
    return shadowProgram_;
}

unsigned GlRenderer::pictureProgram(bool smooth) {
    unsigned& program = smooth ? smoothProgram_ : scaleProgram_;
    if (program) return program;
    program = shaders::link(shaders::kSmoothVertex, smooth ? shaders::kSmoothFragment : shaders::kScaleFragment);
    if (smooth) loc_->smoothTexel = glGetUniformLocation(program, "uTexel");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
    glUseProgram(0);
    currentProgram_ = nullptr;
    return program;
}

void GlRenderer::prepareShaders() {
    shadowProgram();
    pictureProgram(true);
    pictureProgram(false);
    for (int surface = 0; surface < kSurfaces; ++surface) meshProgram(shadowsDrawn_, surface);
    glUseProgram(0);
    currentProgram_ = nullptr;
}

int GlRenderer::shaderProgramsMade() const {
    int made = 0;
    for (unsigned p : {shadowProgram_, skyProgram_, smoothProgram_, scaleProgram_}) made += p != 0 ? 1 : 0;
    for (const auto& row : meshPrograms_)
        for (const auto& p : row) made += p ? 1 : 0;
    return made;
}

GlRenderer::MeshProgram& GlRenderer::meshProgram(int shadows, int surface) {
    std::unique_ptr<MeshProgram>& slot =
        meshPrograms_[std::clamp(shadows, 0, 2)][std::clamp(surface, 0, kSurfaces - 1)];
    if (slot) return *slot;
    // Made the first time a frame asks for it: a level at one quality uses four at most.
    const std::string defines =
        "#define SHADOWS " + std::to_string(shadows) + "\n#define SURFACE " + std::to_string(surface) + "\n";
    slot = std::make_unique<MeshProgram>();
    MeshProgram& p = *slot;
    p.id = shaders::linkVariant(shaders::kMeshVertex, shaders::kMeshFragment, defines.c_str());
    auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj");
    p.lightViewProj = at("uLightViewProj");
    p.patternColor = at("uPatternColor");
    p.uvOffset = at("uUvOffset");
    p.sunDir = at("uSunDir");
    p.sunColor = at("uSunColor");
    p.ambient = at("uAmbient");
    p.groundAmbient = at("uGroundAmbient");
    p.fogColor = at("uFogColor");
    p.fogStart = at("uFogStart");
    p.fogEnd = at("uFogEnd");
    p.fog = at("uFog");
    p.cameraPos = at("uCameraPos");
    p.unlit = at("uUnlit");
    p.patternTaps = at("uPatternTaps");
    glUseProgram(p.id);
    glUniform1i(at("uShadowMap"), 0);
    glUniform1i(at("uPatternMask"), 1);
    return p;
}

void GlRenderer::useMeshProgram(MeshProgram& p, const FrameView& view) {
    if (&p == currentProgram_) return;
    currentProgram_ = &p;
    glUseProgram(p.id);
    if (p.frame == frames_) return;
    // The first batch of this variant this frame: the frame's view and light.
    p.frame = frames_;
    p.unlitSet = -1;
    p.patternColorSet = glm::vec3(-1.0f);
    p.offsetSet = glm::vec2(-1e9f);
    const Environment& env = view.env;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(view.shadowLookup));
    glUniform3fv(p.sunDir, 1, glm::value_ptr(view.sun));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(toLinear(env.sunColor)));
    glUniform3fv(p.ambient, 1, glm::value_ptr(toLinear(env.ambient)));
    glUniform3fv(p.groundAmbient, 1, glm::value_ptr(toLinear(env.groundAmbient)));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(toLinear(env.fogColor)));
    // Fog closes in before the far plane, so the draw distance never shows as a cut.
    glUniform1f(p.fogStart, std::min(env.fogStart, view.farPlane * 0.6f));
    glUniform1f(p.fogEnd, std::min(env.fogEnd, view.farPlane));
    glUniform1i(p.fog, view.quality->fog ? 1 : 0);
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(view.cameraPos));
    glUniform1i(p.patternTaps, anisotropyUsed_);
}

void GlRenderer::drawWorld(World& world, int width, int height) {
    stats_ = {};
    if (++frames_ % 300 == 0) releaseStale();
    width = std::max(1, width);
    height = std::max(1, height);
    const QualityPreset& q = qualitySettings(world).preset();
    FrameView view;
    view.quality = &q;
    const bool offscreen = prepareTargets(q, width, height, view);

    FrameStage::mark("world: clearing");
    Camera* camera = Camera::current(world);
    const Environment* env = world.service<Environment>();
    // The sky covers every pixel nothing else does, so its colour is never cleared first.
    const bool sky = camera && (!env || env->sky);
    glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, view.renderWidth, view.renderHeight);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        if (env) view.env = *env;
        applyFiltering(q.textureAnisotropy);
        stats_.anisotropy = anisotropyUsed_;
        FrameStage::mark("world: gathering what to draw");
        list_.gather(world);
        stats_.drawables = list_.drawables();

        lookThrough(*camera, width, height, view);
        ensureShadowMap(q.shadowMapSize, q.softShadows);
        view.shadows = shadowsDrawn_ = shadowSize_ > 0 ? (q.softShadows ? 2 : 1) : 0;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        if (shadowSize_ > 0)
            drawShadowPass(view);
        else
            dropKeptShadow();
        drawMainPass(view);
        glBindVertexArray(0);
    } else {
        dropKeptShadow();
    }

    drawPostPass(width, height, offscreen && view.smooth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void GlRenderer::lookThrough(const Camera& camera, int width, int height, FrameView& view) {
    const QualityPreset& q = *view.quality;
    view.cameraWorld = list_.worldMatrix(camera.object());
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    view.farPlane = std::min(camera.farPlane, q.drawDistance);
    view.viewProj = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearPlane, view.farPlane) *
                    glm::inverse(view.cameraWorld);
    view.cameraPos = glm::vec3(view.cameraWorld[3]);
    const glm::vec3 forward = -glm::normalize(glm::vec3(view.cameraWorld[2]));

    // The sun's view: an orthographic box that follows the camera, covering what is near it.
    // Only what stands in that box can throw a shadow onto what the camera sees shadowed.
    const glm::vec3 focus = view.cameraPos + forward * 25.0f;
    view.sun = glm::normalize(view.env.sunDirection);
    const glm::vec3 up = std::abs(view.sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    view.lightViewProj =
        glm::ortho(-60.0f, 60.0f, -60.0f, 60.0f, 1.0f, 200.0f) * glm::lookAt(focus - view.sun * 80.0f, focus, up);
    // From -1..1 to 0..1 on every axis, once here instead of for every pixel.
    const glm::mat4 toMap =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    view.shadowLookup = toMap * view.lightViewProj;
}

bool GlRenderer::prepareTargets(const QualityPreset& q, int width, int height, FrameView& view) {
    // The world's own resolution and multisampling; anything but the window's own pixels goes
    // through an offscreen target that is scaled up to the window at the end. At the window's own
    // resolution, without multisampling or smoothing, the world is drawn straight into the
    // window: no pass over the whole screen is added that the quality level does not ask for.
    const float scale = std::clamp(q.renderScale, 0.25f, 1.0f);
    int rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    int rh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    int samples = nearestSampleCount(q.antiAliasingSamples, offeredSamples_);
    // Smoothing after multisampling would only soften what is already smooth. It reads the
    // picture texel by texel, so it runs on a picture of the window's own size (every level that
    // smooths draws at full size); a smaller one is only scaled up.
    view.smooth = q.edgeSmoothing && samples == 0 && rw == width && rh == height && pictureProgram(true) != 0;
    if (rw != width || rh != height || samples > 0 || view.smooth) {
        ensureTarget(rw, rh, samples);
    } else if (target_.fbo) {
        releaseTarget();
    }
    if (!target_.fbo) {
        rw = width;
        rh = height;
        samples = 0;
    }
    view.renderWidth = stats_.renderWidth = rw;
    view.renderHeight = stats_.renderHeight = rh;
    stats_.samples = samples;
    return target_.fbo != 0;
}

bool GlRenderer::shadowMapStillRight(const FrameView& view) const {
    if (!shadowKept_ || view.lightViewProj != shadowKeptView_) return false;
    const DrawPass& now = shadowPass_;
    if (now.batches.size() != shadowKeptBatches_.size() || now.instances.size() != shadowKeptInstances_.size())
        return false;
    for (std::size_t i = 0; i < now.batches.size(); ++i) {
        const DrawBatch &a = now.batches[i], &b = shadowKeptBatches_[i];
        if (a.mesh != b.mesh || a.first != b.first || a.count != b.count) return false;
    }
    // Only where each caster stands matters to the map, not its colour. A truck at rest still
    // turns its wheels by a ten-billionth now and then: a caster within a millimetre of where the
    // map shows it (a shadow texel is centimetres wide) counts as still. Each is held against the
    // pose the map was drawn with, so creeping never adds up past that.
    return std::equal(now.instances.begin(), now.instances.end(), shadowKeptInstances_.begin(),
                      [](const RenderInstance& x, const RenderInstance& y) { return closeEnough(x.model, y.model); });
}

void GlRenderer::dropKeptShadow() {
    shadowKept_ = false;
    shadowKeptBatches_.clear();  // lets go of the meshes, keeping the room
}

void GlRenderer::drawShadowPass(const FrameView& view) {
    list_.buildShadow(Frustum(view.lightViewProj), shadowPass_);
    stats_.shadowCulled = shadowPass_.culled;
    // A scene standing still under a still sun (a parked truck, a paused game, a count-down)
    // would draw the same map again: it is kept instead, and only a move of the sun's box or of
    // any caster, or a caster coming or going, draws it anew.
    if (shadowMapStillRight(view)) {
        stats_.shadowMapKept = true;
        stats_.shadowInstances = shadowPass_.instances.size();
        return;
    }
    shadowKept_ = true;
    shadowKeptView_ = view.lightViewProj;
    shadowKeptInstances_.assign(shadowPass_.instances.begin(), shadowPass_.instances.end());
    shadowKeptBatches_.assign(shadowPass_.batches.begin(), shadowPass_.batches.end());
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram());
    currentProgram_ = nullptr;
    glUniformMatrix4fv(loc_->shadowLightViewProj, 1, GL_FALSE, glm::value_ptr(view.lightViewProj));
    glDisable(GL_CULL_FACE);
    uploadInstances(shadowPass_);
    drawBatches(shadowPass_, 0, shadowPass_.batches.size(), nullptr);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, view.renderWidth, view.renderHeight);
}

void GlRenderer::drawMainPass(const FrameView& view) {
    list_.buildMain(Frustum(view.viewProj), view.cameraWorld, mainPass_);
    stats_.mainCulled = mainPass_.culled;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    uploadInstances(mainPass_);
    currentProgram_ = nullptr;
    boundPattern_ = -1;
    // Opaque batches come first, nearest first, so depth testing skips what they hide; then the
    // sky, shaded only where nothing stands in front of it; then the see-through ones, farthest
    // first, blended and without writing depth.
    const auto& batches = mainPass_.batches;
    const std::size_t opaque = static_cast<std::size_t>(
        std::find_if(batches.begin(), batches.end(), [](const DrawBatch& b) { return b.transparent; }) -
        batches.begin());
    drawBatches(mainPass_, 0, opaque, &view);
    if (view.env.sky) drawSky(view);
    if (opaque < batches.size()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(mainPass_, opaque, batches.size(), &view);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // A pattern texture left bound would be read by the next frame's first plain batch.
    if (boundPattern_ > 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    boundPattern_ = -1;
}

void GlRenderer::drawSky(const FrameView& view) {
    FrameStage::mark("world: sky");
    const Environment& env = view.env;
    glUseProgram(skyProgram_);
    currentProgram_ = nullptr;
    const glm::mat4 inv = glm::inverse(view.viewProj);
    glUniformMatrix4fv(loc_->skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(loc_->skyCameraPos, 1, glm::value_ptr(view.cameraPos));
    glUniform3fv(loc_->skyHorizon, 1, glm::value_ptr(toLinear(env.fogColor)));
    glUniform3fv(loc_->skyZenith, 1, glm::value_ptr(toLinear(env.skyColor)));
    glUniform3fv(loc_->skySunDir, 1, glm::value_ptr(view.sun));
    glUniform3fv(loc_->skySunColor, 1, glm::value_ptr(toLinear(env.sunColor)));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlRenderer::drawBatches(const DrawPass& pass, std::size_t from, std::size_t to, const FrameView* main) {
    const char* stage = main ? "world: main pass" : "world: shadow pass";
    for (std::size_t i = from; i < to; ++i) {
        const DrawBatch& b = pass.batches[i];
        if (main) {
            const int p = static_cast<int>(b.pattern);
            const int surface = b.pattern == SurfacePattern::Puff      ? 2
                                : b.pattern == SurfacePattern::Checker ? 3
                                : p != 0                               ? 1
                                                                       : 0;
            MeshProgram& program = meshProgram(main->shadows, surface);
            useMeshProgram(program, *main);
            // Only a mask surface reads a pattern texture; the checker works its pattern out.
            const int mask = surface == 1 ? p : 0;
            if (mask != boundPattern_) {
                boundPattern_ = mask;
                // A surface without a pattern leaves no pattern texture bound. The software
                // renderer runs a skipped texture read anyway, on whatever coordinates the lanes
                // hold (with the driver's anisotropic sampling that once looped for ever and froze
                // the frame); an unbound unit reads nothing.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, mask >= 1 && mask <= 3 ? patterns_[mask - 1] : 0);
                glActiveTexture(GL_TEXTURE0);
            }
            if (surface == 1 || surface == 3) {
                const glm::vec3 pc = toLinear(glm::vec3(b.patternColor));
                if (pc != program.patternColorSet)
                    glUniform3fv(program.patternColor, 1, glm::value_ptr(program.patternColorSet = pc));
                if (b.textureOffset != program.offsetSet)
                    glUniform2fv(program.uvOffset, 1, glm::value_ptr(program.offsetSet = b.textureOffset));
            }
            if ((b.unlit ? 1 : 0) != program.unlitSet) glUniform1i(program.unlit, program.unlitSet = b.unlit ? 1 : 0);
        }
        FrameStage::mark(stage, b.mesh->name);
        const GpuMesh& g = upload(b.mesh);
        glBindVertexArray(g.vao);
        bindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        (main ? stats_.mainDrawCalls : stats_.shadowDrawCalls) += 1;
        (main ? stats_.mainInstances : stats_.shadowInstances) += b.count;
    }
}

void GlRenderer::drawPostPass(int width, int height, bool smooth) {
    // A world drawn straight into the window is finished already: no pass over the screen here.
    if (!target_.fbo) return;
    FrameStage::mark(smooth ? "world: edge smoothing" : "world: to the window");
    if (target_.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFbo);
        glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, target_.width, target_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    const bool sameSize = target_.width == width && target_.height == height;
    if (smooth || !sameSize) {
        // One triangle over the window reads the picture's texture: the smoothing filter, or one
        // filtered look-up that scales a smaller picture up (a software renderer runs this simple
        // shader faster than its own scaling blit).
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(pictureProgram(smooth));
        if (smooth)
            glUniform2f(loc_->smoothTexel, 1.0f / static_cast<float>(target_.width),
                        1.0f / static_cast<float>(target_.height));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target_.picture());
        glBindVertexArray(skyVao_);  // holds no buffers: the triangle's corners come from gl_VertexID
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glUseProgram(0);
        glEnable(GL_DEPTH_TEST);
        stats_.edgeSmoothed = smooth;
    } else {
        // Multisampled at the window's own size: the resolved pixels as they are.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
}

}  // namespace engine
