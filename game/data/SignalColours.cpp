#include "game/data/SignalColours.h"

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

bool ColourBlind(engine::World& world) { return Prefs(world).getInt(kColourBlindKey, 0) != 0; }

void SetColourBlind(engine::World& world, bool on) { Prefs(world).setInt(kColourBlindKey, on ? 1 : 0); }

const SignalColours& Signals(engine::World& world) {
    return ColourBlind(world) ? kColourBlindSignals : kStandardSignals;
}

}  // namespace game
