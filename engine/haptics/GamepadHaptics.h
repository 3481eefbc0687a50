#pragma once
// Desktop haptics: a connected gamepad rumbles each pattern's pulses through SDL; with no gamepad
// (or one that cannot rumble) the pattern is written to the log instead. Construction touches no
// device; open() starts SDL's game-controller support. A new pattern replaces the pulses still
// due from the last one, as a phone's haptics would.

#include "engine/haptics/HapticsBackend.h"

#include <memory>
#include <vector>

namespace engine {

class GamepadHaptics : public HapticsBackend {
public:
    GamepadHaptics() = default;
    ~GamepadHaptics() override;
    GamepadHaptics(const GamepadHaptics&) = delete;
    GamepadHaptics& operator=(const GamepadHaptics&) = delete;

    std::string_view name() const override { return "gamepad"; }

    bool open();  // false (logged) when SDL's controller support cannot start
    void close();

    void play(HapticPattern pattern) override;
    void late(World& world) override;

private:
    struct Due {
        double at;
        HapticPulse pulse;
    };
    bool ensureController();
    void rumble(const HapticPulse& pulse);

    void* controller_ = nullptr;  // SDL_GameController
    bool started_ = false;
    bool saidCannotRumble_ = false;
    double clock_ = 0.0;  // real seconds, advanced by the frames
    std::vector<Due> due_;
};

// The back end that fits the run: the gamepad one when `device` is set and SDL's controller
// support starts, otherwise the headless recorder.
std::shared_ptr<HapticsBackend> createHapticsBackend(bool device);

}  // namespace engine
