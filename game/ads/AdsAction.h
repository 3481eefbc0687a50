#pragma once
// The reward callback a screen passes to the ads manager, and a way to build one that does
// nothing once the screen that asked is gone (a scene load may destroy it while the video runs).

#include <functional>

namespace engine {
class Component;
}

namespace game {

using AdsAction = std::function<void()>;

// Runs `action` only while `owner` is alive and its object not destroyed.
AdsAction AdsActionFor(engine::Component& owner, std::function<void()> action);

}  // namespace game
