/*
 * Builds shared clips, taking over the name and samples without copying when they are moved in,
 * and measures their length and loudness.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

ClipPtr makeClip(std::string name, int sampleRate, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

ClipStats measure(const AudioClip& clip) {
    ClipStats s;
    s.seconds = clip.seconds();
    double sum = 0.0;
    for (float v : clip.samples) {
        s.peak = std::max(s.peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    // An empty clip keeps rms at 0 instead of dividing by zero; samples 0.5 and -0.5 give 0.5.
    if (!clip.samples.empty()) s.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())));
    return s;
}

}  // namespace engine
