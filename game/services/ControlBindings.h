#pragma once
// The player's keys and pad buttons, kept in the preference store: one value per action and
// device, "BINDING_<ACTION>_KEYBOARD" and "BINDING_<ACTION>_GAMEPAD" (the action's id in upper
// case, STEERLEFT), each an InputBindings code of up to two keys; 0 is unbound. Absent values keep
// the game's layout. Read once at start into the world's InputBindings, which every reader of a
// key asks; the controls screen writes each change through SaveBinding.

#include "engine/core/InputBindings.h"

#include <string>

namespace engine {
class World;
}

namespace game {

std::string BindingKey(engine::Action action, engine::Device device);

// The world's bindings with the stored ones over the defaults.
engine::InputBindings& LoadControlBindings(engine::World& world);
// Keeps the action's binding on that device as it is now.
void SaveBinding(engine::World& world, engine::Action action, engine::Device device);
// Back to the game's layout, kept in one go.
void ResetBindings(engine::World& world);

}  // namespace game
