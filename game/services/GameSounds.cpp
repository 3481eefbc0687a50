#include "game/services/GameSounds.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <string>
#include <utility>

namespace game {

using engine::ClipPtr;
using namespace engine::synth;

namespace {

constexpr int kRate = GameSounds::kSampleRate;

Filter lowPass(float hz, float q = 0.7071f) { return {Filter::Kind::LowPass, hz, q}; }
Filter highPass(float hz, float q = 0.7071f) { return {Filter::Kind::HighPass, hz, q}; }
Filter bandPass(float hz, float q) { return {Filter::Kind::BandPass, hz, q}; }

ClipPtr finish(Track& t, const char* name, float peak) {
    t.normalize(peak);
    t.fadeOut(0.005f);
    return t.toClip(name);
}

// A brass-like note: a filtered saw that opens a little with a slow attack.
Note brass(float midi, float seconds, float amplitude) {
    Note n = makeNote(Wave::Saw, midiHz(midi), seconds, amplitude, {0.025f, 0.08f, 0.75f, 0.12f});
    n.filter = lowPass(2400.0f, 0.9f);
    return n;
}

// A truck's air horn: two close, slightly sour tones through a nasal resonance.
void addHorn(Track& t, float at, float seconds, float amplitude) {
    for (float hz : {311.0f, 370.0f}) {
        Note n = makeNote(Wave::Saw, hz, seconds, amplitude, {0.02f, 0.05f, 0.85f, 0.07f});
        n.filter = lowPass(2200.0f, 2.0f);
        n.vibratoHz = 6.0f;
        n.vibratoCents = 6.0f;
        t.add(n, at);
    }
    Note body = makeNote(Wave::Square, 155.5f, seconds, amplitude * 0.5f, {0.02f, 0.05f, 0.8f, 0.07f});
    body.filter = lowPass(900.0f);
    t.add(body, at);
}

}  // namespace

ClipPtr MakeButtonClick() {
    Track t(kRate, 0.08f);
    Note tick = makeNote(Wave::Sine, 1800.0f, 0.002f, 0.8f, {0.0005f, 0.0f, 1.0f, 0.035f, 2.5f});
    tick.endFrequency = 900.0f;
    t.add(tick, 0.0f);
    Note snap = makeNote(Wave::Noise, 1.0f, 0.003f, 0.6f, {0.0003f, 0.0f, 1.0f, 0.006f, 2.0f});
    snap.filter = highPass(2500.0f);
    snap.seed = 11;
    t.add(snap, 0.0f);
    return finish(t, "BUTTON", 0.7f);
}

ClipPtr MakeCoin(int variant) {
    // The variants sit a whole tone apart, so repeated pick-ups do not sound mechanical.
    const float shift = static_cast<float>((variant % 3 == 1) ? 2 : (variant % 3 == 2) ? -2 : 0);
    Track t(kRate, 0.5f);
    Note first = makeNote(Wave::Square, midiHz(83.0f + shift), 0.07f, 0.3f, {0.002f, 0.0f, 1.0f, 0.01f});
    first.filter = lowPass(7000.0f);
    t.add(first, 0.0f);
    Note second = makeNote(Wave::Square, midiHz(88.0f + shift), 0.36f, 0.3f, {0.002f, 0.36f, 0.0f, 0.02f, 1.5f});
    second.filter = lowPass(7000.0f);
    t.add(second, 0.07f);
    return finish(t, ("Coins_" + std::to_string(variant + 1)).c_str(), 0.6f);
}

ClipPtr MakeCountdown() {
    // In time with the intro's count: "3", "2" and "1" a second apart, then "Go".
    Track t(kRate, 3.7f);
    for (int i = 0; i < 3; ++i) {
        const float at = static_cast<float>(i);
        t.add(makeNote(Wave::Sine, 880.0f, 0.14f, 0.5f, {0.004f, 0.04f, 0.8f, 0.06f}), at);
        t.add(makeNote(Wave::Triangle, 880.0f, 0.14f, 0.25f, {0.004f, 0.04f, 0.8f, 0.06f}), at);
    }
    t.add(makeNote(Wave::Sine, 1760.0f, 0.45f, 0.5f, {0.004f, 0.1f, 0.75f, 0.2f}), 3.0f);
    Note bite = makeNote(Wave::Square, 1760.0f, 0.45f, 0.12f, {0.004f, 0.1f, 0.75f, 0.2f});
    bite.filter = lowPass(5000.0f);
    t.add(bite, 3.0f);
    return finish(t, "GameStart", 0.7f);
}

ClipPtr MakeFail() {
    // The falling "wah-wah-wah-waah": three short notes a semitone apart, then a long wobbling one.
    Track t(kRate, 2.1f);
    const float notes[] = {65.0f, 64.0f, 63.0f, 62.0f};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float at = 0.34f * static_cast<float>(i);
        Note n =
            makeNote(Wave::Saw, midiHz(notes[i]), last ? 1.0f : 0.26f, 0.4f, {0.05f, 0.1f, 0.8f, last ? 0.35f : 0.06f});
        n.filter = lowPass(1300.0f, 1.2f);
        if (last) {
            n.vibratoHz = 5.0f;
            n.vibratoCents = 35.0f;
            n.endFrequency = midiHz(notes[i] - 0.7f);
        }
        t.add(n, at);
        Note sub = makeNote(Wave::Sine, midiHz(notes[i] - 12.0f), n.seconds, 0.2f, n.envelope);
        t.add(sub, at);
    }
    return finish(t, "Fail", 0.8f);
}

