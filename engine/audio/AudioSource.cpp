/*
 * Keeps a source's settings and mirrors them onto a mixer channel that is made the first time
 * something is to be played. The setters store the cleaned value and pass it on only when a
 * channel exists; ensureChannel() hands over the stored values when it makes one. Play requests go
 * through canPlay() and ensureChannel() before they reach the back end.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A non-zero channel_ means backend_ is set, which the other methods rely on. A destroyed object
// gets no new channel.
bool AudioSource::ensureChannel() {
    if (channel_ != 0) return true;
    if (object().destroyed()) return false;
    backend_ = &audioBackend(world());
    channel_ = backend_->createChannel();
    backend_->mixer().setVolume(channel_, volume_);
    backend_->mixer().setPitch(channel_, pitch_);
    backend_->mixer().setLoop(channel_, loop_);
    return true;
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    log::debug("Audio", std::string(what) + " on the switched-off source '" + object().name() + "' is ignored");
    return false;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (channel_) backend_->mixer().setVolume(channel_, volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
    if (channel_) backend_->mixer().setPitch(channel_, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (channel_) backend_->mixer().setLoop(channel_, loop_);
}

void AudioSource::play() {
    if (!canPlay("play") || !ensureChannel()) return;
    if (!clip_) {
        log::debug("Audio", "the source '" + object().name() + "' has no clip to play");
        return;
    }
    backend_->play(channel_, object().name(), clip_, loop_, volume_);
}

void AudioSource::playOneShot(ClipPtr clip, float volumeScale) {
    // The clip is tested first, so a null one neither logs a line nor makes a channel.
    if (!clip || !canPlay("a one-shot") || !ensureChannel()) return;
    backend_->playOneShot(channel_, object().name(), clip, volume_,
                          std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale));
}

void AudioSource::stop() {
    if (!channel_) return;
    backend_->stop(channel_, object().name());
}

bool AudioSource::isPlaying() const { return channel_ != 0 && backend_->mixer().isPlaying(channel_); }

void AudioSource::onEnable() {
    if (playOnEnable_) play();
}

void AudioSource::onDisable() {
    // A source with nothing sounding sends no stop to the back end.
    if (channel_ && backend_->mixer().isPlaying(channel_)) stop();
}

void AudioSource::onDestroy() {
    if (!channel_) return;
    backend_->destroyChannel(channel_);
    // Back at 0, later setter calls only store their values.
    channel_ = 0;
}

}  // namespace engine
