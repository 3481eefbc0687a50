#pragma once
// Where haptic patterns go. The application installs one as a world service: the gamepad back end
// on the desktop, the headless recorder in tests and headless runs. Both take part in the frame,
// as a pattern of several pulses plays out over real time.

#include "engine/core/World.h"
#include "engine/haptics/HapticPattern.h"

#include <memory>
#include <string_view>

namespace engine {

class HapticsBackend : public System {
public:
    virtual std::string_view name() const = 0;
    virtual void play(HapticPattern pattern) = 0;
};

// The world's back end; a world without one gets the headless recorder (logged once).
HapticsBackend& hapticsBackend(World& world);

// Installs the back end as the world's service and lets it take part in the frame. Meant for
// start-up.
void installHaptics(World& world, std::shared_ptr<HapticsBackend> backend);

}  // namespace engine
