#pragma once
// The world's enabled mesh renderers, particle emitters and cameras, kept as they switch on and
// off, so each frame's drawing walks just them instead of every object of the scene. A world service,
// made on first use.

#include <cstddef>
#include <vector>

namespace engine {

class World;
class MeshRenderer;
class ParticleEmitter;
class Camera;

class RenderRegistry {
public:
    static RenderRegistry& of(World& world);

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Called by the components themselves when they are enabled and disabled; O(1) each.
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(ParticleEmitter& e);
    void remove(ParticleEmitter& e);
    void add(Camera& c);
    void remove(Camera& c);

private:
    template <class T>
    static void insert(std::vector<T*>& list, T& item);
    template <class T>
    static void erase(std::vector<T*>& list, T& item);

    std::vector<MeshRenderer*> meshes_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
