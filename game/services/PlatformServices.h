#pragma once
// The outside-world services that the game's screens and managers reach through the world: the
// native message box and the address opener. A window run gets the real ones; a headless run
// gets ones that record what was asked (and a message box that a test or the autopilot answers).

namespace engine {
class World;
}

namespace game {

void InstallPlatformServices(engine::World& world, bool headless);

}  // namespace game
