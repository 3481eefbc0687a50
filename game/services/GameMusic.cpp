// The game's looping sounds: the music track, the engine hum, the reversing beeper and a tyre's
// squeal, and the one-shot of a crash. Each is
// laid out so that its end runs straight into its start: notes that ring past the end of the
// music continue from its beginning, and the hum and beeper are whole numbers of their own cycles.

#include "game/services/GameSounds.h"

#include "engine/audio/Synth.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace game {

using engine::ClipPtr;
using namespace engine::synth;

namespace {

constexpr int kRate = GameSounds::kSampleRate;
constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr int kBars = 8;
constexpr float kBar = 4 * kBeat;

struct Chord {
    float root;  // MIDI note of the root in the bass's octave
    float tones[3];
};

// C, G, Am, F, C, G, F, G: the last bar leans back into the first.
constexpr Chord kChords[kBars] = {
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
};

struct MelodyNote {
    int bar;
    float beat, beats, midi;
};

constexpr MelodyNote kMelody[] = {
    {0, 0, 1, 76},    {0, 1, 1, 79},       {0, 2, 1.5f, 84},    {0, 3.5f, 0.5f, 83}, {1, 0, 1, 86},
    {1, 1, 0.5f, 83}, {1, 1.5f, 0.5f, 79}, {1, 2, 1, 74},       {1, 3, 1, 79},       {2, 0, 1, 84},
    {2, 1, 1, 81},    {2, 2, 1, 76},       {2, 3, 1, 81},       {3, 0, 0.5f, 77},    {3, 0.5f, 0.5f, 81},
    {3, 1, 1, 84},    {3, 2, 1, 81},       {3, 3, 1, 77},       {4, 0, 0.5f, 76},    {4, 0.5f, 0.5f, 79},
    {4, 1, 1, 84},    {4, 2, 1.5f, 88},    {4, 3.5f, 0.5f, 86}, {5, 0, 1.5f, 86},    {5, 1.5f, 0.5f, 83},
    {5, 2, 1, 79},    {5, 3, 1, 83},       {6, 0, 1, 81},       {6, 1, 1, 84},       {6, 2, 1, 89},
    {6, 3, 0.5f, 88}, {6, 3.5f, 0.5f, 86}, {7, 0, 1.5f, 83},    {7, 1.5f, 0.5f, 79}, {7, 2, 1, 86},
    {7, 3, 0.5f, 83}, {7, 3.5f, 0.5f, 74},
};

float at(int bar, float beat) { return static_cast<float>(bar) * kBar + beat * kBeat; }

// Notes that come back unchanged are made once and laid again (the music is built at start-up).
class NoteCache {
public:
    const std::vector<float>& get(const Note& n) {
        const Key key{static_cast<int>(n.wave), n.frequency, n.seconds, n.amplitude};
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.emplace(key, render(n, kRate)).first;
        return it->second;
    }

private:
    using Key = std::tuple<int, float, float, float>;
    std::map<Key, std::vector<float>> cache_;
};

void addBass(Track& t, NoteCache& cache) {
    // Root, root, fifth, root, octave: a walking eighth-note figure under each chord.
    const struct {
        float beat, beats, interval;
    } figure[] = {{0, 0.9f, 0}, {1.5f, 0.4f, 0}, {2, 0.9f, 7}, {3, 0.4f, 0}, {3.5f, 0.4f, 12}};
    for (int bar = 0; bar < kBars; ++bar)
        for (const auto& f : figure) {
            Note n = makeNote(Wave::Triangle, midiHz(kChords[bar].root + f.interval), f.beats * kBeat, 0.42f,
                              {0.005f, 0.08f, 0.7f, 0.06f});
            t.add(cache.get(n), at(bar, f.beat), 1.0f, true);
        }
}

void addPads(Track& t, NoteCache& cache) {
    for (int bar = 0; bar < kBars; ++bar)
        for (float tone : kChords[bar].tones) {
            Note n = makeNote(Wave::Saw, midiHz(tone), kBar - 0.1f, 0.06f, {0.18f, 0.3f, 0.7f, 0.35f});
            n.filter = {Filter::Kind::LowPass, 900.0f, 0.7071f};
            n.vibratoHz = 4.0f;
            n.vibratoCents = 4.0f;
            t.add(cache.get(n), at(bar, 0), 1.0f, true);
        }
}

void addMelody(Track& t) {
    for (const MelodyNote& m : kMelody) {
        Note n = makeNote(Wave::Square, midiHz(m.midi), m.beats * kBeat * 0.9f, 0.11f, {0.006f, 0.1f, 0.6f, 0.1f});
        n.pulseWidth = 0.3f;
        n.filter = {Filter::Kind::LowPass, 3200.0f, 0.7071f};
        if (m.beats >= 1.5f) {
            n.vibratoHz = 5.0f;
            n.vibratoCents = 10.0f;
        }
        // A quiet echo a dotted eighth later widens the lead.
        const std::vector<float> sound = render(n, kRate);
        t.add(sound, at(m.bar, m.beat), 1.0f, true);
        t.add(sound, at(m.bar, m.beat + 0.75f), 0.3f, true);
    }
}

void addDrums(Track& t) {
    std::uint32_t seed = 1;
    for (int bar = 0; bar < kBars; ++bar) {
        for (float beat : {0.0f, 2.0f}) {
            Note kick = makeNote(Wave::Sine, 150.0f, 0.1f, 0.6f, {0.001f, 0.1f, 0.0f, 0.05f});
            kick.endFrequency = 45.0f;
            t.add(kick, at(bar, beat), true);
        }
        for (float beat : {1.0f, 3.0f}) {
            Note snare = makeNote(Wave::Noise, 1.0f, 0.02f, 0.3f, {0.001f, 0.0f, 1.0f, 0.13f, 2.0f});
            snare.filter = {Filter::Kind::BandPass, 2000.0f, 0.8f};
            snare.seed = seed++;
            t.add(snare, at(bar, beat), true);
            t.add(makeNote(Wave::Sine, 190.0f, 0.02f, 0.15f, {0.001f, 0.0f, 1.0f, 0.06f}), at(bar, beat), true);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            Note hat =
                makeNote(Wave::Noise, 1.0f, 0.005f, eighth % 2 ? 0.06f : 0.1f, {0.001f, 0.0f, 1.0f, 0.035f, 2.0f});
            hat.filter = {Filter::Kind::HighPass, 7000.0f, 0.7071f};
            hat.seed = seed++;
            t.add(hat, at(bar, 0.5f * static_cast<float>(eighth)), true);
        }
    }
}

}  // namespace

