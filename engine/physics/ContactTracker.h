#pragma once
// Turns the touches found after a physics step into enter, exit and collision-begin events and
// delivers them to the components of both objects. Internal to engine/physics: the physics world
// feeds it one step at a time and it knows nothing of Bullet.
//
// A pair is two objects, not two shapes: however many colliders or contact points two objects
// share, they enter once and exit once. Objects are ordered by their serial (the order in which
// they met the physics world), so delivery does not depend on Bullet's internal order.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct ContactSide {
    SceneObject* object = nullptr;    // the body's object, or a lone collider's object
    std::uint64_t serial = 0;         // the object's serial
    SceneObject* collider = nullptr;  // the touching collider's own object
    std::uint64_t colliderSerial = 0;
};

class ContactTracker {
public:
    void beginStep() { touches_.clear(); }
    // `body` touches the trigger volume `volume`.
    void touchTrigger(const ContactSide& body, const ContactSide& volume);
    // Two solid bodies touch.
    void touchSolid(const ContactSide& a, const ContactSide& b);
    // Compares with the last step and delivers what changed.
    void endStep();

    // An object is about to be freed: its pairs end now, while the other side can still be told.
    void objectDestroyed(SceneObject& object);

    const ContactInfo* current() const { return delivering_ ? &current_ : nullptr; }

private:
    enum class Kind { Solid, Trigger };
    enum class Hook { Enter, Exit, Begin };
    struct Touch {
        Kind kind;
        std::uint64_t a, b;  // Trigger: a is the body, b the volume. Solid: a < b.
        SceneObject *objA, *objB, *colA, *colB;
        std::uint64_t colSerialA, colSerialB;
    };
    struct Pair {
        Kind kind;
        std::uint64_t a, b;
        Ref<SceneObject> objA, objB, colA, colB;
    };
    struct Event {
        Hook hook;
        Ref<SceneObject> objA, objB, colA, colB;
        std::vector<Ref<SceneObject>> allA, allB;  // every touching collider; enters and begins only
    };

    template <class X, class Y>
    static bool sameKey(const X& x, const Y& y) {
        return x.kind == y.kind && x.a == y.a && x.b == y.b;
    }
    void deliver(const Event& e);
    void deliverTo(SceneObject& self, const Ref<SceneObject>& other, SceneObject* selfCollider,
                   SceneObject* otherCollider, const std::vector<Ref<SceneObject>>& selfAll,
                   const std::vector<Ref<SceneObject>>& otherAll, Hook hook);

    std::vector<Touch> touches_;
    std::vector<std::pair<std::size_t, std::size_t>> runs_;  // [first, last) touches of each pair
    std::vector<Pair> pairs_;                                // touching after the last step, sorted by (kind, a, b)
    std::vector<Pair> nextPairs_;                            // endStep's room for the next pairs_
    ContactInfo current_;
    int delivering_ = 0;
};

}  // namespace engine::physics_detail
