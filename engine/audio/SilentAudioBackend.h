#pragma once
// The back end for tests and headless runs: it never opens a device. It mixes in step with the
// frames' real time (so clips end and isPlaying() turns false as they would on a device) and
// records every request, which is what tests read.

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(int outputRate = 44100) : AudioBackend(outputRate) {}

    std::string_view name() const override { return "silent"; }

    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    int count(AudioEvent::Kind kind) const;
    int countClip(std::string_view clip) const;  // plays and one-shots of that clip
    const AudioEvent* last(AudioEvent::Kind kind) const;

    // Mixes this many seconds at once (the frame hook does it with each frame's real time).
    void advance(double seconds);
    // Loudest output sample since the last reset: tells a silent frame from a sounding one.
    float peakSinceReset() const { return peak_; }
    void resetPeak() { peak_ = 0.0f; }

    void late(World& world) override;

protected:
    void record(const AudioEvent& event) override { events_.push_back(event); }

private:
    std::vector<AudioEvent> events_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0.0;
    float peak_ = 0.0f;
};

}  // namespace engine
