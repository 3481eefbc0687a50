#pragma once
// A sound emitter on a scene object: one clip that plays (optionally looping), one-shots laid
// over it, a volume and a pitch that apply to both. It plays through the world's audio back end
// (audioBackend(world)).
//
// A switched-off source is silent: switching its object off stops it, and play requests while it
// is off are ignored (with a debug line). With playOnEnable set the clip starts whenever the
// source becomes enabled, which is how a scene starts its music.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioBackend;

class AudioSource : public Component {
public:
    void setClip(ClipPtr clip) { clip_ = std::move(clip); }
    const ClipPtr& clip() const { return clip_; }

    void setVolume(float volume);  // clamped to 0..1; heard at once, one-shots included
    float volume() const { return volume_; }
    void setPitch(float pitch);  // clamped to 0..3
    float pitch() const { return pitch_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }
    bool playOnEnable() const { return playOnEnable_; }

    // Starts the clip from its beginning; one-shots still sounding go on.
    void play();
    // Lays a clip over what plays, at volume() × volumeScale; it does not stop the current clip.
    void playOneShot(ClipPtr clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    // The clip or any one-shot is sounding (also while the global pause holds them).
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool ensureChannel();
    bool canPlay(const char* what) const;

    ClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnEnable_ = false;
    AudioBackend* backend_ = nullptr;
    AudioMixer::Channel channel_ = 0;
};

}  // namespace engine
