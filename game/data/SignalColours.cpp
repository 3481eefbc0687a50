#include "game/data/SignalColours.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

bool ColourBlind(engine::World& world) { return Prefs(world).getInt(kColourBlindKey, 0) != 0; }

void SetColourBlind(engine::World& world, bool on) {
    const SignalColours& was = Signals(world);
    Prefs(world).setInt(kColourBlindKey, on ? 1 : 0);
    const SignalColours& now = Signals(world);
    if (&was == &now) return;
    // A level on the way takes the new set at once: its pads, beacons, gates and chevrons wear
    // the old set's colours exactly, and nothing else in a level does.
    for (engine::MeshRenderer* r : world.findComponents<engine::MeshRenderer>(true)) {
        for (std::size_t i = 0; i < was.pads.size(); ++i)
            if (r->color == was.pads[i]) {
                r->color = now.pads[i];
                break;
            }
        if (r->color == was.arrow) r->color = now.arrow;
    }
}

const SignalColours& Signals(engine::World& world) {
    return ColourBlind(world) ? kColourBlindSignals : kStandardSignals;
}

}  // namespace game
