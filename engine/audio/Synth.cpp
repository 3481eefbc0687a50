/*
 * Turns note descriptions into mono samples and mixes them into a buffer of fixed length. render()
 * steps an oscillator by a running phase, scales each sample by envelope and tremolo, and filters
 * the finished sound if the note asks for it. A Track renders notes at its own rate and adds them
 * to what it holds, so overlapping notes sum and can pass 1. Call normalize() and fadeOut() after
 * the last add, or later sound escapes them.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The correction that rounds off a saw or square's jump, so it carries no aliasing buzz.
double polyBlep(double t, double dt) {
    // Only samples within one phase step dt of the wrap change: the result climbs from -1 at t = 0
    // to 0 at dt, and from 0 at 1 - dt towards 1. A saw at phase 0 becomes -1 - (-1) = 0, the
    // middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct NoiseSource {
    std::uint32_t state;
    // A state of 0 would stay 0 through the shifts and give a constant -1, so seed 0 is replaced.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float fall(float x, float curve) {  // 1 at x = 0 down to 0 at x = 1
    // Past x = 1 the base would turn negative, and pow gives NaN for that with a fractional curve.
    // Curve 2 at x = 0.5 gives 0.25.
    x = std::clamp(x, 0.0f, 1.0f);
    return curve == 1.0f ? 1.0f - x : std::pow(1.0f - x, curve);
}

}  // namespace

float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Envelope::at(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    auto holding = [this](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return sustain + (1.0f - sustain) * fall(u / decay, curve);
        return sustain;
    };
    if (t < held) return holding(t);
    // Release falls from the level reached at `held`, not from sustain, so a note let go early
    // does not jump: held 0.0025 s with the default 0.005 s attack, it falls from 0.5.
    const float fromLevel = holding(held);
    if (release <= 0.0f) return 0.0f;
    return fromLevel * fall((t - held) / release, curve);
}

Biquad::Biquad(const Filter& f, int sampleRate) {
    // The early return keeps the default coefficients, which pass samples through unchanged.
    if (f.kind == Filter::Kind::None || sampleRate <= 0) return;
    // Kept below half the sample rate: at 44100 Hz the limit is 21609 Hz. The floor on q below
    // keeps alpha finite.
    const double w = kTwoPi * std::clamp(static_cast<double>(f.hz), 1.0, 0.49 * sampleRate) / sampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(0.05, static_cast<double>(f.q)));
    double b0 = 1, b1 = 0, b2 = 0;
    switch (f.kind) {
        case Filter::Kind::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            break;
        case Filter::Kind::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            break;
        case Filter::Kind::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        case Filter::Kind::None: break;
    }
    const double a0 = 1 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * cw / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void Biquad::apply(std::vector<float>& samples) {
    for (float& s : samples) s = process(s);
}

std::vector<float> render(const Note& note, int sampleRate) {
    const auto count = static_cast<std::size_t>(std::max(0.0f, note.length()) * static_cast<float>(sampleRate));
    std::vector<float> out(count);
    NoiseSource noise(note.seed);
    double phase = 0.0;  // in cycles, 0..1
    const double f0 = std::max(1.0f, note.frequency);
    const double f1 = note.endFrequency > 0.0f ? note.endFrequency : f0;
    const bool glide = f1 != f0;
    const double logRatio = std::log(f1 / f0);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        double hz = f0;
        if (glide) {
            // Glides move evenly in pitch, not in hertz, as an ear hears them.
            const double g = note.seconds > 0.0f ? std::clamp(static_cast<double>(t / note.seconds), 0.0, 1.0) : 1.0;
            // 220 to 880 Hz passes 440 at the halfway point; g stops at 1, so the release stays on
            // the end pitch.
            hz = f0 * std::exp(logRatio * g);
        }
        if (note.vibratoHz > 0.0f) hz *= std::exp2(note.vibratoCents / 1200.0 * std::sin(kTwoPi * note.vibratoHz * t));
        // Capped at half a cycle so that polyBlep's two windows cannot overlap.
        const double dt = std::min(0.5, hz / sampleRate);
        double v = 0.0;
        switch (note.wave) {
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Wave::Saw: v = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
            case Wave::Square: {
                const double pw = std::clamp(static_cast<double>(note.pulseWidth), 0.05, 0.95);
                // The rise is at phase 0 and the fall at pw, so the second correction takes the
                // phase shifted to put the fall at 0.
                v = (phase < pw ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
                break;
            }
            case Wave::Noise: v = noise.next(); break;
        }
        float level = note.envelope.at(t, note.seconds) * note.amplitude;
        if (note.tremoloHz > 0.0f)
            level *=
                1.0f - note.tremoloDepth * 0.5f * (1.0f - std::cos(static_cast<float>(kTwoPi) * note.tremoloHz * t));
        out[i] = static_cast<float>(v) * level;
        // Adding up steps, rather than computing the phase from t, keeps the wave continuous while
        // glide or vibrato changes hz.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
    }
    if (note.filter.kind != Filter::Kind::None) Biquad(note.filter, sampleRate).apply(out);
    return out;
}

Track::Track(int sampleRate, float seconds)
    : rate_(std::max(1, sampleRate)),
      samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_))) {}

void Track::add(const Note& note, float at, bool wrap) { add(render(note, rate_), at, 1.0f, wrap); }

void Track::add(const std::vector<float>& sound, float at, float gain, bool wrap) {
    if (samples_.empty() || sound.empty()) return;
    const auto n = static_cast<long>(samples_.size());
    const auto len = static_cast<long>(sound.size());
    long start = std::lround(at * static_cast<float>(rate_));
    long from = 0;  // first sample of `sound` still to lay
    if (wrap) {
        // % keeps the sign in C++, so a start of -100 in a track of 1000 samples needs n added to
        // become 900.
        start %= n;
        if (start < 0) start += n;
    } else if (start < 0) {
        from = -start;
        start = 0;
    }
    // Lay the sound in stretches that fit before the end; with wrap, go on from the start.
    long to = start;
    // With 1000 samples, a start of 900 and a sound of 250, wrap lays 100 samples at the end and
    // 150 from 0. A sound longer than the track goes round again over itself.
    while (from < len) {
        const long room = n - to;
        if (room <= 0) {
            if (!wrap) break;
            to = 0;
            continue;
        }
        const long take = std::min(room, len - from);
        float* dst = samples_.data() + to;
        const float* src = sound.data() + from;
        for (long i = 0; i < take; ++i) dst[i] += src[i] * gain;
        from += take;
        to += take;
    }
}

void Track::apply(const Filter& filter) { Biquad(filter, rate_).apply(samples_); }

void Track::normalize(float peak) {
    float top = 0.0f;
    for (float v : samples_) top = std::max(top, std::fabs(v));
    // Near silence is left alone, as the division would blow up rounding noise or divide by zero.
    if (top <= 1e-9f) return;
    const float k = peak / top;
    for (float& v : samples_) v *= k;
}

void Track::fadeOut(float seconds) {
    const auto n =
        std::min(samples_.size(), static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_)));
    // i counts back from the last sample, which becomes exactly 0.
    for (std::size_t i = 0; i < n; ++i)
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

ClipPtr Track::toClip(std::string name) const { return makeClip(std::move(name), rate_, samples_); }

}  // namespace engine::synth
