/*
 * Carries control bindings between the world's InputBindings and the preference store, one integer
 * per action and device. Loading and saving build their keys with the same function, so a load
 * finds what a save wrote. Without a store the bindings still work in memory, but nothing is kept.
 */
#include "game/services/ControlBindings.h"

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

#include <cctype>

namespace game {
namespace {

constexpr engine::Device kDevices[] = {engine::Device::Keyboard, engine::Device::Gamepad};

}  // namespace

std::string BindingKey(engine::Action action, engine::Device device) {
    std::string id = engine::InputBindings::actionId(action);
    // The cast to unsigned char matters because toupper is undefined for negative char values
    // other than EOF.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "BINDING_" + id + (device == engine::Device::Keyboard ? "_KEYBOARD" : "_GAMEPAD");
}

engine::InputBindings& LoadControlBindings(engine::World& world) {
    engine::InputBindings& bindings = engine::InputBindings::install(world);
    engine::PreferenceStore* store = world.service<engine::PreferenceStore>();
    if (!store) return bindings;
    for (std::size_t i = 0; i < engine::kActionCount; ++i)
        for (engine::Device d : kDevices) {
            const auto action = static_cast<engine::Action>(i);
            const std::string key = BindingKey(action, d);
            // A stored 0 means unbound, so presence is checked first and an absent key leaves the
            // default in place.
            if (store->hasKey(key)) bindings.decode(action, d, store->getInt(key));
        }
    return bindings;
}

void SaveBinding(engine::World& world, engine::Action action, engine::Device device) {
    engine::PreferenceStore* store = world.service<engine::PreferenceStore>();
    if (!store) return;
    store->setInt(BindingKey(action, device), engine::InputBindings::of(world).encode(action, device));
}

void ResetBindings(engine::World& world) {
    engine::InputBindings& bindings = engine::InputBindings::install(world);
    // Must come before the saving loop, since SaveBinding encodes whatever the bindings hold at
    // that moment.
    bindings.reset();
    engine::PreferenceStore* store = world.service<engine::PreferenceStore>();
    if (!store) return;
    store->transaction([&] {
        for (std::size_t i = 0; i < engine::kActionCount; ++i)
            for (engine::Device d : kDevices) SaveBinding(world, static_cast<engine::Action>(i), d);
    });
}

}  // namespace game
