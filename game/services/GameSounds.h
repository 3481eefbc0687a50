#pragma once
// The game's own sounds, made in code when first asked for and shared for the rest of the run
// (clips are immutable, so every world may use the same ones):
//
//   BUTTON               a short dry click
//   Coins                a bright two-note coin pick-up (three variants a tone apart)
//   GameStart            the count-down: three beeps a second apart, then a higher "go" beep
//   Fail                 a falling, wobbling four-note "wah-wah-wah-waah"
//   Win                  a brass fanfare rising to a held chord
//   LetsGo               the truck's engine revving up under a double honk of its air horn
//   Star                 a bell chime
//   WinFire              a firework burst: thump, bang and crackle (three variants)
//   PressureBrake        the air brake's release: a click and a long falling hiss
//   MessageNotification  a rising two-note chime
//
// and, for sources of their own: the HUD's horn, the truck's engine hum, its reversing beeper and
// its tyres' squeal (these three loop seamlessly), a crash, and the music: eight bars in C major with bass, pads, a lead and drums,
// looping without a seam.

#include "engine/audio/AudioClip.h"
#include "game/services/SoundType.h"
#include "game/services/ZQSound.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct GameSounds {
    static constexpr int kSampleRate = 44100;

    // Built once: on first use (through the cache UseCache() named), or by the work Prepare()
    // started, which this waits for.
    static const GameSounds& Shared();
    // The cache file that Shared() and Prepare() read and write; empty (the default) caches
    // nothing. Set before either is first called.
    static void UseCache(const std::filesystem::path& cacheFile);
    // Starts making the sounds on a worker thread, from the cache file when it holds them (a
    // missing, stale or damaged cache is made again and rewritten), so start-up goes on meanwhile.
    // Only the first call counts.
    static void Prepare();
    static void Prepare(const std::filesystem::path& cacheFile);
    // The shared sounds once they are made, without waiting; null before then.
    static const GameSounds* IfReady();
    // Stand-ins for a run nobody hears: every clip named and as long as the real one (so sources
    // play, loop and end as they would), all silence, made in no time and never cached.
    static const GameSounds& Silent();
    // The sounds for this world: the real ones (waiting for them) when its audio back end may be
    // heard, otherwise the silent stand-ins.
    static const GameSounds& For(engine::World& world);
    // Reads the cache or makes every clip (and writes the cache); lines worth telling the player
    // or maintainer go to `notes`.
    static GameSounds Build(const std::filesystem::path& cacheFile, std::vector<std::string>* notes);

    const std::vector<engine::ClipPtr>& effect(SoundType type) const;
    // The sound manager's records: one per effect, in SoundType order, with its loudness.
    std::vector<ZQSound> records() const;

    engine::ClipPtr music;
    engine::ClipPtr horn;
    engine::ClipPtr engineHum;
    engine::ClipPtr reverseBeep;
    engine::ClipPtr tyreSqueal;
    engine::ClipPtr crash;

    std::array<std::vector<engine::ClipPtr>, 10> effects;  // index: SoundType value - 1
};

// The recipes, each making one clip named as given.
engine::ClipPtr MakeButtonClick();
engine::ClipPtr MakeCoin(int variant);
engine::ClipPtr MakeCountdown();
engine::ClipPtr MakeFail();
engine::ClipPtr MakeWinFanfare();
engine::ClipPtr MakeLetsGo();
engine::ClipPtr MakeStar();
engine::ClipPtr MakeFirework(int variant);
engine::ClipPtr MakeAirBrake();
engine::ClipPtr MakeNotification();
engine::ClipPtr MakeHorn();
engine::ClipPtr MakeEngineHum();
engine::ClipPtr MakeReverseBeep();
engine::ClipPtr MakeTyreSqueal();
engine::ClipPtr MakeCrash();
engine::ClipPtr MakeMusic();

}  // namespace game
