#pragma once
// The device back end: opens the default output through SDL2 and mixes in SDL's audio callback.
// Construction opens nothing; open() or openInBackground() does, so only the desktop application
// ever touches a device. The callback and the game share the mixer under its lock.
//
// Finding the device is slow (the sound server, then the plain device layer, are tried in turn),
// so the game opens it once its first frame is on screen. Until the device runs, the back end
// moves the mixer on with each frame's real time, as the silent one does: a sound asked for
// before then is passed over as if heard, and the music comes in where it stands by then.

#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view name() const override { return "sdl"; }

    // Opens and starts the device; false (logged, and playsSound() false from then on) when
    // there is none.
    bool open(int wantedRate = 44100);
    // Opens the device on a worker and returns at once; `then` runs on that worker once the
    // attempt is over, with its outcome. `openDevice` stands in for open() (tests). Only the
    // first call counts. Nothing else may start or stop an SDL part meanwhile: two threads
    // doing so at once race on SDL's bookkeeping, which is why the game itself opens the device
    // with open(), between frames.
    void openInBackground(std::function<void(bool opened)> then = {}, std::function<bool()> openDevice = {});
    // Waits for a background open to end.
    void waitForOpen();
    void close();
    bool isOpen() const { return running_.load(); }
    // False once the device could not be opened: nothing will ever be heard.
    bool playsSound() const override { return !failed_.load(); }
    int outputChannels() const { return channels_; }

    void late(World& world) override;

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    int channels_ = 0;
    bool subsystemStarted_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    double pendingFrames_ = 0.0;
    bool openStarted_ = false;
    std::thread opener_;
};

// The back end that fits the run: the device when `device` is set and one opens, otherwise the
// silent one (a failed device is logged and the game plays on without sound). Opens at once; the
// game itself installs an unopened SdlAudioBackend and calls open() once its first frame is shown.
std::shared_ptr<AudioBackend> createAudioBackend(bool device);

}  // namespace engine
