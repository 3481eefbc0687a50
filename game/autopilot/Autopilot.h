#pragma once
// Plays the game by itself, as a player would: it looks at the screen on view and taps the button a
// player would tap next, by name, through the same pointer events a finger makes; in a level it
// drives the truck through the driving controls (LevelDriver), from what is on show. It closes
// full-screen adverts once they let it, waits out the intro, the cut scene and the advert break,
// continues after a stage, and goes on or home after a win. It logs each step.
//
// Two uses: a run from the menu through a number of levels and home again (--autopilot), and a
// single level played from its first frame to its win or fail (--autoplay).

#include "engine/core/Component.h"
#include "game/autopilot/LevelDriver.h"
#include "game/autopilot/NoviceDriver.h"
#include "game/data/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

struct AutopilotResult {
    bool done = false;
    bool won = false;
    int stars = 0;
    int coins = 0;
    float timeLeft = 0.0f;
};

class Autopilot : public engine::Component {
public:
    static Autopilot* Instance(const engine::World& world) { return instance_.get(world); }

    int levelsToPlay = 1;       // levels won before it goes home and stops
    bool singleLevel = false;   // stop at the first win or fail of a level, where it is
    float thinkSeconds = 0.4f;  // real seconds between taps, so each screen is seen
    int revivesAllowed = 0;     // revives bought with coins before it declines the offer

    int levelsWon() const { return levelsWon_; }
    bool finished() const { return finished_; }
    const AutopilotResult& result() const { return result_; }
    LevelDriver& driver() { return driver_; }
    // From now on a new player drives in the levels instead of the expert: the player from `seed`,
    // the slips of its drives from `slips`.
    void driveAsNovice(std::uint64_t seed, std::uint64_t slips = 0);
    bool novice() const { return novice_ != nullptr; }

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    bool tap(const std::string& button, const std::string& why);
    bool tapFirst(std::initializer_list<const char*> buttons, const std::string& why);
    void decide();
    void recordWin();

    static constexpr InstanceSlot<Autopilot> instance_{};
    LevelDriver driver_;
    std::unique_ptr<NoviceDriver> novice_;
    double nextMove_ = 0.0;
    int levelsWon_ = 0;
    int revivesUsed_ = 0;
    bool finished_ = false;
    bool winCounted_ = false;
    std::string lastScene_;
    std::string lastDoing_;
    std::string lastBlocked_;
    int lastGeneration_ = -1;
    AutopilotResult result_;
};

// Puts the autopilot into a world; it keeps itself across scene loads.
Autopilot& StartAutopilot(engine::World& world, int levelsToPlay = 1);

}  // namespace game
