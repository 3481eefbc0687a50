#pragma once
// Draws the world's meshes through the current camera with OpenGL 3.3 core: one lit, fogged,
// gamma-corrected shader, a sun shadow map when the quality level asks for one. Needs a current
// GL context (the Window makes one); headless runs never create it.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class World;
struct MeshData;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame of 3D into the bound framebuffer of the given size.
    void drawWorld(World& world, int width, int height);

    std::size_t meshesUploaded() const { return meshes_.size(); }
    std::size_t drawCallsLastFrame() const { return drawCalls_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::weak_ptr<const MeshData> source;
    };
    GpuMesh& upload(const std::shared_ptr<const MeshData>& mesh);
    void ensureShadowMap(int size);
    void releaseStale();

    unsigned program_ = 0, shadowProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::size_t drawCalls_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
