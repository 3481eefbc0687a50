#pragma once
// The menu scene "MainMenu": main menu, loader, garage with its showcase, mode and level select,
// avatars and settings, over a small yard with the trucks on display.

namespace engine {
class World;
}

namespace game {

void BuildMainMenu(engine::World& world);
// Registers "MainMenu".
void RegisterMainMenuScene(engine::World& world);

}  // namespace game