ClipPtr MakeMusic() {
    Track t(kRate, kBars * kBar);
    NoteCache cache;
    addBass(t, cache);
    addPads(t, cache);
    addMelody(t);
    addDrums(t);
    t.normalize(0.75f);  // no fade: the end runs into the start
    return t.toClip("Music");
}

ClipPtr MakeEngineHum() {
    // Harmonics of a 55 Hz idle with a firing pulse at half that and a slow sway; every part
    // repeats a whole number of times in the two seconds, so the loop has no seam.
    constexpr double kSeconds = 2.0, kBase = 55.0, kTwoPi = 2.0 * std::numbers::pi;
    Track t(kRate, static_cast<float>(kSeconds));
    auto& s = t.samples();
    const double phases[] = {0.0, 1.3, 2.1, 0.4, 2.9, 1.7, 0.9, 2.4};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double time = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int n = 1; n <= 8; ++n)
            v += std::sin(kTwoPi * kBase * n * time + phases[n - 1]) / std::pow(static_cast<double>(n), 1.3);
        const double pulse = 0.75 + 0.25 * std::sin(kTwoPi * kBase * 0.5 * time);
        const double sway = 0.9 + 0.1 * std::sin(kTwoPi * 0.5 * time);
        s[i] = static_cast<float>(v * pulse * sway);
    }
    t.normalize(0.6f);
    return t.toClip("EngineHum");
}

