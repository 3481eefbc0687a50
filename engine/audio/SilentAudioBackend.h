#pragma once
// The back end for tests and headless runs: it never opens a device. It moves the mixer on in
// step with the frames' real time (so clips end and isPlaying() turns false as they would on a
// device) and records the requests, which is what tests read. Nobody hears it, so it makes no
// samples unless a test asks to measure the output, and it keeps only the latest requests (with
// exact counts of all of them), so a long headless run stays flat in memory.

#include "engine/audio/AudioBackend.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(int outputRate = 44100) : AudioBackend(outputRate) {}

    std::string_view name() const override { return "silent"; }

    static constexpr std::size_t kKeptEvents = 1024;

    // The latest requests, oldest first (at most kKeptEvents).
    const std::deque<AudioEvent>& events() const { return events_; }
    void clearEvents();
    // Counts over every request since the last clearEvents(), however many were kept.
    int count(AudioEvent::Kind kind) const;
    int countClip(std::string_view clip) const;  // plays and one-shots of that clip
    const AudioEvent* last(AudioEvent::Kind kind) const;

    // What a source (by its object's name) sounds like at this moment: its looping or playing
    // clip, and the volume and pitch its channel stands at now, which a source may change every
    // frame without a request. Empty when that source never asked for anything.
    struct Sounding {
        std::string clip;  // the main clip while it plays; empty when it is silent
        float volume = 0.0f;
        float pitch = 1.0f;
        bool playing = false;  // the main clip or a one-shot is sounding
    };
    std::optional<Sounding> sounding(std::string_view source) const;

    // Moves this many seconds on at once (the frame hook does it with each frame's real time).
    void advance(double seconds);
    // With measuring on, advance() really mixes and keeps the loudest output sample since the
    // last reset: tells a silent frame from a sounding one.
    void measureOutput(bool on) { measuring_ = on; }
    float peakSinceReset() const { return peak_; }
    void resetPeak() { peak_ = 0.0f; }

    void late(World& world) override;

protected:
    void record(const AudioEvent& event) override;

private:
    std::deque<AudioEvent> events_;
    std::array<int, 5> kindCounts_{};
    std::map<std::string, int, std::less<>> clipCounts_;
    std::map<std::string, AudioMixer::Channel, std::less<>> channels_;  // by source name
    bool measuring_ = false;
    std::vector<float> buffer_;
    double pendingFrames_ = 0.0;
    float peak_ = 0.0f;
};

}  // namespace engine
