#pragma once
// The colours that tell the player something on the road: the marker pads and beacons of each
// kind of route point, the route's arrows and the map's dots. One table for everyone and one the
// player can choose instead ("COLOUR_BLIND", 1 on), whose colours stay apart for the common
// kinds of colour blindness (blue and orange rather than green beside red or yellow). Read by the
// level as it is built and by the HUD's map; the menus' palette (Palette.h) names them too.

#include <glm/vec4.hpp>

#include <array>

namespace engine {
class World;
}

namespace game {

struct SignalColours {
    // Pads, gates and beacons by route point action: loader, load, tank, finish.
    std::array<glm::vec4, 4> pads;
    glm::vec4 arrow;       // the route's chevrons on the road
    glm::vec4 nextPoint;   // the map's dot of the point being approached
    glm::vec4 laterPoint;  // the map's dots of the points after it
};

inline constexpr SignalColours kStandardSignals{
    {{{0.2f, 0.55f, 0.95f, 1}, {0.95f, 0.6f, 0.15f, 1}, {0.2f, 0.8f, 0.4f, 1}, {0.95f, 0.9f, 0.2f, 1}}},
    {1.0f, 0.85f, 0.1f, 1},
    {1.0f, 0.8f, 0.22f, 1.0f},
    {0.55f, 0.8f, 1.0f, 0.9f},
};

// Blue, orange, sky blue and reddish purple stay apart in hue and in lightness alike; the
// chevrons go white, brightest of all on the asphalt. Every colour differs from every other of
// both sets, so a level recoloured in play (SetColourBlind) knows each piece by its colour.
inline constexpr SignalColours kColourBlindSignals{
    {{{0.0f, 0.45f, 0.7f, 1}, {0.9f, 0.6f, 0.0f, 1}, {0.35f, 0.7f, 0.9f, 1}, {0.8f, 0.47f, 0.65f, 1}}},
    {0.97f, 0.97f, 0.97f, 1},
    {0.9f, 0.6f, 0.0f, 1.0f},
    {0.95f, 0.95f, 0.95f, 0.9f},
};

inline constexpr const char* kColourBlindKey = "COLOUR_BLIND";

bool ColourBlind(engine::World& world);
// Stores the choice, and recolours a level already built to the set chosen.
void SetColourBlind(engine::World& world, bool on);
// The table of the player's choice.
const SignalColours& Signals(engine::World& world);

}  // namespace game
