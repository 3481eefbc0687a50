#pragma once
// Draws the world's meshes through the current camera with OpenGL 3.3 core: one lit, fogged,
// gamma-corrected shader, a sun shadow map when the quality level asks for one. Needs a current
// GL context (the Window makes one); headless runs never create it.
//
// Software GL draws on the CPU, so each frame does as little as it can: what lies outside the
// view (or, for shadows, outside the sun's shadow box) is culled, renderers sharing a mesh and a
// material are drawn as instances of one call, world matrices are computed once, uniform
// locations are looked up once. The quality level also sets the resolution the world is drawn
// at (scaled up to the window), how edges are smoothed (multisampling or a filter pass over the
// finished picture) and the filtering of the surface patterns.

#include "engine/render/DrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class World;
struct MeshData;
struct QualityPreset;

// What the last frame drew, pass by pass (tests read these; nothing else depends on them).
struct RenderStats {
    std::size_t drawables = 0;  // renderers gathered
    std::size_t mainDrawCalls = 0;
    std::size_t mainInstances = 0;
    std::size_t mainCulled = 0;
    std::size_t shadowDrawCalls = 0;
    std::size_t shadowInstances = 0;
    std::size_t shadowCulled = 0;
    bool shadowMapKept = false;             // the casters and the sun stood as last frame: the map was not drawn again
    int renderWidth = 0, renderHeight = 0;  // the world's own resolution before scaling up
    int samples = 0;                        // multisampling actually used
    bool edgeSmoothed = false;              // the smoothing pass ran over the picture
    int anisotropy = 1;                     // pattern taps along a stretched surface (1, 2 or 4)
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame of 3D into the default framebuffer of the given size, and leaves it bound
    // with the full viewport for what is drawn on top.
    void drawWorld(World& world, int width, int height);

    std::size_t meshesUploaded() const { return meshes_.size(); }
    std::size_t drawCallsLastFrame() const { return stats_.mainDrawCalls + stats_.shadowDrawCalls; }
    const RenderStats& stats() const { return stats_; }
    // Multisample counts this driver offers for offscreen targets (above 1).
    const std::vector<int>& offeredSampleCounts() const { return offeredSamples_; }
    // Compiles now what the frames drawn so far have not needed yet: the shadow and picture
    // passes and every surface's variant of the mesh shader at the shadow kind last drawn. Each
    // program is otherwise made on first use; the window calls this once its first frame is on
    // screen, so the first frame waits only for what it draws and a level never for a compile.
    void prepareShaders();
    int shaderProgramsMade() const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::weak_ptr<const MeshData> source;
    };
    struct Target {                              // where the world is drawn when it is not drawn straight to the window
        unsigned fbo = 0, color = 0, depth = 0;  // color: a texture, or with samples a renderbuffer
        unsigned resolveFbo = 0, resolveColor = 0;  // multisampled: resolved into this texture first
        int width = 0, height = 0, samples = 0;
        unsigned picture() const { return samples > 0 ? resolveColor : color; }  // the finished frame
    };
    // The mesh program in one of its variants (kinds of shadow and surface), its uniforms' places
    // and the material it was last given. Each keeps its own uniform values, so what was last set
    // is remembered per variant.
    struct MeshProgram;
    // What one frame looks through and by: worked out once, then read by every pass.
    struct FrameView;
    struct Locations;

    // The steps of a frame, in order.
    bool prepareTargets(const QualityPreset& q, int width, int height, FrameView& view);
    void lookThrough(const Camera& camera, int width, int height, FrameView& view);
    void drawShadowPass(const FrameView& view);
    bool shadowMapStillRight(const FrameView& view) const;
    void dropKeptShadow();
    void drawMainPass(const FrameView& view);
    void drawSky(const FrameView& view);
    void drawPostPass(int width, int height, bool smooth);

    // Draws batches [from, to) of a pass, each as one instanced call; in the main pass each
    // batch first gets its program variant and material.
    void drawBatches(const DrawPass& pass, std::size_t from, std::size_t to, const FrameView* main);
    MeshProgram& meshProgram(int shadows, int surface);
    void useMeshProgram(MeshProgram& program, const FrameView& view);

    GpuMesh& upload(const std::shared_ptr<const MeshData>& mesh);
    void uploadInstances(const DrawPass& pass);
    void bindInstances(std::uint32_t first);
    void ensureShadowMap(int size, bool soft);
    void ensureTarget(int width, int height, int samples);
    void releaseTarget();
    void makePatterns();
    void applyFiltering(int anisotropy);
    void releaseStale();
    unsigned shadowProgram();
    unsigned pictureProgram(bool smooth);

    unsigned shadowProgram_ = 0, skyProgram_ = 0, skyVao_ = 0, smoothProgram_ = 0, scaleProgram_ = 0;
    // Surfaces: plain, a pattern mask, a puff, the slabs' checker.
    static constexpr int kSurfaces = 4;
    std::unique_ptr<MeshProgram> meshPrograms_[3][kSurfaces];  // [shadows][surface], made on first use
    MeshProgram* currentProgram_ = nullptr;
    int shadowsDrawn_ = 0;  // the SHADOWS variant the last frame drew with
    int boundPattern_ = -1;
    std::unique_ptr<Locations> loc_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowSoft_ = false;
    // What the shadow map was last drawn from. The batches hold their meshes, so a mesh kept here
    // cannot be freed and another take its address while the map still shows it.
    bool shadowKept_ = false;
    glm::mat4 shadowKeptView_{1.0f};
    std::vector<RenderInstance> shadowKeptInstances_;
    std::vector<DrawBatch> shadowKeptBatches_;
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned patterns_[3] = {0, 0, 0};  // stripes, checker, road
    int filtering_ = -1, anisotropyUsed_ = 1;
    std::vector<int> offeredSamples_;
    Target target_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    DrawList list_;
    DrawPass mainPass_, shadowPass_;
    RenderStats stats_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