ClipPtr MakeWinFanfare() {
    Track t(kRate, 2.0f);
    struct Step {
        float midi, at, seconds;
    };
    // A rising call, a short answer and a held chord.
    const Step call[] = {{67, 0.0f, 0.1f}, {72, 0.12f, 0.1f}, {76, 0.24f, 0.1f}, {79, 0.36f, 0.3f}, {76, 0.7f, 0.1f}};
    for (const Step& s : call) t.add(brass(s.midi, s.seconds, 0.35f), s.at);
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) {
        Note n = brass(midi, 0.8f, 0.22f);
        n.vibratoHz = 5.5f;
        n.vibratoCents = 8.0f;
        t.add(n, 0.84f);
    }
    t.add(makeNote(Wave::Sine, midiHz(48.0f), 0.05f, 0.5f, {0.002f, 0.0f, 1.0f, 0.6f, 2.0f}),
          0.84f);  // a drum under the chord
    Note shimmer = makeNote(Wave::Noise, 1.0f, 0.05f, 0.12f, {0.002f, 0.0f, 1.0f, 0.9f, 2.5f});
    shimmer.filter = highPass(6000.0f);
    shimmer.seed = 5;
    t.add(shimmer, 0.84f);
    return finish(t, "Win", 0.8f);
}

ClipPtr MakeLetsGo() {
    Track t(kRate, 1.6f);
    // The engine catching and revving: a low saw rising in pitch, pulsing with its firing.
    Note engineNote = makeNote(Wave::Saw, 42.0f, 1.1f, 0.5f, {0.05f, 0.0f, 1.0f, 0.4f});
    engineNote.endFrequency = 96.0f;
    engineNote.tremoloHz = 24.0f;
    engineNote.tremoloDepth = 0.5f;
    engineNote.filter = lowPass(700.0f);
    t.add(engineNote, 0.0f);
    Note sub = makeNote(Wave::Sine, 42.0f, 1.1f, 0.3f, {0.05f, 0.0f, 1.0f, 0.4f});
    sub.endFrequency = 96.0f;
    t.add(sub, 0.0f);
    addHorn(t, 0.15f, 0.16f, 0.22f);
    addHorn(t, 0.42f, 0.5f, 0.22f);
    return finish(t, "LetsGo", 0.8f);
}

ClipPtr MakeStar() {
    // A bell: a struck tone whose overtones are not whole multiples and die away faster.
    Track t(kRate, 0.9f);
    const float base = midiHz(88.0f);
    const struct {
        float ratio, amplitude, decay;
    } partials[] = {{1.0f, 0.5f, 0.8f}, {2.76f, 0.25f, 0.45f}, {5.4f, 0.12f, 0.25f}, {8.93f, 0.06f, 0.15f}};
    for (const auto& p : partials)
        t.add(makeNote(Wave::Sine, base * p.ratio, 0.001f, p.amplitude, {0.001f, 0.0f, 1.0f, p.decay, 3.0f}), 0.0f);
    t.add(makeNote(Wave::Sine, base * 2.0f, 0.001f, 0.15f, {0.001f, 0.0f, 1.0f, 0.3f, 3.0f}), 0.04f);
    return finish(t, "Star", 0.7f);
}

