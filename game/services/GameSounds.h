#pragma once
// The game's own sounds, made in code when first asked for and shared for the rest of the run
// (clips are immutable, so every world may use the same ones; a world that prepares its own, from
// a cache, keeps them to itself):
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

    // The sounds of `world`: those its Prepare() started, waiting for that work when it is still
    // under way; made now from its cache when it named one but started none; the recipes' own
    // (Shared()) for a world that did neither.
    static const GameSounds& Shared(const engine::World& world);
    // The recipes' sounds, made on first use (no cache) and the same for every world.
    static const GameSounds& Shared();
    // The cache file that `world`'s sounds are read from and written to; empty (the default)
    // caches nothing. Set before its sounds are first asked for.
    static void UseCache(engine::World& world, const std::filesystem::path& cacheFile);
    // Starts making the sounds of `world` on a worker thread, from its cache file when that holds
    // them (a missing, stale or damaged cache is made again and rewritten), so start-up goes on
    // meanwhile. Only a world's first call counts.
    static void Prepare(engine::World& world);
    static void Prepare(engine::World& world, const std::filesystem::path& cacheFile);
    // The world's sounds once they are made, without waiting; null before then.
    static const GameSounds* IfReady(const engine::World& world);
    // Stand-ins for a run nobody hears: every clip named and as long as the real one (so sources
    // play, loop and end as they would), all silence, made in no time and never cached.
    static const GameSounds& Silent();
    // The sounds for this world: its real ones (waiting for them) when its audio back end may be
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
