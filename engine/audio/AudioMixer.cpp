/*
 * Mixes each channel's main clip and one-shots into a single mono sum, then copies that sum to
 * every output channel. Calls that name a channel look it up by id under the lock, and do nothing
 * or return a neutral value when it is gone. mix() and skip() both run through advanceVoices() and
 * render(), so playback time passes the same way with or without an output buffer. The private
 * helpers do not lock: the mutex is not recursive and their callers already hold it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rate of at least 1 keeps render() from dividing by zero.
AudioMixer::AudioMixer(int outputRate) : outputRate_(std::max(1, outputRate)) {}

int AudioMixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return outputRate_;
}

void AudioMixer::setOutputRate(int rate) {
    std::lock_guard lock(mutex_);
    outputRate_ = std::max(1, rate);
}

AudioMixer::Channel AudioMixer::createChannel() {
    std::lock_guard lock(mutex_);
    ChannelState ch;
    ch.id = nextId_++;
    // When the 32-bit counter wraps to 0 it goes on at 1, because 0 stands for no channel.
    if (nextId_ == 0) nextId_ = 1;
    channels_.push_back(std::move(ch));
    return channels_.back().id;
}

void AudioMixer::destroyChannel(Channel channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(channels_, [channel](const ChannelState& c) { return c.id == channel; });
}

// The pointer leads into channels_, so it holds only under the lock and until a channel is added
// or removed.
AudioMixer::ChannelState* AudioMixer::find(Channel channel) {
    for (auto& c : channels_)
        if (c.id == channel) return &c;
    return nullptr;
}

const AudioMixer::ChannelState* AudioMixer::find(Channel channel) const {
    for (const auto& c : channels_)
        if (c.id == channel) return &c;
    return nullptr;
}

void AudioMixer::play(Channel channel, ClipPtr clip, bool loop) {
    std::lock_guard lock(mutex_);
    ChannelState* ch = find(channel);
    if (!ch) return;
    ch->loop = loop;
    // A null or empty clip ends the current main clip and starts nothing. hasMain therefore
    // promises render() a clip with at least one sample, and it is set before the next line moves
    // the clip away.
    ch->hasMain = clip && !clip->samples.empty();
    ch->main = Voice{ch->hasMain ? std::move(clip) : nullptr, 0.0, 1.0f, false};
}

void AudioMixer::playOneShot(Channel channel, ClipPtr clip, float volumeScale) {
    if (!clip || clip->samples.empty()) return;
    std::lock_guard lock(mutex_);
    ChannelState* ch = find(channel);
    if (!ch) return;
    // New voices go to the back, so the front one is the oldest.
    if (static_cast<int>(ch->oneShots.size()) >= kMaxOneShotsPerChannel) ch->oneShots.erase(ch->oneShots.begin());
    // There is no upper limit: a scale above 1 makes the one-shot louder, and mix() clamps the
    // sum.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    ch->oneShots.push_back(Voice{std::move(clip), 0.0, scale, false});
}

void AudioMixer::stop(Channel channel) {
    std::lock_guard lock(mutex_);
    ChannelState* ch = find(channel);
    if (!ch) return;
    ch->hasMain = false;
    ch->main = Voice{};
    ch->oneShots.clear();
}

void AudioMixer::setVolume(Channel channel, float volume) {
    std::lock_guard lock(mutex_);
    // Not-a-number would poison the whole output, so it counts as silence.
    if (ChannelState* ch = find(channel)) ch->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::setPitch(Channel channel, float pitch) {
    std::lock_guard lock(mutex_);
    if (ChannelState* ch = find(channel)) ch->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
}

void AudioMixer::setLoop(Channel channel, bool loop) {
    std::lock_guard lock(mutex_);
    if (ChannelState* ch = find(channel)) ch->loop = loop;
}

bool AudioMixer::isPlaying(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    return ch && (ch->hasMain || !ch->oneShots.empty());
}

bool AudioMixer::isPlayingMain(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    return ch && ch->hasMain;
}

float AudioMixer::volume(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    return ch ? ch->volume : 0.0f;
}

float AudioMixer::pitch(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    return ch ? ch->pitch : 1.0f;
}

ClipPtr AudioMixer::mainClip(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    return ch && ch->hasMain ? ch->main.clip : nullptr;
}

int AudioMixer::oneShotCount(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    return ch ? static_cast<int>(ch->oneShots.size()) : 0;
}

double AudioMixer::mainPosition(Channel channel) const {
    std::lock_guard lock(mutex_);
    const ChannelState* ch = find(channel);
    if (!ch || !ch->hasMain) return 0.0;
    // The position counts clip samples, so the clip's own rate turns it into seconds whatever the
    // pitch: 22050 samples into a 44100 Hz clip is 0.5.
    return ch->main.position / ch->main.clip->sampleRate;
}

int AudioMixer::channelCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(channels_.size());
}

void AudioMixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

bool AudioMixer::render(Voice& voice, const ChannelState& ch, bool loop, float* acc, int frames) const {
    const std::vector<float>& s = voice.clip->samples;
    const auto size = static_cast<double>(s.size());
    // With no samples this would wrap to a huge index, which is why empty clips are turned away
    // before they become voices.
    const std::size_t last = s.size() - 1;
    // Clips at another rate than the device are resampled by the step; pitch speeds it up.
    const double step = static_cast<double>(ch.pitch) * voice.clip->sampleRate / outputRate_;
    const float gain = ch.volume * voice.scale;
    double pos = voice.position;
    // Skipping takes all steps at once: a 22050 Hz clip at pitch 1 and 44100 Hz output has a step
    // of 0.5, so 512 frames move it on by 256 samples. The loop is then passed over and the end
    // check below decides.
    if (!acc) pos += step * frames;
    for (int i = 0; acc && i < frames; ++i) {
        // Tested before each read, so the index stays inside the clip.
        if (pos >= size) {
            if (!loop) {
                voice.position = pos;
                return false;
            }
            // The remainder also copes with a step longer than the clip: position 250.5 in 100
            // samples becomes 50.5.
            pos = std::fmod(pos, size);
        }
        const auto idx = static_cast<std::size_t>(pos);
        // The fraction blends two neighbours: position 2.25 gives three quarters of sample 2 and
        // one quarter of sample 3.
        const float frac = static_cast<float>(pos - static_cast<double>(idx));
        // Across the seam of a loop the next sample is the first one, so a loop stays smooth.
        const float next = idx < last ? s[idx + 1] : (loop ? s[0] : s[idx]);
        acc[i] += (s[idx] + (next - s[idx]) * frac) * gain;
        pos += step;
    }
    // Catches a voice that reaches its end on the block's last step, so it is finished now and not
    // one block later.
    if (pos >= size) {
        if (!loop) {
            voice.position = pos;
            return false;
        }
        pos = std::fmod(pos, size);
    }
    voice.position = pos;
    return true;
}

void AudioMixer::mix(float* out, int frames, int outChannels) {
    if (frames <= 0 || outChannels <= 0) return;
    std::lock_guard lock(mutex_);
    const auto total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(outChannels);
    if (paused_) {
        // The buffer still has to be filled while paused, or the caller would play whatever it
        // held.
        std::fill(out, out + total, 0.0f);
        return;
    }
    // The scratch buffer only grows, so blocks of a size already seen allocate nothing.
    if (scratch_.size() < static_cast<std::size_t>(frames)) scratch_.resize(static_cast<std::size_t>(frames));
    float* acc = scratch_.data();
    std::fill(acc, acc + frames, 0.0f);
    advanceVoices(acc, frames);
    for (int i = 0; i < frames; ++i) {
        // Clamping comes after the sum, so voices of 0.8 and -0.5 give 0.3, while two of 0.8 give
        // 1.0.
        const float v = std::clamp(acc[i], -1.0f, 1.0f);
        for (int c = 0; c < outChannels; ++c) out[static_cast<std::size_t>(i) * outChannels + c] = v;
    }
}

void AudioMixer::skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (!paused_) advanceVoices(nullptr, frames);
}

void AudioMixer::advanceVoices(float* acc, int frames) {
    for (ChannelState& ch : channels_) {
        if (ch.hasMain && !render(ch.main, ch, ch.loop, acc, frames)) {
            ch.hasMain = false;
            ch.main = Voice{};
        }
        // Finished one-shots are only marked here and erased afterwards, so the list does not
        // change while it is walked. They never loop, whatever the channel's loop setting.
        for (Voice& v : ch.oneShots) v.done = !render(v, ch, false, acc, frames);
        std::erase_if(ch.oneShots, [](const Voice& v) { return v.done; });
    }
}

}  // namespace engine
