#pragma once
// The registration slot behind every manager's static Instance(). It reads as empty once the
// registered object is destroyed (or marked for destruction at the end of this frame), so "is
// another instance registered?" only ever sees live managers, never one left over from an
// unloaded scene.
//
//   static AppDataManager* Instance() { return instance_.get(); }
//   void onCreate() override {
//       if (!instance_.registerAppWide(this)) return;  // a duplicate has destroyed its object
//       ...
//   }
//   void onDestroy() override { instance_.release(this); }
//
// Per-scene managers use registerOrDestroy, which does the same without keeping the object.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

template <class T>
class InstanceSlot {
public:
    T* get() const {
        T* t = ref_.get();
        return (t && !t->object().destroyed()) ? t : nullptr;
    }
    // Registers t unless another live instance holds the slot; true when t is (now) the instance.
    bool claim(T* t) {
        T* current = get();
        if (current && current != t) return false;
        ref_.reset(t);
        return true;
    }
    // Registers t, or destroys t's object when another live instance holds the slot (before t
    // subscribes to or starts anything). True when t is the instance.
    bool registerOrDestroy(T* t) {
        if (claim(t)) return true;
        t->world().destroy(t->object());
        return false;
    }
    // As registerOrDestroy, and the instance's object then survives scene loads.
    bool registerAppWide(T* t) {
        if (!registerOrDestroy(t)) return false;
        t->object().keepAcrossLoads();
        return true;
    }
    void release(const T* t) {
        if (ref_.get() == t) ref_.reset();
    }

private:
    engine::Ref<T> ref_;
};

}  // namespace game
