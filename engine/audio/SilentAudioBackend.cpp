/*
 * Moves the mixer on by frame time without a device and keeps a record of audio events. Running
 * counts are held apart from the bounded event list, so they still include events that have
 * dropped off it. sounding() joins the channel last recorded for a source name with what the mixer
 * says about it now.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SilentAudioBackend::record(const AudioEvent& event) {
    events_.push_back(event);
    if (events_.size() > kKeptEvents) events_.pop_front();
    ++kindCounts_[static_cast<std::size_t>(event.kind)];
    if (!event.source.empty() && event.channel != 0) channels_.insert_or_assign(event.source, event.channel);
    if (event.kind == AudioEvent::Kind::Play || event.kind == AudioEvent::Kind::OneShot) {
        auto it = clipCounts_.find(event.clip);
        if (it == clipCounts_.end()) it = clipCounts_.emplace(event.clip, 0).first;
        ++it->second;
    }
}

// The source-to-channel table stays, so sounding() still finds sources recorded before the
// clearing.
void SilentAudioBackend::clearEvents() {
    events_.clear();
    kindCounts_.fill(0);
    clipCounts_.clear();
}

int SilentAudioBackend::count(AudioEvent::Kind kind) const { return kindCounts_[static_cast<std::size_t>(kind)]; }

int SilentAudioBackend::countClip(std::string_view clip) const {
    auto it = clipCounts_.find(clip);
    return it == clipCounts_.end() ? 0 : it->second;
}

// Searches the kept events from newest to oldest. The pointer leads into events_, so use it before
// the next record() or clearEvents().
const AudioEvent* SilentAudioBackend::last(AudioEvent::Kind kind) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

std::optional<SilentAudioBackend::Sounding> SilentAudioBackend::sounding(std::string_view source) const {
    auto it = channels_.find(source);
    if (it == channels_.end()) return std::nullopt;
    const AudioMixer& m = mixer();
    Sounding s;
    if (ClipPtr clip = m.mainClip(it->second)) s.clip = clip->name;
    // For a channel that has since been destroyed the mixer answers volume 0, pitch 1 and not
    // playing.
    s.volume = m.volume(it->second);
    s.pitch = m.pitch(it->second);
    s.playing = m.isPlaying(it->second);
    return s;
}

void SilentAudioBackend::advance(double seconds) {
    if (seconds <= 0.0) return;
    pendingFrames_ += seconds * mixer().outputRate();
    // Whole frames only; the remainder carries over so long runs keep exact time (the small
    // allowance keeps float frame times such as 0.02 s from losing a frame to rounding).
    auto frames = static_cast<long>(std::floor(pendingFrames_ + 1e-6));
    // The allowance can round up to a frame not quite reached: 881.9999999 counts as 882, and the
    // tiny negative remainder becomes 0.
    pendingFrames_ = std::max(0.0, pendingFrames_ - static_cast<double>(frames));
    constexpr long kBlock = 4096;
    if (!measuring_) {
        while (frames > 0) {
            const int n = static_cast<int>(std::min(frames, kBlock));
            mixer().skip(n);
            frames -= n;
        }
        return;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min(frames, kBlock));
        // Sized to exactly this block, so the peak search sees no samples left from a longer one.
        buffer_.resize(static_cast<std::size_t>(n));
        // One output channel is enough, since mix() gives them all the same value.
        mixer().mix(buffer_.data(), n, 1);
        for (float v : buffer_) peak_ = std::max(peak_, std::fabs(v));
        frames -= n;
    }
}

void SilentAudioBackend::late(World& world) { advance(world.time().unscaledDeltaTime); }

}  // namespace engine
