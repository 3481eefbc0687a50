#pragma once
// Plays the game by itself: it looks at the screen on view and taps the button a player would
// tap next, by name, through the same pointer events a finger makes. Headless runs use it to
// show that the game can be played from the menu into a level and home again; it tells what it
// did on the log, one line a step.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"

#include <string>

namespace game {

class Autopilot : public engine::Component {
public:
    static Autopilot* Instance() { return instance_.get(); }

    int levelsToPlay = 1;   // levels won before it goes home and stops
    float thinkSeconds = 0.4f;  // real seconds between taps, so each screen is seen

    int levelsWon() const { return levelsWon_; }
    bool finished() const { return finished_; }

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void tap(const std::string& button, const std::string& why);
    void decide();

    static inline InstanceSlot<Autopilot> instance_;
    double nextMove_ = 0.0;
    int levelsWon_ = 0;
    bool finished_ = false;
    std::string lastScene_;
};

// Puts the autopilot into a world; it keeps itself across scene loads.
Autopilot& StartAutopilot(engine::World& world, int levelsToPlay = 1);

}  // namespace game
