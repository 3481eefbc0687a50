#pragma once
// The two ads demo scenes: "Demo_Main" (the demo main screen, the ads test screen and the
// rectangle test screen) and "Demo_Temp" (one screen whose back button loads "Demo_Main" again).
// No game screen leads here; start the game in them to try the advert operations by hand.

namespace engine {
class World;
}

namespace game {

void BuildDemoMain(engine::World& world);
void BuildDemoTemp(engine::World& world);
// Registers both.
void RegisterAdsDemoScenes(engine::World& world);

}  // namespace game
