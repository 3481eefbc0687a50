#pragma once
// Hashes of where a world's objects stand, to the exact bit: the same drive from the same start
// gives the same value, so a replay, or a change to how things move, shows up in one number.

#include <cstdint>

namespace engine {

class World;

// Every object's world position and rotation.
std::uint64_t stateHash(const World& world);
// The same over what the physics decides alone: bodies, colliders and the wheels it places (the
// children of an object named "Wheels"). What is drawn only (a model's parts, a ghost) counts not.
std::uint64_t physicsHash(const World& world);

}  // namespace engine
