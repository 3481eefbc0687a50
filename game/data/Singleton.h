#pragma once
// The registration slot behind every manager's Instance(world). Each world keeps its own slots, so
// two worlds in one process never see each other's managers, and a world's slots go with it. A
// slot reads as empty once the registered object is destroyed (or marked for destruction at the
// end of this frame), so "is another instance registered?" only ever sees live managers, never one
// left over from an unloaded scene.
//
//   static AppDataManager* Instance(const engine::World& w) { return instance_.get(w); }
//   void onCreate() override {
//       if (!instance_.registerAppWide(this)) return;  // a duplicate has destroyed its object
//       ...
//   }
//   void onDestroy() override { instance_.release(this); }
//
// Per-scene managers use registerOrDestroy, which does the same without keeping the object. The
// `instance_` member holds nothing: it names the slot of its class in whichever world is asked.

#include <cstddef>

namespace engine {
class Component;
class World;
}  // namespace engine

namespace game {

namespace instance_slots {
// Each class's slot is a number drawn the first time the class asks, so a look-up (made every
// frame by the truck's parts and the HUD) indexes a list instead of hashing the class's name.
std::size_t nextSlot();
template <class T>
std::size_t slotOf() {
    static const std::size_t slot = nextSlot();
    return slot;
}
engine::Component* get(const engine::World& world, std::size_t slot);
bool claim(engine::Component& c, std::size_t slot);
bool registerOrDestroy(engine::Component& c, std::size_t slot);
bool registerAppWide(engine::Component& c, std::size_t slot);
void release(const engine::Component& c, std::size_t slot);
}  // namespace instance_slots

template <class T>
class InstanceSlot {
public:
    // The live instance registered in `world`, or null.
    static T* get(const engine::World& world) {
        return static_cast<T*>(instance_slots::get(world, instance_slots::slotOf<T>()));
    }
    // Registers t in its world unless another live instance holds the slot; true when t is (now)
    // the instance.
    static bool claim(T* t) { return instance_slots::claim(*t, instance_slots::slotOf<T>()); }
    // Registers t, or destroys t's object when another live instance holds the slot (before t
    // subscribes to or starts anything). True when t is the instance.
    static bool registerOrDestroy(T* t) { return instance_slots::registerOrDestroy(*t, instance_slots::slotOf<T>()); }
    // As registerOrDestroy, and the instance's object then survives scene loads.
    static bool registerAppWide(T* t) { return instance_slots::registerAppWide(*t, instance_slots::slotOf<T>()); }
    static void release(const T* t) { instance_slots::release(*t, instance_slots::slotOf<T>()); }
};

}  // namespace game
