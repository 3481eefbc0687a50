/*
 * Drives the mixer from frame time until a device runs, and from SDL's audio callback afterwards;
 * running_ tells which of the two is in charge. open() starts the subsystem, opens the device,
 * stores its real rate and channel count, and only then lets the callback run. close() first waits
 * for a background open, then takes the device and the subsystem down in that order.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() { close(); }

void SdlAudioBackend::openInBackground(std::function<void(bool)> then, std::function<bool()> openDevice) {
    // A repeated call returns at once and its `then` is not run.
    if (openStarted_ || device_) return;
    openStarted_ = true;
    opener_ = std::thread([this, then = std::move(then), openDevice = std::move(openDevice)] {
        const bool opened = openDevice ? openDevice() : open();
        // open() sets this flag itself; this line covers a failing `openDevice`.
        if (!opened) failed_ = true;
        if (then) then(opened);
        // SDL keeps per-thread state (its error text) for any thread that calls it, and frees it
        // by itself only for threads it made.
        SDL_TLSCleanup();
    });
}

void SdlAudioBackend::waitForOpen() {
    // A thread cannot join itself, so a call from `then` on the worker returns without waiting.
    if (opener_.joinable() && opener_.get_id() != std::this_thread::get_id()) opener_.join();
}

void SdlAudioBackend::late(World& world) {
    // The device's callback moves the mixer on once it runs; until then the frames do.
    if (running_.load()) return;
    const double seconds = world.time().unscaledDeltaTime;
    if (seconds <= 0.0) return;
    pendingFrames_ += seconds * mixer().outputRate();
    const auto frames = static_cast<long>(pendingFrames_);
    // The fraction is kept for the next frame: 0.0167 s at 44100 Hz is 736.47 frames, so 736 are
    // skipped and 0.47 carries over.
    pendingFrames_ -= static_cast<double>(frames);
    // Smaller blocks keep each hold of the mixer's lock short: 10000 frames go as 4096, 4096 and
    // 1808.
    for (long left = frames; left > 0; left -= 4096) mixer().skip(static_cast<int>(std::min(left, 4096L)));
}

bool SdlAudioBackend::open(int wantedRate) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("Audio", std::string("cannot start SDL audio: ") + SDL_GetError());
        failed_ = true;
        return false;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only rate and channel count may differ from the request, so the samples stay floats as
    // callback() expects. The device starts paused, which leaves time to store both values.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        log::warn("Audio", std::string("cannot open an audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        failed_ = true;
        return false;
    }
    channels_ = have.channels;
    mixer().setOutputRate(have.freq);
    // Set before the device is unpaused, so that late() stops moving the mixer by the time the
    // callback starts to.
    running_ = true;
    SDL_PauseAudioDevice(device_, 0);
    log::info("Audio", "device open: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) +
                           " channels, driver " + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return true;
}

void SdlAudioBackend::close() {
    waitForOpen();
    running_ = false;
    if (device_) {
        // Closing waits for a running callback, so the mixer is not touched after this.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudioBackend::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int channels = backend->channels_ > 0 ? backend->channels_ : 1;
    // The size arrives in bytes for all channels together: 8192 bytes in stereo are 2048 floats,
    // or 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
    backend->mixer().mix(reinterpret_cast<float*>(stream), frames, channels);
}

std::shared_ptr<AudioBackend> createAudioBackend(bool device) {
    if (device) {
        auto sdl = std::make_shared<SdlAudioBackend>();
        if (sdl->open()) return sdl;
        log::warn("Audio", "playing without sound");
    }
    return std::make_shared<SilentAudioBackend>();
}

}  // namespace engine
