/*
 * Play, one-shot and stop requests go to the mixer first and then to record() as an AudioEvent,
 * which reads the channel's pitch from the mixer. The rest decides which back end a world uses:
 * audioBackend() finds it or installs a silent one, and installAudio() swaps it while keeping the
 * old one alive. Both pause functions go through audioBackend(), so even asking about the pause
 * can install one.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <vector>

namespace engine {

void AudioBackend::play(AudioMixer::Channel ch, std::string_view source, const ClipPtr& clip, bool loop, float volume) {
    mixer_.play(ch, clip, loop);
    // The volume goes only into the event, not to the mixer here; a null clip is recorded with an
    // empty name.
    record({AudioEvent::Kind::Play, std::string(source), clip ? clip->name : std::string(), volume, 1.0f, loop,
            mixer_.pitch(ch), ch});
}

void AudioBackend::playOneShot(AudioMixer::Channel ch, std::string_view source, const ClipPtr& clip, float volume,
                               float scale) {
    mixer_.playOneShot(ch, clip, scale);
    // With volume 0.5 and scale 0.4 the event holds 0.2, while the mixer was given only the 0.4.
    record({AudioEvent::Kind::OneShot, std::string(source), clip ? clip->name : std::string(), volume * scale, scale,
            false, mixer_.pitch(ch), ch});
}

void AudioBackend::stop(AudioMixer::Channel ch, std::string_view source) {
    mixer_.stop(ch);
    record({AudioEvent::Kind::Stop, std::string(source), {}, 0.0f, 1.0f, false, mixer_.pitch(ch), ch});
}

void AudioBackend::setPaused(bool paused) {
    // Repeating the current state records no second Pause or Resume.
    if (paused == mixer_.paused()) return;
    mixer_.setPaused(paused);
    record({paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, {}, {}, 0.0f, 1.0f, false});
}

AudioBackend& audioBackend(World& world) {
    if (AudioBackend* b = world.service<AudioBackend>()) return *b;
    log::info("Audio", "no audio back end installed; playing silently");
    installAudio(world, std::make_shared<SilentAudioBackend>());
    return *world.service<AudioBackend>();
}

namespace {

// Back ends that were replaced stay alive with the world: sources made before the replacement
// still hold channels on them.
struct RetiredAudioBackends {
    std::vector<std::shared_ptr<AudioBackend>> list;
    std::shared_ptr<AudioBackend> current;
};

}  // namespace

void installAudio(World& world, std::shared_ptr<AudioBackend> backend) {
    auto* retired = world.service<RetiredAudioBackends>();
    if (!retired) {
        world.setService<RetiredAudioBackends>(std::make_shared<RetiredAudioBackends>());
        retired = world.service<RetiredAudioBackends>();
    }
    if (AudioBackend* old = world.service<AudioBackend>()) {
        log::warn("Audio", "replacing the audio back end '" + std::string(old->name()) + "'");
        world.removeSystem(*old);
        // Must come before `current` is overwritten, which would drop this reference to the old
        // back end.
        if (retired->current.get() == old) retired->list.push_back(retired->current);
    }
    retired->current = backend;
    // Taken before the move below empties `backend`; a null one is not added as a system.
    AudioBackend* raw = backend.get();
    world.setService<AudioBackend>(std::move(backend));
    if (raw) world.addSystem(*raw);
}

void setAudioPaused(World& world, bool paused) { audioBackend(world).setPaused(paused); }

bool audioPaused(World& world) { return audioBackend(world).paused(); }

}  // namespace engine