ClipPtr MakeReverseBeep() {
    // Half a second of beep, half a second of quiet.
    Track t(kRate, 1.0f);
    t.add(makeNote(Wave::Sine, 1000.0f, 0.49f, 0.5f, {0.008f, 0.0f, 1.0f, 0.008f}), 0.0f);
    Note edge = makeNote(Wave::Square, 1000.0f, 0.49f, 0.1f, {0.008f, 0.0f, 1.0f, 0.008f});
    edge.filter = {Filter::Kind::LowPass, 4000.0f, 0.7071f};
    t.add(edge, 0.0f);
    t.normalize(0.6f);
    return t.toClip("ReverseBeep");
}

ClipPtr MakeTyreSqueal() {
    // A sliding tyre: a rubbery whine that wavers, over a band of hiss. Made longer than the loop
    // and its tail laid over its head, so the filtered noise runs on across the seam.
    constexpr float kSeconds = 1.0f, kOverlap = 0.1f;
    Track t(kRate, kSeconds + kOverlap);
    for (const auto& [hz, amp, wobble] : {std::tuple{1180.0f, 0.32f, 5.0f}, std::tuple{1770.0f, 0.16f, 7.0f}}) {
        Note whine = makeNote(Wave::Triangle, hz, kSeconds + kOverlap, amp, {0.0f, 0.0f, 1.0f, 0.0f});
        whine.vibratoHz = wobble;
        whine.vibratoCents = 40.0f;
        whine.tremoloHz = 9.0f;
        whine.tremoloDepth = 0.35f;
        t.add(whine, 0.0f);
    }
    Note hiss = makeNote(Wave::Noise, 1.0f, kSeconds + kOverlap, 0.5f, {0.0f, 0.0f, 1.0f, 0.0f});
    hiss.filter = {Filter::Kind::BandPass, 2600.0f, 1.8f};
    hiss.seed = 41;
    t.add(hiss, 0.0f);
    std::vector<float>& s = t.samples();
    const auto loop = static_cast<std::size_t>(kSeconds * kRate);
    const std::size_t fade = s.size() - loop;
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * k + s[loop + i] * (1.0f - k);
    }
    s.resize(loop);
    t.normalize(0.6f);
    return t.toClip("TyreSqueal");
}

ClipPtr MakeCrash() {
    // A truck hitting something: a deep thump, the crunch of the body and a metal clang that rings
    // out, with loose parts rattling after.
    Track t(kRate, 1.1f);
    Note thump = makeNote(Wave::Sine, 95.0f, 0.12f, 0.9f, {0.001f, 0.12f, 0.0f, 0.08f});
    thump.endFrequency = 34.0f;
    t.add(thump, 0.0f);
    Note crunch = makeNote(Wave::Noise, 1.0f, 0.06f, 0.8f, {0.001f, 0.0f, 1.0f, 0.35f, 2.5f});
    crunch.filter = {Filter::Kind::LowPass, 2200.0f, 0.9f};
    crunch.seed = 51;
    t.add(crunch, 0.0f);
    for (const auto& [hz, amp, decay] :
         {std::tuple{318.0f, 0.28f, 0.7f}, std::tuple{857.0f, 0.16f, 0.45f}, std::tuple{1391.0f, 0.1f, 0.3f}}) {
        Note clang = makeNote(Wave::Sine, hz, 0.002f, amp, {0.001f, 0.0f, 1.0f, decay, 2.5f});
        clang.vibratoHz = 3.0f;
        clang.vibratoCents = 12.0f;
        t.add(clang, 0.01f);
    }
    for (int i = 0; i < 7; ++i) {
        Note rattle =
            makeNote(Wave::Noise, 1.0f, 0.004f, 0.35f - 0.04f * static_cast<float>(i), {0.0005f, 0.0f, 1.0f, 0.03f});
        rattle.filter = {Filter::Kind::BandPass, 1800.0f + 250.0f * static_cast<float>(i % 3), 2.0f};
        rattle.seed = 60u + static_cast<std::uint32_t>(i);
        t.add(rattle, 0.16f + 0.09f * static_cast<float>(i) + 0.013f * static_cast<float>(i % 2));
    }
    t.normalize(0.85f);
    t.fadeOut(0.01f);
    return t.toClip("Crash");
}

}  // namespace game
