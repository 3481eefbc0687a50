#pragma once
// Building blocks for sounds made in code: oscillators (band-limited saw and square, so high notes
// do not buzz with aliasing), envelopes, noise, filters, and a Track to lay notes on. A Track laid
// with wrap set continues a note that runs past the end from the start, which is what makes a
// loop seamless.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Frequency of a MIDI note number (69 is A4 at 440 Hz).
float midiHz(float note);

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.05f;    // seconds from full level to the sustain level
    float sustain = 0.8f;   // level while the note is held
    float release = 0.05f;  // seconds to silence once the note is let go
    float curve = 1.0f;     // 1 is a straight fall in decay and release; larger falls faster first

    // Level at t seconds after the start of a note held for `held` seconds.
    float at(float t, float held) const;
};

struct Filter {
    enum class Kind { None, LowPass, HighPass, BandPass };
    Kind kind = Kind::None;
    float hz = 1000.0f;
    float q = 0.7071f;
};

// A two-pole filter (the usual audio biquad).
class Biquad {
public:
    Biquad(const Filter& filter, int sampleRate);
    float process(float x);
    void apply(std::vector<float>& samples);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Note {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // glides there over the held length; 0: no glide
    float seconds = 0.2f;       // held length; the release comes after it
    float amplitude = 0.5f;
    Envelope envelope;
    float pulseWidth = 0.5f;  // for Square
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float tremoloHz = 0.0f;     // loudness wobble
    float tremoloDepth = 0.0f;  // 0..1
    Filter filter;
    std::uint32_t seed = 1;  // for Noise: the same seed gives the same noise

    float length() const { return seconds + envelope.release; }
};

// A note of the common shape: wave, pitch, held length, loudness and envelope; the other fields
// keep their defaults and can be set on the result.
inline Note makeNote(Wave wave, float hz, float seconds, float amplitude, Envelope envelope) {
    Note n;
    n.wave = wave;
    n.frequency = hz;
    n.seconds = seconds;
    n.amplitude = amplitude;
    n.envelope = envelope;
    return n;
}

// The note on its own, from its start to the end of its release.
std::vector<float> render(const Note& note, int sampleRate);

class Track {
public:
    Track(int sampleRate, float seconds);

    int sampleRate() const { return rate_; }
    std::size_t size() const { return samples_.size(); }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds the note at `at` seconds; what runs past the end is cut, or with wrap continues from
    // the start.
    void add(const Note& note, float at, bool wrap = false);
    void add(const std::vector<float>& sound, float at, float gain = 1.0f, bool wrap = false);

    void apply(const Filter& filter);
    void normalize(float peak);   // scales so the loudest sample is `peak` (silence stays)
    void fadeOut(float seconds);  // a short fade at the end so a cut never clicks

    ClipPtr toClip(std::string name) const;

private:
    int rate_;
    std::vector<float> samples_;
};

}  // namespace engine::synth