ClipPtr MakeFirework(int variant) {
    Track t(kRate, 1.2f);
    const auto seed = static_cast<std::uint32_t>(100 + variant * 37);
    Note thump = makeNote(Wave::Sine, 130.0f, 0.12f, 0.7f, {0.001f, 0.12f, 0.0f, 0.05f});
    thump.endFrequency = 40.0f;
    t.add(thump, 0.0f);
    Note bang = makeNote(Wave::Noise, 1.0f, 0.04f, 0.7f, {0.001f, 0.0f, 1.0f, 0.7f, 3.0f});
    bang.filter = lowPass(1600.0f + 300.0f * static_cast<float>(variant));
    bang.seed = seed;
    t.add(bang, 0.0f);
    // The crackle of the falling sparks: many tiny bright clicks at random times.
    std::uint32_t r = seed * 2654435761u + 1u;
    auto next = [&r] {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        return static_cast<float>(r % 10000u) / 10000.0f;
    };
    for (int i = 0; i < 40; ++i) {
        const float at = 0.12f + 0.85f * next();
        Note spark =
            makeNote(Wave::Noise, 1.0f, 0.001f, 0.12f + 0.25f * next() * (1.0f - at), {0.0002f, 0.0f, 1.0f, 0.004f});
        spark.filter = highPass(3000.0f);
        spark.seed = seed + static_cast<std::uint32_t>(i) + 1u;
        t.add(spark, at);
    }
    return finish(t, ("WinFire_" + std::to_string(variant + 1)).c_str(), 0.8f);
}

ClipPtr MakeAirBrake() {
    Track t(kRate, 1.1f);
    Note click = makeNote(Wave::Noise, 1.0f, 0.008f, 0.6f, {0.0005f, 0.0f, 1.0f, 0.01f});
    click.filter = bandPass(1200.0f, 1.5f);
    click.seed = 21;
    t.add(click, 0.0f);
    t.add(makeNote(Wave::Sine, 210.0f, 0.01f, 0.3f, {0.001f, 0.0f, 1.0f, 0.02f}), 0.0f);
    // The hiss of air escaping: bright, loud at once, falling away over most of a second.
    Note hiss = makeNote(Wave::Noise, 1.0f, 0.3f, 0.9f, {0.015f, 0.12f, 0.65f, 0.6f, 2.0f});
    hiss.filter = bandPass(4800.0f, 0.6f);
    hiss.seed = 22;
    t.add(hiss, 0.02f);
    Note air = makeNote(Wave::Noise, 1.0f, 0.25f, 0.25f, {0.01f, 0.1f, 0.6f, 0.5f, 2.0f});
    air.filter = highPass(8000.0f);
    air.seed = 23;
    t.add(air, 0.02f);
    return finish(t, "PressureBrake", 0.7f);
}

ClipPtr MakeNotification() {
    Track t(kRate, 0.7f);
    const float notes[] = {84.0f, 91.0f};
    for (int i = 0; i < 2; ++i) {
        const float at = 0.13f * static_cast<float>(i);
        const float hz = midiHz(notes[i]);
        t.add(makeNote(Wave::Sine, hz, 0.01f, 0.45f, {0.002f, 0.0f, 1.0f, 0.45f, 2.0f}), at);
        t.add(makeNote(Wave::Sine, hz * 4.0f, 0.005f, 0.08f, {0.001f, 0.0f, 1.0f, 0.12f, 2.0f}), at);
        t.add(makeNote(Wave::Triangle, hz * 0.5f, 0.01f, 0.15f, {0.002f, 0.0f, 1.0f, 0.3f, 2.0f}), at);
    }
    return finish(t, "MessageNotification", 0.6f);
}

