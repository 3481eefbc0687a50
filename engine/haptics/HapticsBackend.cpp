/*
 * Keeps the world's haptics service and its place in the frame's system list in step, installing a
 * recorder on first use if there is none.
 */
#include "engine/haptics/HapticsBackend.h"

#include "engine/core/Log.h"
#include "engine/haptics/HeadlessHaptics.h"

namespace engine {

HapticsBackend& hapticsBackend(World& world) {
    if (HapticsBackend* b = world.service<HapticsBackend>()) return *b;
    log::info("Haptics", "no haptics back end installed; recording patterns only");
    installHaptics(world, std::make_shared<HeadlessHaptics>());
    return *world.service<HapticsBackend>();
}

void installHaptics(World& world, std::shared_ptr<HapticsBackend> backend) {
    // The world holds systems by raw pointer, so the old one is unlisted before setService() can
    // drop its last reference.
    if (HapticsBackend* old = world.service<HapticsBackend>()) world.removeSystem(*old);
    HapticsBackend* raw = backend.get();
    world.setService<HapticsBackend>(std::move(backend));
    if (raw) world.addSystem(*raw);
}

}  // namespace engine
