#pragma once
// The device back end: opens the default output through SDL2 and mixes in SDL's audio callback.
// Construction opens nothing; open() does, so only the desktop application ever touches a
// device. The callback and the game share the mixer under its lock.

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view name() const override { return "sdl"; }

    // Opens and starts the device; false (logged) when there is none.
    bool open(int wantedRate = 44100);
    void close();
    bool isOpen() const { return device_ != 0; }
    int outputChannels() const { return channels_; }

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    int channels_ = 0;
    bool subsystemStarted_ = false;
};

// The back end that fits the run: the device when `device` is set and one opens, otherwise the
// silent one (a failed device is logged and the game plays on without sound).
std::shared_ptr<AudioBackend> createAudioBackend(bool device);

}  // namespace engine