ClipPtr MakeHorn() {
    Track t(kRate, 0.85f);
    addHorn(t, 0.0f, 0.7f, 0.25f);
    return finish(t, "Horn", 0.8f);
}

namespace {

// Bump whenever a recipe changes, so caches made by the old recipes are made again.
constexpr int kRecipeVersion = 2;

std::string CacheStamp() { return "game-sounds-" + std::to_string(kRecipeVersion) + "-" + TANKER_VERSION; }

using Recipe = ClipPtr (*)();
// Every clip in the cache's order. A constant table with nothing to destroy: the sounds may still
// be in the making on a worker when a short run ends and the statics go away.
constexpr std::array<Recipe, 20> kRecipes = {MakeButtonClick,
                                             [] { return MakeCoin(0); },
                                             [] { return MakeCoin(1); },
                                             [] { return MakeCoin(2); },
                                             MakeCountdown,
                                             MakeFail,
                                             MakeWinFanfare,
                                             MakeLetsGo,
                                             MakeStar,
                                             [] { return MakeFirework(0); },
                                             [] { return MakeFirework(1); },
                                             [] { return MakeFirework(2); },
                                             MakeAirBrake,
                                             MakeNotification,
                                             MakeMusic,
                                             MakeHorn,
                                             MakeEngineHum,
                                             MakeReverseBeep,
                                             MakeTyreSqueal,
                                             MakeCrash};

// Each recipe on a thread of its own: the music alone takes half of the time, so on two cores
// everything is done in about the time of the music.
std::vector<ClipPtr> Synthesise() {
    std::vector<std::future<ClipPtr>> made;
    for (Recipe r : kRecipes) made.push_back(std::async(std::launch::async, r));
    std::vector<ClipPtr> clips;
    for (auto& f : made) clips.push_back(f.get());
    return clips;
}

GameSounds Assemble(const std::vector<ClipPtr>& c) {
    GameSounds s;
    auto set = [&s](SoundType type, std::vector<ClipPtr> clips) {
        s.effects[static_cast<std::size_t>(static_cast<int>(type) - 1)] = std::move(clips);
    };
    set(SoundType::BUTTON, {c[0]});
    set(SoundType::Coins, {c[1], c[2], c[3]});
    set(SoundType::GameStart, {c[4]});
    set(SoundType::Fail, {c[5]});
    set(SoundType::Win, {c[6]});
    set(SoundType::LetsGo, {c[7]});
    set(SoundType::Star, {c[8]});
    set(SoundType::WinFire, {c[9], c[10], c[11]});
    set(SoundType::PressureBrake, {c[12]});
    set(SoundType::MessageNotification, {c[13]});
    s.music = c[14];
    s.horn = c[15];
    s.engineHum = c[16];
    s.reverseBeep = c[17];
    s.tyreSqueal = c[18];
    s.crash = c[19];
    return s;
}

// Each clip's name and length in samples, in kRecipes' order, for the silent stand-ins (a test
// holds them to what the recipes make).
struct ClipShape {
    const char* name;
    std::size_t samples;
};
constexpr std::array<ClipShape, 20> kClipShapes = {{
    {"BUTTON", 3528},         {"Coins_1", 22050},
    {"Coins_2", 22050},       {"Coins_3", 22050},
    {"GameStart", 163170},    {"Fail", 92609},
    {"Win", 88200},           {"LetsGo", 70560},
    {"Star", 39690},          {"WinFire_1", 52920},
    {"WinFire_2", 52920},     {"WinFire_3", 52920},
    {"PressureBrake", 48510}, {"MessageNotification", 30870},
    {"Music", 705600},        {"Horn", 37485},
    {"EngineHum", 88200},     {"ReverseBeep", 44100},
    {"TyreSqueal", 44100},    {"Crash", 48510},
}};

// A world's sounds: the cache they are read from and written to, the work of making them and,
// once asked for, the sounds themselves. A service of that world, so two worlds in one process
// never share a preparation; only the main thread touches it (the worker just builds).
struct Preparation {
    std::filesystem::path cacheFile;
    std::shared_future<std::pair<GameSounds, std::vector<std::string>>> building;
    std::optional<GameSounds> ready;
};

Preparation& PreparationOf(engine::World& world) {
    if (auto* p = world.service<Preparation>()) return *p;
    auto p = std::make_shared<Preparation>();
    Preparation& ref = *p;
    world.setService(std::move(p));
    return ref;
}

}  // namespace

