#pragma once
// The registration slot behind every manager's static Instance(). It reads as empty once the
// registered object is destroyed (or marked for destruction at the end of this frame), so "is
// another instance registered?" only ever sees live managers, never one left over from an
// unloaded scene.
//
//   static AppDataManager* Instance() { return instance_.get(); }
//   void onCreate() override {
//       if (!instance_.claim(this)) { world().destroy(object()); return; }  // a duplicate goes
//       object().keepAcrossLoads();
//   }
//   void onDestroy() override { instance_.release(this); }

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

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
    void release(const T* t) {
        if (ref_.get() == t) ref_.reset();
    }

private:
    engine::Ref<T> ref_;
};

}  // namespace game
