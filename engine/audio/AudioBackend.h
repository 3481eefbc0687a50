#pragma once
// Where the world's sound goes. The application picks one back end and installs it as a world
// service before the first scene: the device back end (SdlAudioBackend) in a window, the silent
// one (SilentAudioBackend) for tests and headless runs. Both mix through the same AudioMixer, so
// a source's playing state behaves alike in both; they differ in where the mixed sound ends up.
//
// Audio sources talk to the back end, not to the mixer, so that a recording back end sees every
// request with the source's and clip's names.

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, Resume };
    Kind kind = Kind::Play;
    std::string source;   // the source's object name; empty for the global pause
    std::string clip;     // empty for Stop, Pause and Resume
    float volume = 0.0f;  // as heard: source volume, times the scale for a one-shot
    float scale = 1.0f;   // a one-shot's volume scale
    bool loop = false;
    float pitch = 1.0f;  // the source's pitch when it was asked
    AudioMixer::Channel channel = 0;
};

class AudioBackend : public System {
public:
    explicit AudioBackend(int outputRate = 44100) : mixer_(outputRate) {}

    virtual std::string_view name() const = 0;
    // Whether anyone may hear this back end: false for the silent one, so a run without a
    // device never spends time making sounds.
    virtual bool playsSound() const { return false; }
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // The requests of audio sources; each goes to the mixer and is shown to record().
    AudioMixer::Channel createChannel() { return mixer_.createChannel(); }
    void destroyChannel(AudioMixer::Channel ch) { mixer_.destroyChannel(ch); }
    void play(AudioMixer::Channel ch, std::string_view source, const ClipPtr& clip, bool loop, float volume);
    void playOneShot(AudioMixer::Channel ch, std::string_view source, const ClipPtr& clip, float volume, float scale);
    void stop(AudioMixer::Channel ch, std::string_view source);

    void setPaused(bool paused);
    bool paused() const { return mixer_.paused(); }

protected:
    virtual void record(const AudioEvent& /*event*/) {}

private:
    AudioMixer mixer_;
};

// The world's back end. A world without one gets a silent back end (logged once), so game code
// and tests never open a device by accident and never have to test for a missing back end.
AudioBackend& audioBackend(World& world);

// Installs the back end as the world's service and lets it take part in the frame. Meant for
// start-up: sources created before a replacement keep talking to the old one.
void installAudio(World& world, std::shared_ptr<AudioBackend> backend);

// The global audio pause: everything goes silent and resumes where it was.
void setAudioPaused(World& world, bool paused);
bool audioPaused(World& world);

}  // namespace engine
