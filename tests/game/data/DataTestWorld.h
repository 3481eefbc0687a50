#pragma once
// A world with an in-memory store, for the data managers' tests.

#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"

#include <memory>

namespace datatest {

struct DataTestWorld {
    engine::World world;
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();

    DataTestWorld() { world.setService<engine::PreferenceStore>(store); }

    // Builds an object with one component, filled by `fill` before its onCreate runs (as a scene
    // would set its fields). The answer is only safe to use when the component survives.
    template <class T, class Fill>
    T* add(const char* name, Fill&& fill) {
        return world.instantiate([&](engine::World& w) {
            T& c = w.createObject(name).addComponent<T>();
            fill(c);
            return &c;
        });
    }
    template <class T>
    T* add(const char* name) {
        return add<T>(name, [](T&) {});
    }
};

}  // namespace datatest
