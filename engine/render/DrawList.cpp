#include "engine/render/DrawList.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace engine {
namespace {

// The slot of a key, in a node given up earlier when there is one.
template <class Map>
typename Map::mapped_type& slotFor(Map& map, std::vector<typename Map::node_type>& spare,
                                   const typename Map::key_type& key) {
    if (auto it = map.find(key); it != map.end()) return it->second;
    if (spare.empty()) return map.try_emplace(key).first->second;
    typename Map::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    node.mapped() = {};
    return map.insert(std::move(node)).position->second;
}

// Gives up the nodes of the keys this pass did not use.
template <class Map>
void spareUnused(Map& map, std::vector<typename Map::node_type>& spare, std::uint64_t pass) {
    for (auto it = map.begin(); it != map.end();) {
        auto here = it++;
        if (here->second.pass != pass) spare.push_back(map.extract(here));
    }
}

}  // namespace

// What makes two renderers drawable in one instanced call: the same mesh and the same material
// apart from colour, which travels with each instance.
std::size_t DrawList::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    // + 0.0f folds -0 into +0, which compare equal and so must hash alike.
    auto mix = [&h](float f) { h = h * 1000003u ^ std::bit_cast<std::uint32_t>(f + 0.0f); };
    mix(k.patternColor.r);
    mix(k.patternColor.g);
    mix(k.patternColor.b);
    mix(k.patternColor.a);
    mix(k.textureOffset.x);
    mix(k.textureOffset.y);
    return h ^ (static_cast<std::size_t>(k.pattern) << 2) ^ (k.unlit ? 1u : 0u) ^ (k.transparent ? 2u : 0u);
}

void DrawPass::clear() {
    instances.clear();
    batches.clear();
    considered = culled = 0;
}

DrawList::DrawList() = default;
DrawList::~DrawList() = default;

const std::shared_ptr<const MeshData>& DrawList::particleQuad() {
    // Built once and kept, so its address, and with it the particles' batch key, stays the same. A
    // side is 1 long, so scaling by a particle's size gives its width.
    static const std::shared_ptr<const MeshData> quad = [] {
        auto m = std::make_shared<MeshData>();
        m->name = "particle";
        m->addQuad({-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f});
        return std::shared_ptr<const MeshData>(std::move(m));
    }();
    return quad;
}

const glm::mat4& DrawList::worldMatrix(const SceneObject& object) {
    CachedMatrix& slot = matrices_[&object];  // stays put while parents are added (the map is node based)
    if (slot.frame != frames_) {
        slot.world = object.parent() ? worldMatrix(*object.parent()) * object.localMatrix() : object.localMatrix();
        slot.frame = frames_;
    }
    return slot.world;
}

void DrawList::dropUnused() {
    // An entry of an object or mesh that went away is never read again (its stamp is old), but
    // it would take room for ever; a new one at the same address is filled afresh.
    std::erase_if(bounds_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(matrices_, [this](const auto& e) { return e.second.frame + 1 < frames_; });
    spareMainKeys_.clear();
    spareShadowKeys_.clear();
}

const BoundingSphere& DrawList::meshBounds(const std::shared_ptr<const MeshData>& mesh) {
    auto [it, inserted] = bounds_.try_emplace(mesh.get());
    if (inserted || it->second.source.expired()) {  // new, or a freed mesh's address came back
        // Measured once per live mesh; a later change to its positions would not be noticed.
        it->second.source = mesh;
        it->second.bounds = boundsOf(mesh->positions);
    }
    return it->second.bounds;
}

void DrawList::gather(World& world) {
    items_.clear();
    particles_.clear();
    if (++frames_ % 600 == 0) dropUnused();
    const RenderRegistry& registry = RenderRegistry::of(world);
    items_.reserve(registry.meshRenderers().size());
    for (const MeshRenderer* r : registry.meshRenderers()) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
        // Only parents go through the cache; most props are roots and need no lookup.
        const SceneObject& o = r->object();
        const glm::mat4 m = o.parent() ? worldMatrix(*o.parent()) * o.localMatrix() : o.localMatrix();
        items_.push_back({r, m, transformed(meshBounds(r->mesh), m)});
    }
    for (const ParticleEmitter* e : registry.emitters()) {
        if (!e->isActiveAndEnabled()) continue;
        for (const ParticleEmitter::Particle& p : e->particles())
            particles_.push_back({p.position, e->sizeAt(p.age), e->colorAt(p.age)});
    }
}