GameSounds GameSounds::Build(const std::filesystem::path& cacheFile, std::vector<std::string>* notes) {
    auto note = [notes](std::string line) {
        if (notes) notes->push_back(std::move(line));
    };
    const std::string stamp = CacheStamp();
    if (!cacheFile.empty()) {
        std::string why;
        if (auto cached = engine::loadClipCache(cacheFile, stamp, &why)) {
            bool fits = cached->size() == kRecipes.size();
            if (fits) return Assemble(*cached);
            why = "it holds other sounds";
        }
        if (why != "there is none yet")
            note("the sound cache " + cacheFile.string() + " cannot be used (" + why + "); making the sounds again");
    }
    std::vector<ClipPtr> clips = Synthesise();
    if (!cacheFile.empty()) {
        std::string why;
        if (!engine::saveClipCache(cacheFile, stamp, clips, &why)) note("the sounds are not cached: " + why);
    }
    return Assemble(clips);
}

void GameSounds::UseCache(engine::World& world, const std::filesystem::path& cacheFile) {
    PreparationOf(world).cacheFile = cacheFile;
}

void GameSounds::Prepare(engine::World& world, const std::filesystem::path& cacheFile) {
    UseCache(world, cacheFile);
    Prepare(world);
}

void GameSounds::Prepare(engine::World& world) {
    Preparation& p = PreparationOf(world);
    if (p.ready || p.building.valid()) return;
    p.building = std::async(std::launch::async, [cacheFile = p.cacheFile] {
                     std::vector<std::string> notes;
                     GameSounds sounds = Build(cacheFile, &notes);
                     return std::make_pair(std::move(sounds), std::move(notes));
                 }).share();
}

const GameSounds& GameSounds::Shared(const engine::World& world) {
    Preparation* p = world.service<Preparation>();
    if (!p) return Shared();
    if (!p->ready) {
        std::vector<std::string> made;
        if (p->building.valid()) {
            const auto& [sounds, notes] = p->building.get();
            p->ready = sounds;
            made = notes;
        } else {
            p->ready = Build(p->cacheFile, &made);
        }
        // Said here, on the main thread, rather than from the worker.
        for (const auto& line : made) engine::log::warn("Sound", line);
    }
    return *p->ready;
}

const GameSounds& GameSounds::Shared() {
    static const GameSounds recipes = Build({}, nullptr);
    return recipes;
}

const GameSounds* GameSounds::IfReady(const engine::World& world) {
    Preparation* p = world.service<Preparation>();
    if (!p) return nullptr;
    if (p->ready) return &*p->ready;
    if (!p->building.valid() || p->building.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return &Shared(world);
}

const GameSounds& GameSounds::Silent() {
    static const GameSounds silent = [] {
        std::vector<ClipPtr> clips;
        for (const ClipShape& c : kClipShapes)
            clips.push_back(engine::makeClip(c.name, kRate, std::vector<float>(c.samples)));
        return Assemble(clips);
    }();
    return silent;
}

const GameSounds& GameSounds::For(engine::World& world) {
    return engine::audioBackend(world).playsSound() ? Shared(world) : Silent();
}

const std::vector<ClipPtr>& GameSounds::effect(SoundType type) const {
    static const std::vector<ClipPtr> none;
    const int i = static_cast<int>(type) - 1;
    return (i >= 0 && i < static_cast<int>(effects.size())) ? effects[static_cast<std::size_t>(i)] : none;
}

std::vector<ZQSound> GameSounds::records() const {
    // Loudness evened out by ear: the click and the beeps sit under the fanfares.
    const float volumes[] = {0.8f, 0.7f, 0.8f, 0.9f, 0.9f, 0.9f, 0.8f, 0.7f, 0.7f, 0.8f};
    std::vector<ZQSound> out;
    for (SoundType type : kAllSoundTypes) {
        ZQSound s;
        s.type = type;
        s.clips = effect(type);
        s.volume = volumes[static_cast<int>(type) - 1];
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace game
