#pragma once
// The CPU half of drawing a frame: every drawable mesh renderer with its world matrix (each
// computed once per frame, parents shared), culled against a pass's view, and grouped into
// batches of one mesh and one material that the GPU draws as instances. Kept apart from GL so
// what is culled and what is batched can be tested without a window.

#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class World;
class SceneObject;

// One drawn copy of a batch's mesh. The colour is the renderer's, as authored (sRGB).
struct RenderInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct DrawBatch {
    std::shared_ptr<const MeshData> mesh;
    SurfacePattern pattern = SurfacePattern::Plain;
    glm::vec4 patternColor{0.0f};
    glm::vec2 textureOffset{0.0f};
    bool unlit = false;
    bool transparent = false;
    std::uint32_t first = 0;  // into DrawPass::instances
    std::uint32_t count = 0;
};

// What one pass draws: opaque batches first (nearest first, batches by their nearest instance,
// so depth testing skips hidden pixels), then see-through ones (farthest first).
struct DrawPass {
    std::vector<RenderInstance> instances;
    std::vector<DrawBatch> batches;
    std::size_t considered = 0;  // drawables and particles tested against the view
    std::size_t culled = 0;      // of those, the ones outside it
    void clear();
};

class DrawList {
public:
    DrawList();
    ~DrawList();

    // Once per frame, before building passes: the world's active, enabled renderers with a mesh,
    // and the particles of its emitters.
    void gather(World& world);
    std::size_t drawables() const { return items_.size(); }

    // The camera's pass: what meets the view frustum (whose far plane is the draw distance).
    // `cameraWorld` turns particles to face the camera.
    void buildMain(const Frustum& view, const glm::mat4& cameraWorld, DrawPass& out);
    // The sun's pass: shadow casters inside the shadow box, by mesh alone.
    void buildShadow(const Frustum& sunBox, DrawPass& out);

    // The world matrix gathered for this frame (computed on demand for an object not gathered).
    const glm::mat4& worldMatrix(const SceneObject& object);

    // The shared quad that particles are drawn with.
    static const std::shared_ptr<const MeshData>& particleQuad();

private:
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 world;
        BoundingSphere bounds;
    };
    struct Particle {
        glm::vec3 position;
        float size;
        glm::vec4 color;
    };
    struct Visible {
        std::uint32_t batch;
        float order;
        std::uint32_t source;
    };
    struct CachedBounds {
        std::weak_ptr<const MeshData> source;
        BoundingSphere bounds;
    };
    // The caches below keep their entries from frame to frame, each stamped with the frame or
    // pass that last filled it: a stale stamp means "not yet this time", so a steady frame finds
    // every entry in place and allocates nothing. Entries unused for a while are dropped now and
    // then.
    struct CachedMatrix {
        glm::mat4 world{1.0f};
        std::uint64_t frame = ~std::uint64_t{0};
    };
    struct BatchSlot {
        std::uint32_t batch = 0;
        std::uint64_t pass = 0;
    };
    struct BatchKey {
        const MeshData* mesh;
        int pattern;
        glm::vec4 patternColor;
        glm::vec2 textureOffset;
        bool unlit;
        bool transparent;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };
    const BoundingSphere& meshBounds(const std::shared_ptr<const MeshData>& mesh);
    void finish(DrawPass& out, std::vector<Visible>& visible, const glm::mat4* cameraWorld);
    void dropUnused();

    std::vector<Item> items_;
    std::vector<Particle> particles_;
    std::vector<Visible> visible_;
    std::vector<float> rank_;
    std::vector<DrawBatch> ordered_;
    std::unordered_map<const SceneObject*, CachedMatrix> matrices_;
    std::unordered_map<const MeshData*, CachedBounds> bounds_;
    // A key that has not come back this pass (a scrolling pattern's offset changes every frame)
    // gives its node up for the next new key, so such keys cost no allocation either.
    using MainKeys = std::unordered_map<BatchKey, BatchSlot, BatchKeyHash>;
    using ShadowKeys = std::unordered_map<const MeshData*, BatchSlot>;
    MainKeys mainKeys_;
    ShadowKeys shadowKeys_;
    std::vector<MainKeys::node_type> spareMainKeys_;
    std::vector<ShadowKeys::node_type> spareShadowKeys_;
    std::uint64_t frames_ = 0;
    std::uint64_t passes_ = 0;
};

}  // namespace engine
