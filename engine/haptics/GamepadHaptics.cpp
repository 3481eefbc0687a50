/*
 * Turns haptic patterns into timed rumble calls on one gamepad. play() sends pulses that start at
 * 0 ms at once and queues the rest in due_, stamped against clock_; late() advances that clock
 * each frame and sends what has come due. Both go through ensureController(), which finds a pad on
 * demand, so nothing rumbles until open() has succeeded.
 */
#include "engine/haptics/GamepadHaptics.h"

#include "engine/core/Log.h"
#include "engine/haptics/HeadlessHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_GameController* asController(void* p) { return static_cast<SDL_GameController*>(p); }

// Clamps before scaling so that an out-of-range level cannot wrap in the 16-bit cast; 0.35 becomes
// 22937.
Uint16 motor(float level) { return static_cast<Uint16>(std::lround(std::clamp(level, 0.0f, 1.0f) * 65535.0f)); }

}  // namespace

GamepadHaptics::~GamepadHaptics() { close(); }

bool GamepadHaptics::open() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::warn("Haptics", std::string("cannot start gamepad support: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void GamepadHaptics::close() {
    // The pad is closed while its subsystem still runs. started_ pairs the quit with a successful
    // init, so the destructor may follow an explicit close().
    if (controller_) SDL_GameControllerClose(asController(controller_));
    controller_ = nullptr;
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
    due_.clear();
}

bool GamepadHaptics::ensureController() {
    if (!started_) return false;
    if (controller_ && SDL_GameControllerGetAttached(asController(controller_))) return true;
    if (controller_) {
        SDL_GameControllerClose(asController(controller_));
        controller_ = nullptr;
        log::info("Haptics", "gamepad disconnected");
    }
    // Looks for pads plugged in since the last look, even when no window pumps events.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            controller_ = pad;
            // A newly opened pad gets a fresh chance, whatever the last one could do.
            saidCannotRumble_ = false;
            const char* padName = SDL_GameControllerName(pad);
            log::info("Haptics", std::string("rumbling the gamepad '") + (padName ? padName : "?") + "'");
            return true;
        }
    }
    return false;
}

void GamepadHaptics::rumble(const HapticPulse& pulse) {
    if (!ensureController()) return;
    if (SDL_GameControllerRumble(asController(controller_), motor(pulse.low), motor(pulse.high),
                                 static_cast<Uint32>(pulse.durationMs)) != 0 &&
        !saidCannotRumble_) {
        // Set on the first failure, this makes later play() calls log the pattern's name instead
        // of queueing pulses.
        saidCannotRumble_ = true;
        log::info("Haptics", "the gamepad cannot rumble; haptic patterns go to the log");
    }
}

void GamepadHaptics::play(HapticPattern pattern) {
    due_.clear();
    if (!ensureController() || saidCannotRumble_) {
        log::info("Haptics", std::string(hapticName(pattern)));
        return;
    }
    for (const HapticPulse& p : hapticPulses(pattern)) {
        // With clock_ at 10.0, the success pattern rumbles its first pulse now and queues the
        // second, 120 ms in, for 10.12.
        if (p.startMs == 0)
            rumble(p);
        else
            due_.push_back({clock_ + p.startMs / 1000.0, p});
    }
}

void GamepadHaptics::late(World& world) {
    clock_ += world.time().unscaledDeltaTime;
    if (due_.empty()) return;
    std::vector<Due> now;
    // Due pulses leave the queue before they are sent; the 1e-9 allowance keeps rounding in the
    // summed frame times from delaying one by a frame.
    std::erase_if(due_, [&](const Due& d) {
        if (d.at > clock_ + 1e-9) return false;
        now.push_back(d);
        return true;
    });
    for (const Due& d : now) rumble(d.pulse);
}

std::shared_ptr<HapticsBackend> createHapticsBackend(bool device) {
    if (device) {
        auto pad = std::make_shared<GamepadHaptics>();
        if (pad->open()) return pad;
    }
    return std::make_shared<HeadlessHaptics>();
}

}  // namespace engine