void DrawList::buildMain(const Frustum& view, const glm::mat4& cameraWorld, DrawPass& out) {
    out.clear();
    visible_.clear();
    const std::uint64_t pass = ++passes_;
    const glm::vec3 eye(cameraWorld[3]);
    auto batchFor = [&](const BatchKey& key, const std::shared_ptr<const MeshData>& mesh) {
        BatchSlot& slot = slotFor(mainKeys_, spareMainKeys_, key);
        if (slot.pass != pass) {
            slot = {static_cast<std::uint32_t>(out.batches.size()), pass};
            out.batches.push_back({mesh, static_cast<SurfacePattern>(key.pattern), key.patternColor, key.textureOffset,
                                   key.unlit, key.transparent, 0, 0});
        }
        return slot.batch;
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        ++out.considered;
        if (!view.intersects(item.bounds)) {
            ++out.culled;
            continue;
        }
        const MeshRenderer& r = *item.renderer;
        const bool transparent = r.color.a < 0.999f;
        const float d = glm::length(item.bounds.centre - eye);
        const bool far = r.farMesh && !r.farMesh->indices.empty() && d > r.farDistance;
        const std::shared_ptr<const MeshData>& mesh = far ? r.farMesh : r.mesh;
        const BatchKey key{mesh.get(), static_cast<int>(r.pattern), r.patternColor, r.textureOffset, r.unlit,
                           transparent};
        visible_.push_back({batchFor(key, mesh), transparent ? -d : d, static_cast<std::uint32_t>(i)});
    }
    if (!particles_.empty()) {
        const BatchKey key{
            particleQuad().get(), static_cast<int>(SurfacePattern::Puff), glm::vec4(0.0f), glm::vec2(0.0f), true, true};
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            ++out.considered;
            const Particle& p = particles_[i];
            if (!view.intersects({p.position, p.size})) {
                ++out.culled;
                continue;
            }
            visible_.push_back({batchFor(key, particleQuad()), -glm::length(p.position - eye),
                                static_cast<std::uint32_t>(items_.size() + i)});
        }
    }
    finish(out, visible_, &cameraWorld);
    spareUnused(mainKeys_, spareMainKeys_, pass);
}

void DrawList::buildShadow(const Frustum& sunBox, DrawPass& out) {
    out.clear();
    visible_.clear();
    const std::uint64_t pass = ++passes_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.renderer->castsShadow) continue;
        ++out.considered;
        if (!sunBox.intersects(item.bounds)) {
            ++out.culled;
            continue;
        }
        BatchSlot& slot = slotFor(shadowKeys_, spareShadowKeys_, item.renderer->mesh.get());
        if (slot.pass != pass) {
            slot = {static_cast<std::uint32_t>(out.batches.size()), pass};
            out.batches.push_back({item.renderer->mesh, SurfacePattern::Plain, {}, {}, false, false, 0, 0});
        }
        visible_.push_back({slot.batch, 0.0f, static_cast<std::uint32_t>(i)});
    }
    finish(out, visible_, nullptr);
    spareUnused(shadowKeys_, spareShadowKeys_, pass);
}

void DrawList::finish(DrawPass& out, std::vector<Visible>& visible, const glm::mat4* cameraWorld) {
    // Opaque batches go nearest first too, by their nearest instance: the props near the camera
    // then hide most of the ground before it is shaded, instead of being drawn over it.
    rank_.assign(out.batches.size(), std::numeric_limits<float>::max());
    for (const Visible& v : visible) rank_[v.batch] = std::min(rank_[v.batch], v.order);
    const auto& unordered = out.batches;
    std::sort(visible.begin(), visible.end(), [&](const Visible& a, const Visible& b) {
        const bool ta = unordered[a.batch].transparent, tb = unordered[b.batch].transparent;
        if (ta != tb) return tb;
        if (a.batch != b.batch) {
            if (!ta && rank_[a.batch] != rank_[b.batch]) return rank_[a.batch] < rank_[b.batch];
            return a.batch < b.batch;
        }
        return a.order < b.order;
    });
    std::vector<DrawBatch>& ordered = ordered_;  // kept, so its room is reused frame after frame
    ordered.clear();
    out.instances.reserve(visible.size());
    std::uint32_t current = UINT32_MAX;
    for (const Visible& v : visible) {
        if (v.batch != current) {
            current = v.batch;
            ordered.push_back(out.batches[v.batch]);
            ordered.back().first = static_cast<std::uint32_t>(out.instances.size());
        }
        if (v.source < items_.size()) {
            const Item& item = items_[v.source];
            out.instances.push_back({item.world, item.renderer->color});
        } else {
            // A particle faces the camera: the camera's own axes, scaled, at the particle.
            const Particle& p = particles_[v.source - items_.size()];
            glm::mat4 m(1.0f);
            if (cameraWorld) {
                m[0] = glm::vec4(glm::normalize(glm::vec3((*cameraWorld)[0])) * p.size, 0.0f);
                m[1] = glm::vec4(glm::normalize(glm::vec3((*cameraWorld)[1])) * p.size, 0.0f);
                m[2] = glm::vec4(glm::normalize(glm::vec3((*cameraWorld)[2])) * p.size, 0.0f);
            }
            m[3] = glm::vec4(p.position, 1.0f);
            out.instances.push_back({m, p.color});
        }
        ++ordered.back().count;
    }
    std::swap(out.batches, ordered);
    ordered.clear();  // lets go of the meshes the batches held
}

}  // namespace engine
