#pragma once
// A sound as the mixer plays it: mono float samples in -1..1 at the clip's own rate. Clips are
// immutable once made and shared, so a clip that is still sounding outlives whoever dropped it.

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

ClipPtr makeClip(std::string name, int sampleRate, std::vector<float> samples);

// Loudness figures of a clip, for checks and tools.
struct ClipStats {
    double seconds = 0.0;
    float peak = 0.0f;  // largest absolute sample
    float rms = 0.0f;
};

ClipStats measure(const AudioClip& clip);

}  // namespace engine
