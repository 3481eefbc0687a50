#pragma once
// Plays a recorded level run again (--replay FILE): a fresh game in memory (the player's data
// folder is never touched) starts the recorded level with the recorded settings, seed and clocks,
// is fed the recorded frames and driving steps, and ends where the recording ended. The line it
// gives is the autoplay's; the recording's own end (result and drive hash) must come out again.

#include "game/autopilot/Autoplay.h"
#include "game/gameplay/RunRecord.h"

#include <cstdint>
#include <string>

namespace game {

struct ReplayOutcome {
    AutoplayLine line;
    std::uint64_t hash = 0;          // engine::physicsHash at the replay's end
    std::uint64_t recordedHash = 0;  // the recording's
    bool matches = false;            // the same result, stars, coins, clock and hash as recorded
    std::string problem;             // why the run could not be played (no such level, ...)
};

// Exit status as the command line gives it: 0 won or stopped, 1 lost, 2 not playable; a replay
// that ends otherwise than its recording is 1, with `matches` false.
int PlayReplay(const LaunchOptions& options, const RunRecord& record, ReplayOutcome& outcome, bool window = false);

}  // namespace game
