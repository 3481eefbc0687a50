/*
 * Folds the raw bytes of object poses into one running 64-bit value, so the order of
 * world.objects() counts as much as the poses do.
 */
#include "engine/physics/StateHash.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

// FNV-1a over the bits of each pose.
class PoseHash {
public:
    void add(const SceneObject& o) {
        const glm::vec3 p = o.worldPosition();
        const glm::quat r = o.worldRotation();
        // Bytes are hashed, not values: 0.0 and -0.0 compare equal yet give different hashes.
        mix(&p, sizeof p);
        mix(&r, sizeof r);
    }
    std::uint64_t value() const { return h_; }

private:
    void mix(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

std::uint64_t stateHash(const World& world) {
    PoseHash h;
    for (const SceneObject* o : world.objects()) h.add(*o);
    return h.value();
}

std::uint64_t physicsHash(const World& world) {
    PoseHash h;
    for (const SceneObject* o : world.objects()) {
        const SceneObject* parent = o->parent();
        // Only the direct parent's name is tested, so parts nested deeper under a wheel need their
        // own body or collider to count.
        const bool wheel = parent && parent->name() == "Wheels";
        if (!wheel && !o->getComponent<RigidBody>() && !o->getComponent<Collider>()) continue;
        h.add(*o);
    }
    return h.value();
}

}  // namespace engine
