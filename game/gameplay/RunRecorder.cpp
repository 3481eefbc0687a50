#include "game/gameplay/RunRecorder.h"

#include "engine/core/Log.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/StateHash.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GhostTruck.h"

#include <array>

namespace game {

namespace {

// One frame of what the player did, as the recording keeps it: its pointer events and keys are
// those fed for the coming frame, or those of the frame just begun when a test steps by hand.
RunRecord::Frame Captured(const engine::Input& in, float seconds, std::vector<engine::PointerEvent> pointers,
                          const engine::Input::KeyState& keys, std::uint8_t closes) {
    RunRecord::Frame f;
    f.seconds = seconds;
    f.pointers = std::move(pointers);
    f.keys = keys;
    f.axes = in.axes();
    f.screen = in.screenSize();
    f.bandTop = in.reservedTop();
    f.bandBottom = in.reservedBottom();
    f.closes = closes;
    return f;
}

// The stored values a level run reads that change how it goes: the coins (a revive or a fuel
// stop is bought with them), the control scheme, the hints a first run shows, the camera's view.
// The rest (volumes, vibration, quality) change what is seen and heard, never the run.
constexpr std::array<const char*, 7> kRunSettings{
    "COINS", "CURRENT_CONTROLS", "currentSelectedVehicle", "Drag", "ParkHint", "CameraView", "RouteMap"};

// Two hours of frames at 60 a second: a level left running longer is not kept (its recording
// would grow without end).
constexpr std::size_t kMaxRecordedFrames = 2u * 3600u * 60u;

std::array<engine::ads::AdSandbox*, 2> Kits(engine::World& world) {
    return {world.service<engine::ads::AdMobSandbox>(), world.service<engine::ads::IronSourceSandbox>()};
}

}  // namespace

RunRecorder& RunRecorder::Install(engine::World& world) {
    if (RunRecorder* r = Of(world)) return *r;
    auto recorder = std::make_shared<RunRecorder>(world);
    world.setService<RunRecorder>(recorder);
    world.addSystem(*recorder);
    return *recorder;
}

RunRecorder::RunRecorder(engine::World& world) : world_(world) {
    // The world holds the recorder as a service and ends with it: what it hands out checks that
    // the recorder is still there instead of being taken back.
    world.sceneLoaded().subscribe([this, alive = std::weak_ptr<char>(alive_)](const std::string& name) {
        if (!alive.expired() && name == "GamePlay") begin();
    });
}

RunRecorder::~RunRecorder() = default;

void RunRecorder::replay(std::shared_ptr<const RunRecord> record) { source_ = std::move(record); }

void RunRecorder::begin() {
    running_ = true;
    framesOfRun_ = 0;
    endAtFrame_ = -1;
    stepsOfRun_ = 0;
    closesBefore_ = 0;
    cursor_ = 0;
    stepCursor_ = 0;
    run_ = {};
    run_.gameVersion = TANKER_VERSION;
    engine::Time& t = world_.time();
    if (source_) {
        // Start where the recording started: the same clocks, the same draws from here on.
        t.unscaledTime = source_->unscaledTime;
        t.time = source_->scaledTime;
        t.fixedTime = source_->fixedTime;
        t.frameCount = source_->frameCount;
        world_.setFixedAccumulator(source_->accumulator);
        run_.seed = source_->seed;
    } else {
        // The level's own seed, drawn from the game's: the draws of the run repeat from it,
        // whatever the menus drew before.
        run_.seed = world_.random().engine()();
    }
    world_.random().seed(run_.seed);
    run_.unscaledTime = t.unscaledTime;
    run_.scaledTime = t.time;
    run_.fixedTime = t.fixedTime;
    run_.accumulator = world_.fixedAccumulator();
    run_.frameCount = t.frameCount;
    if (auto* levels = LevelsManager::Instance(world_); levels && levels->currentSelectedLevel) {
        run_.mode = levels->currentSelectedLevel->type;
        // Its place in the list its mode plays from: a FREE level's progress index is 0 for all of
        // them, but its replay must name the one that was driven.
        run_.levelIndex = std::max(0, levels->ListOf(run_.mode).indexOf(*levels->currentSelectedLevel));
    }
    if (auto* store = world_.service<engine::PreferenceStore>()) {
        run_.truck = store->getInt(VehiclesManager::kCurrentSelectedVehicleKey, 0);
        for (const char* key : kRunSettings) {
            if (!store->hasKey(key)) continue;
            RunRecord::Setting s;
            s.key = key;
            s.whole = store->getInt(key, 0);
            run_.settings.push_back(s);
        }
    }
    watchControls();
    if (auto* gm = GameManager::Instance(world_)) {
        winId_ = gm->winScreenOpened.subscribe([this, gm] {
            if (!gm->lastWin.midLevel) endAtFrame_ = framesOfRun_ + 1;
        });
        failId_ = gm->failScreenOpened.subscribe([this, gm] {
            if (gm->isLevelFail) endAtFrame_ = framesOfRun_ + 1;
        });
    }
    // The advert kits come with the scenes' ads manager: their close buttons are heard from here.
    const auto kits = Kits(world_);
    for (int i = 0; i < 2; ++i)
        if (engine::ads::AdSandbox* kit = kits[static_cast<std::size_t>(i)])
            kit->onCloseButton = [this, i, alive = std::weak_ptr<char>(alive_)] {
                if (!alive.expired()) closeButtonPressed(i);
            };
    if (!source_) MaybeAddGhost(world_, run_.mode, run_.levelIndex);
}

void RunRecorder::watchControls() {
    auto* gm = GameManager::Instance(world_);
    engine::DrivingControls* controls = gm ? gm->controls() : nullptr;
    if (!controls) return;
    if (source_) {
        controls->setFeed([this] {
            if (stepCursor_ >= source_->steps.size()) return engine::DrivingInput{};
            return source_->steps[stepCursor_++];
        });
    }
    controls->setStepWatcher([this](const engine::DrivingInput& in) {
        if (running_) run_.steps.push_back(in);
    });
}

float RunRecorder::beforeFrame(float seconds) {
    if (!running_) return seconds;
    fed_ = true;
    engine::Input& in = world_.input();
    if (source_) {
        if (cursor_ >= source_->frames.size()) return seconds;
        const RunRecord::Frame& f = source_->frames[cursor_++];
        in.replaceComing(f.pointers, f.keys);
        for (std::size_t a = 0; a < f.axes.size(); ++a) in.setAxis(static_cast<engine::Axis>(a), f.axes[a]);
        in.setScreenSize(f.screen);
        in.setReservedBands(f.bandTop, f.bandBottom);
        replayHeld_ = f.held;
        replayDuring_ = f.closes & (RunRecord::kCloseFirstDuring | RunRecord::kCloseSecondDuring);
        const auto kits = Kits(world_);
        if ((f.closes & RunRecord::kCloseFirstBefore) && kits[0]) kits[0]->closeFullScreen();
        if ((f.closes & RunRecord::kCloseSecondBefore) && kits[1]) kits[1]->closeFullScreen();
        seconds = f.seconds;
    }
    run_.frames.push_back(Captured(in, seconds, in.pendingPointers(), in.comingKeys(), closesBefore_));
    closesBefore_ = 0;
    if (run_.frames.size() >= kMaxRecordedFrames) abandon();
    return seconds;
}

void RunRecorder::closeButtonPressed(int kit) {
    if (!running_ || source_) return;
    if (world_.inFrame()) {
        if (!run_.frames.empty())
            run_.frames.back().closes |= kit == 0 ? RunRecord::kCloseFirstDuring : RunRecord::kCloseSecondDuring;
    } else {
        closesBefore_ |= kit == 0 ? RunRecord::kCloseFirstBefore : RunRecord::kCloseSecondBefore;
    }
}

void RunRecorder::input(engine::World& world) {
    if (!running_) return;
    if (!fed_ && !source_) {
        // Stepped by hand (a test's own loop): the frame as it came in is what was fed.
        const engine::Input& in = world.input();
        run_.frames.push_back(
            Captured(in, world.time().unscaledDeltaTime, in.pointerEvents(), in.frameKeys(), closesBefore_));
        closesBefore_ = 0;
    }
    fed_ = false;
    if (run_.frames.empty()) return;
    run_.frames.back().held = world.time().held;
    ++framesOfRun_;
}

bool RunRecorder::coversScreen(const engine::World&) const { return running_ && source_ && replayHeld_; }

void RunRecorder::fixedStep(engine::World&, float) {
    if (!running_) return;
    if (stepsOfRun_++ % RunRecord::kPoseEvery != 0) return;
    RunRecord::Pose pose;
    if (auto* gm = GameManager::Instance(world_))
        if (engine::SceneObject* truck = gm->vehicle.get()) {
            pose.position = truck->worldPosition();
            pose.rotation = truck->worldRotation();
        }
    run_.poses.push_back(pose);
}

void RunRecorder::animate(engine::World&) {
    if (!running_ || !replayDuring_) return;
    // The close button as the autopilot pressed it, within the frame.
    const auto kits = Kits(world_);
    if ((replayDuring_ & RunRecord::kCloseFirstDuring) && kits[0]) kits[0]->closeFullScreen();
    if ((replayDuring_ & RunRecord::kCloseSecondDuring) && kits[1]) kits[1]->closeFullScreen();
    replayDuring_ = 0;
}

void RunRecorder::late(engine::World&) {
    if (running_ && endAtFrame_ >= 0 && framesOfRun_ >= endAtFrame_) end();
}

void RunRecorder::sceneUnloading(engine::World&) {
    // Left for another scene (home, restart, the next level): the run ends as it stands.
    if (running_) end();
}

void RunRecorder::abandon() {
    engine::log::info("Replay", "the level has run too long to be kept as a replay");
    if (auto* gm = GameManager::Instance(world_)) {
        gm->winScreenOpened.unsubscribe(winId_);
        gm->failScreenOpened.unsubscribe(failId_);
        if (engine::DrivingControls* controls = gm->controls()) controls->setStepWatcher({});
    }
    running_ = false;
    run_ = {};
}

void RunRecorder::close() {
    if (running_) end();
}

void RunRecorder::end() {
    running_ = false;
    auto* gm = GameManager::Instance(world_);
    if (gm) {
        gm->winScreenOpened.unsubscribe(winId_);
        gm->failScreenOpened.unsubscribe(failId_);
        if (engine::DrivingControls* controls = gm->controls()) {
            controls->setFeed({});
            controls->setStepWatcher({});
        }
    }
    if (gm && gm->lastWin.stars > 0 && !gm->lastWin.midLevel) {
        run_.result = "win";
        run_.stars = gm->lastWin.stars;
        run_.coins = gm->lastWin.coins;
        run_.timeLeft = gm->lastWin.timeLeft;
    } else {
        run_.result = gm && gm->isLevelFailedNow() ? "fail" : "stopped";
        run_.timeLeft = gm ? gm->timer : 0.0f;
    }
    run_.simSeconds = world_.time().unscaledTime - run_.unscaledTime;
    run_.hash = engine::physicsHash(world_);
    last_ = std::move(run_);
    run_ = {};
    ++runsEnded_;
    if (!source_) writeFiles();
}

void RunRecorder::writeFiles() const {
    auto* ctx = world_.service<GameContext>();
    if (!ctx || ctx->dataDir.empty()) return;
    const auto lastFile = LastRunFile(ctx->dataDir, last_.mode, last_.levelIndex);
    const std::vector<std::uint8_t> bytes = EncodeRunRecord(last_);  // packed once for both files
    if (std::string problem = WriteRunRecordBytes(lastFile, bytes); !problem.empty()) {
        engine::log::warn("Replay", "the run could not be kept in " + lastFile.string() + ": " + problem);
        return;
    }
    if (last_.result != "win") return;
    const auto bestFile = BestRunFile(ctx->dataDir, last_.mode, last_.levelIndex);
    RunRecord best;
    if (ReadRunRecord(bestFile, best).empty() && best.result == "win" && best.timeLeft >= last_.timeLeft) return;
    if (std::string problem = WriteRunRecordBytes(bestFile, bytes); !problem.empty())
        engine::log::warn("Replay", "the best run could not be kept in " + bestFile.string() + ": " + problem);
    else
        engine::log::info("Replay", "a new best run of " + std::string(LevelTypeName(last_.mode)) + " " +
                                        std::to_string(last_.levelIndex + 1) + " is kept for its ghost");
}

}  // namespace game
