/*
 * Keeps one list of pointers for each kind of component, and the index stored in the item itself
 * ties it to its slot. Adding twice or removing an absent item changes nothing, and the lists hold
 * no ownership and no lasting order.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"

#include <memory>

namespace engine {
namespace {

constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

}  // namespace

// Each member keeps its own index, so leaving swaps the last one into its place.
template <class T>
void RenderRegistry::insert(std::vector<T*>& list, T& item) {
    if (item.registryIndex_ != kAbsent) return;
    item.registryIndex_ = list.size();
    list.push_back(&item);
}

template <class T>
void RenderRegistry::erase(std::vector<T*>& list, T& item) {
    const std::size_t i = item.registryIndex_;
    if (i == kAbsent || i >= list.size() || list[i] != &item) return;
    // With three items, removing index 0 moves the one at 2 into slot 0 and gives it index 0.
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
    // This comes last because an item that was itself at the back has just been given index i
    // again.
    item.registryIndex_ = kAbsent;
}

RenderRegistry& RenderRegistry::of(World& world) {
    if (auto* r = world.service<RenderRegistry>()) return *r;
    world.setService<RenderRegistry>(std::make_shared<RenderRegistry>());
    return *world.service<RenderRegistry>();
}

void RenderRegistry::add(MeshRenderer& r) { insert(meshes_, r); }
void RenderRegistry::remove(MeshRenderer& r) { erase(meshes_, r); }
void RenderRegistry::add(ParticleEmitter& e) { insert(emitters_, e); }
void RenderRegistry::remove(ParticleEmitter& e) { erase(emitters_, e); }
void RenderRegistry::add(Camera& c) { insert(cameras_, c); }
void RenderRegistry::remove(Camera& c) { erase(cameras_, c); }

}  // namespace engine
