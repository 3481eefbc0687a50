#pragma once
// Records every level run of a world (RunRecord): from the frame the "GamePlay" scene comes in
// until the run ends (won, failed, or left: another scene, the game closing). The app's frame
// loop hands it each frame before the step (beforeFrame); the driving controls tell it each step.
// A won or failed run ends one frame after its screen opened, as the autoplay sees it. An ended
// run is written to the data folder as the level's last run, and as its best when it is the
// fastest win yet (the ghost drives that one).
//
// Given a recorded run (replay), it plays it again instead: the same start, the recorded frames
// fed in place of the devices, the controls fed the recorded steps; the run ends by the same
// rules, and its end (result, hash) can be set against the recording's.

#include "engine/core/World.h"
#include "game/gameplay/RunRecord.h"

#include <functional>
#include <memory>

namespace game {

class RunRecorder : public engine::System {
public:
    // Adds the recorder to the world as a service and a system (once).
    static RunRecorder& Install(engine::World& world);
    static RunRecorder* Of(engine::World& world) { return world.service<RunRecorder>(); }

    explicit RunRecorder(engine::World& world);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The next level run plays this recording again (nothing is written).
    void replay(std::shared_ptr<const RunRecord> record);
    bool replaying() const { return static_cast<bool>(source_); }

    // From the app's frame loop, before each step: the frame's seconds in, the seconds to step out.
    float beforeFrame(float seconds);
    // The game closes: a run under way ends as it stands.
    void close();

    // A run is under way.
    bool running() const { return running_; }
    // The last run that ended (its start, inputs and end), and how many have ended.
    const RunRecord& lastRun() const { return last_; }
    int runsEnded() const { return runsEnded_; }
    // Physics steps of the run under way so far (the ghost keeps time by them).
    long stepsOfRun() const { return stepsOfRun_; }
    // A replay has played all its recorded frames.
    bool replayExhausted() const { return source_ && cursor_ >= source_->frames.size(); }

    void input(engine::World& world) override;
    void fixedStep(engine::World& world, float dt) override;
    void animate(engine::World& world) override;
    void late(engine::World& world) override;
    void sceneUnloading(engine::World& world) override;
    bool coversScreen(const engine::World& world) const override;

private:
    void begin();
    void end();
    void abandon();
    void watchControls();
    void closeButtonPressed(int kit);
    void writeFiles() const;

    engine::World& world_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    bool running_ = false;
    RunRecord run_;
    RunRecord last_;
    int runsEnded_ = 0;
    long framesOfRun_ = 0;
    long endAtFrame_ = -1;
    long stepsOfRun_ = 0;
    std::uint8_t closesBefore_ = 0;
    bool fed_ = false;  // beforeFrame ran for the coming frame
    engine::Event<>::Id winId_ = 0, failId_ = 0;

    std::shared_ptr<const RunRecord> source_;
    std::size_t cursor_ = 0;      // the next recorded frame
    std::size_t stepCursor_ = 0;  // the next recorded step
    bool replayHeld_ = false;
    std::uint8_t replayDuring_ = 0;
};

}  // namespace game
