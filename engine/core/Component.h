#pragma once
// Behaviour attached to a scene object. The world calls the lifecycle hooks in this order:
//
//   onCreate      once, when the component is created (for a scene or template: after the whole
//                 batch of objects exists, so a component may look up its neighbours)
//   onEnable      each time it becomes enabled and its object active in the hierarchy
//   onStart       once, before its first onUpdate
//   onFixedUpdate every physics step, onUpdate every frame, onAnimate in the animation phase
//                 (animators and timelines), onLateUpdate after animation (cameras)
//   onDisable     each time it stops being enabled-and-active (also before destruction)
//   onDestroy     once, when it is freed at the end of the frame
//
// Routines started by a component end when its object is switched off or the component is
// destroyed (switching only the component off leaves them running).

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class SceneObject;
class World;
struct Contact;

// The per-frame hooks. The world keeps a list per hook of the live components that have it, so
// a component that leaves a hook as it is here is never called for it.
enum class Hook : std::uint8_t { FixedUpdate, Update, Animate, LateUpdate };
inline constexpr int kHookCount = 4;
constexpr std::uint8_t hookBit(Hook h) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(h)); }
inline constexpr std::uint8_t kAllHooks = (1u << kHookCount) - 1;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    World& world() const;

    // A component of its own may be switched off while its object stays on.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    // Marked destroyed (it is freed at the end of the frame); lookups no longer find it.
    bool destroyed() const { return destroyed_; }

    // Starts a routine owned by this component. It runs at once up to its first wait. A routine
    // started while the object is switched off or destroyed is dropped (with a log line), as its
    // owner could never run it.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    Lifeline& lifeline() { return lifeline_; }

    // Lifecycle hooks; see the order above.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onAnimate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics contacts, delivered after each physics step to the components of both objects.
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onCollisionBegin(SceneObject& /*other*/) {}

    // Named events raised by an animator or timeline on the same object.
    virtual void onAnimationEvent(const std::string& /*name*/) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    Lifeline lifeline_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // onEnable delivered and not yet matched by onDisable
    bool awaitingStart_ = false;  // in the world's list of components to start
    bool destroyed_ = false;
    // Which per-frame hooks its type overrides (all of them when that cannot be told), and where
    // it sits in the world's list of each while it is live.
    std::uint8_t hooks_ = kAllHooks;
    std::uint32_t hookAt_[kHookCount] = {};
    std::size_t slot_ = 0;  // where the world keeps it
};

// The per-frame hooks T overrides, worked out from its type once, when it is compiled: a hook T
// never declares is still Component's own. A hook T overrides where it cannot be seen from
// here (a private override) counts as overridden.
template <class T>
constexpr std::uint8_t hooksOf() {
    using Plain = void (Component::*)();
    std::uint8_t m = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onFixedUpdate), Plain>; })
        m |= hookBit(Hook::FixedUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onUpdate), Plain>; }) m |= hookBit(Hook::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onAnimate), Plain>; }) m |= hookBit(Hook::Animate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onLateUpdate), Plain>; })
        m |= hookBit(Hook::LateUpdate);
    return m;
}

}  // namespace engine
