#pragma once
// Software mixer: every audio source owns one channel, which plays one main clip (optionally
// looping) and any number of one-shots laid over it. mix() sums all of them into the output,
// clamped to -1..1. The device's audio thread calls mix() while the game changes channels on the
// main thread, so every call takes the mixer's lock; each call is short.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioMixer {
public:
    using Channel = std::uint32_t;  // 0 is never a channel
    static constexpr int kMaxOneShotsPerChannel = 32;

    explicit AudioMixer(int outputRate = 44100);

    int outputRate() const;
    void setOutputRate(int rate);

    Channel createChannel();
    void destroyChannel(Channel channel);

    // Starts the main clip from its beginning (replacing the current one); one-shots go on.
    void play(Channel channel, ClipPtr clip, bool loop);
    // Lays the clip over whatever the channel plays, heard at the channel volume × volumeScale.
    // Past kMaxOneShotsPerChannel the oldest one-shot makes room.
    void playOneShot(Channel channel, ClipPtr clip, float volumeScale);
    // Silences the channel: the main clip and every one-shot.
    void stop(Channel channel);

    // Applied at once to what is sounding, one-shots included.
    void setVolume(Channel channel, float volume);  // clamped to 0..1
    void setPitch(Channel channel, float pitch);    // playback speed, clamped to 0..3
    void setLoop(Channel channel, bool loop);

    bool isPlaying(Channel channel) const;  // main clip or any one-shot
    bool isPlayingMain(Channel channel) const;
    // What the channel is set to now (0 and 1 for a channel that does not exist), and its main
    // clip while one plays.
    float volume(Channel channel) const;
    float pitch(Channel channel) const;
    ClipPtr mainClip(Channel channel) const;
    int oneShotCount(Channel channel) const;
    double mainPosition(Channel channel) const;  // seconds into the main clip
    int channelCount() const;

    // The global pause: output is silent and nothing moves on until it is lifted, so everything
    // resumes where it stood.
    void setPaused(bool paused);
    bool paused() const;

    // Writes frames × outChannels interleaved samples; mono sources go to every output channel.
    void mix(float* out, int frames, int outChannels);
    // Moves everything on by this many output frames exactly as mix() would, without making a
    // sample: for back ends that nobody listens to.
    void skip(int frames);

private:
    struct Voice {
        ClipPtr clip;
        double position = 0.0;  // in clip samples
        float scale = 1.0f;
        bool done = false;
    };
    struct ChannelState {
        Channel id = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool hasMain = false;
        Voice main;
        std::vector<Voice> oneShots;
    };

    ChannelState* find(Channel channel);
    const ChannelState* find(Channel channel) const;
    // Adds one voice into acc (or only moves it on when acc is null); returns false once a
    // non-looping voice has run out.
    bool render(Voice& voice, const ChannelState& ch, bool loop, float* acc, int frames) const;

    mutable std::mutex mutex_;
    int outputRate_;
    bool paused_ = false;
    Channel nextId_ = 1;
    std::vector<ChannelState> channels_;
    std::vector<float> scratch_;

    void advanceVoices(float* acc, int frames);
};

}  // namespace engine
