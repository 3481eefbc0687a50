/*
 * Runs one play of a level: it builds the level and the truck, counts the time down, and ends in a
 * win, a fail or a revive. The flags isPaused, isLevelComplete and isLevelFailed_ are shared by
 * nearly all of it; the clock reads them on each tick, and the win and fail paths set them before
 * starting their routines, so a second call returns early. Delays are coroutines that wait in real
 * time, so they run on whatever the time scale. Level content must exist before the truck, which
 * takes its place from it, and the clock starts last.
 */
#include "game/gameplay/GameManager.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/GearButton.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/Language.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/gameplay/AnimationEventTrigger.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/RunScreens.h"
#include "game/gameplay/TruckController.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// A stored flag: 1, also assumed when nothing is stored, means the hint is still to be learnt, and
// 0 means it is learnt.
constexpr const char* kDragKey = "Drag";
// How long the player steers (seconds of driving) before the drag hint counts as learnt.
constexpr float kSteerToLearnSeconds = 0.5f;

// An empty reference is skipped, so callers can pass scene slots that were never filled.
void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (auto* obj = o.get()) obj->setActive(shown);
}

void PlaySound(const engine::World& world, SoundType type) {
    if (auto* s = ZQSoundManager::Instance(world)) s->Play(type);
}

// Gives null when no screen service is registered, so the result must be tested before use.
engine::SceneObject* OpenScreen(const engine::World& world, RunScreen screen) {
    auto* screens = world.service<RunScreens>();
    return screens ? screens->Open(screen) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life of the run

void GameManager::onCreate() {
    // Time scale and audio pause belong to the world, not to this object, so a pause left by an
    // earlier run could otherwise carry over into this one.
    instance_.claim(this);
    world().time().timeScale = 1.0f;
    engine::setAudioPaused(world(), false);
}

void GameManager::onDestroy() { instance_.release(this); }

void GameManager::onStart() { StartLevel(); }

// The order matters: the level content comes first because CreateTruck reads its spawn place from
// it, the control mode is set once the truck exists, and the clock starts last. A missing level or
// truck is logged and the rest still runs.
void GameManager::StartLevel() {
    SetTimeScale(1.0f);
    startRoutine(TimeScaleGuard());

    auto* levels = LevelsManager::Instance(world());
    auto* vehicles = VehiclesManager::Instance(world());
    currentLevel = levels ? levels->currentSelectedLevel : nullptr;
    currentVehicle_ = vehicles ? vehicles->GetCurrentSelectedVehicle() : nullptr;
    // Kept for the cut scene, which uses this index to pick the matching entry of cutSceneTrucks;
    // the two lists must therefore stay in the same order.
    if (currentVehicle_ && vehicles) currentSelectedTruckIndex = vehicles->GetCurrentVehicleIndex(*currentVehicle_);

    if (currentLevel) {
        LevelLoadResult loaded = LoadLevelFile(Context(world()).contentDir, currentLevel->levelPrefab);
        if (loaded.file) {
            engine::SceneObject& content = BuildLevelContent(world(), *loaded.file);
            currentLevelPrefab_.reset(&content);
            timer = currentLevel->levelTime;
            auto* handler = content.getComponent<LevelHandler>();
            if (handler && handler->canCutSceneShow && cutSceneTrucks.empty())
                for (engine::SceneObject* t : BuildCutSceneTrucks(world())) cutSceneTrucks.emplace_back(t);
        } else {
            levelProblem_ = loaded.problem;
            engine::log::error("GamePlay", "the level cannot be played: " + loaded.problem);
        }
    } else {
        levelProblem_ = "no level was chosen";
        engine::log::warn("GamePlay", "no level was chosen; the run has no level and no truck");
    }

    // Both are needed: the record says which truck to build and the level content says where. The
    // failed level was already reported above, so only a missing record is logged here.
    if (currentVehicle_ && currentLevelPrefab_) {
        CreateTruck(*currentVehicle_);
    } else if (!currentVehicle_) {
        engine::log::warn("GamePlay", "no truck record is chosen; the run has no truck");
    }

    if (auto* app = AppDataManager::Instance(world())) VehicleControls(app->CURRENT_CONTROLS());
    // The panel's state follows where the scene put it, so the first toggle hides a shown panel.
    if (auto* panel = image_MobileScreen.get(); panel && transform_MobileEnable)
        isMobileEnabled_ = panel->object().transform().position == transform_MobileEnable->transform().position;
    started_ = true;
    // A run without level content has nothing to count down for.
    if (currentLevelPrefab_) StartLevelClock();
}

void GameManager::CreateTruck(const Vehicle& record) {
    auto* handler = currentLevelPrefab_->getComponent<LevelHandler>();
    glm::vec3 position = currentLevelPrefab_->worldPosition();
    // Position and rotation have different sources. The position is the spawner's, or the content
    // root's without one, raised by 0.3; the rotation is that of the content's first child, or the
    // root's when it has no children. Turning the spawner does not turn the truck.
    if (handler && handler->vehicleSpawner) position = handler->vehicleSpawner->worldPosition();
    position.y += 0.3f;
    glm::quat rotation = currentLevelPrefab_->worldRotation();
    if (auto* first = currentLevelPrefab_->child(0)) rotation = first->worldRotation();

    // Building and equipping happen inside one instantiate call, so the code below only meets a
    // truck that is already equipped.
    engine::SceneObject& truck = world().instantiate([&](engine::World& w) -> engine::SceneObject& {
        engine::SceneObject& t = BuildTruck(w, record.vehiclePrefab, position, rotation);
        EquipPlayerTruck(t);
        return t;
    });
    vehicle.reset(&truck);
    const float size = AppDataManager::Instance(world()) ? AppDataManager::Instance(world())->vehicleSize : 1.0f;
    world().tweens().scaleTo(truck, glm::vec3(size), 0.5f).target(&truck);
    // The marker copies the truck's pose as built, including the 0.3 lift, not that of the
    // spawner.
    if (auto* marker = currentPosition.get()) {
        marker->setWorldPosition(truck.worldPosition());
        marker->setWorldRotation(truck.worldRotation());
    }
    carAudioSource_.reset(truck.findChild("All Audio Sources"));
    // The on-screen controls exist before the truck does, so they have to be pointed at it here;
    // without this they would have no link to the new truck.
    if (auto* c = controls()) c->setTarget(truck.getComponent<engine::VehiclePhysics>());
}

void GameManager::onUpdate() { WatchDragHint(); }

// Nothing else ever clears the drag hint: once the player has steered for a moment of real
// driving, the hint has done its job, so it is stored as learnt and pausing works from then on.
void GameManager::WatchDragHint() {
    // Once steeredForHint_ is set this returns at once, so the store is touched at most once per
    // run.
    if (steeredForHint_ || isPaused || isLevelComplete || isLevelFailed_) return;
    auto* vp = truckPhysics();
    if (!vp) return;
    if (std::fabs(vp->input().steer) < 0.2f) return;
    // The time adds up over separate turns and is not reset when the wheel goes straight: 0.3 s to
    // the left and a later 0.3 s to the right reach the 0.5 s limit. A steer below 0.2 either way
    // adds nothing.
    steerHeldSeconds_ += world().time().unscaledDeltaTime;
    if (steerHeldSeconds_ < kSteerToLearnSeconds) return;
    steeredForHint_ = true;
    engine::PreferenceStore& store = Prefs(world());
    // Written only when the flag is not already 0, which spares a needless write for players who
    // learnt it in an earlier run. The hand is hidden in both cases.
    if (store.getInt(kDragKey, 1) != 0) {
        store.setInt(kDragKey, 0);
        engine::log::info("GamePlay", "the drag hint is learnt; pausing is on from now");
    }
    if (auto* hand = dragHand.get()) hand->object().setActive(false);
}

void GameManager::SetTimeScale(float scale) { world().time().timeScale = scale; }

// Puts the scale back to 1 four times, at 0.1, 0.2, 0.3 and 0.4 s after the start, so any other
// scale set during that stretch is overwritten.
engine::Routine GameManager::TimeScaleGuard() {
    for (int i = 0; i < 4; ++i) {
        co_await engine::WaitRealSeconds{0.1f};
        SetTimeScale(1.0f);
    }
}

// Looked up on each call rather than cached, so it follows the vehicle reference. It is null
// before the truck is built and in a run without one, and callers must test for that.
engine::VehiclePhysics* GameManager::truckPhysics() const {
    auto* t = vehicle.get();
    return t ? t->getComponent<engine::VehiclePhysics>() : nullptr;
}

engine::DrivingControls* GameManager::controls() const {
    auto* o = drivingControls.get();
    return o ? o->getComponent<engine::DrivingControls>() : nullptr;
}

void GameManager::Cue(HudCue cue) const {
    if (GameplayHudView* hud = LiveHud()) hud->ShowCue(cue);
}

GameplayHudView* GameManager::LiveHud() const {
    for (auto* hud : world().findComponents<GameplayHudView>(true)) {
        // The view type gives no access to its scene object, so the cast finds the component
        // behind it; this lets a HUD that is already destroyed be passed over for a live one.
        auto* c = dynamic_cast<engine::Component*>(hud);
        if (c && !c->object().destroyed()) return hud;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The clock

void GameManager::StartLevelClock() {
    // At most one clock: a revive while the old clock waits out its last second replaces it.
    if (clock_) stopRoutine(clock_);
    // The handle is kept so that a later start can stop this clock; two clocks at once would take
    // 2 s off the timer each second.
    clock_ = startRoutine(LevelClock());
}

// Each pass counts first and waits afterwards, so a 60 s level stands at 59 after the first pass.
// A win does not end the loop: it goes on ticking without counting, and StartMidLevelAgain relies
// on that to resume the time. Only a fail ends it.
engine::Routine GameManager::LevelClock() {
    for (;;) {
        bool counted = false;
        // The clock waits in real time so that it ticks on through the game's own pauses; a
        // full-screen advert holds the whole game (engine::Time::held), and no driving time
        // passes under it either.
        if (!isPaused && !isLevelComplete && !world().time().held) {
            // Steps of exactly 1 land once in the alert window from 19 up to 20, whatever the
            // fraction: 60.5 gets there at 19.5. A level of less than 20 s never does.
            timer -= 1.0f;
            counted = true;
        }
        // Only a tick that really counted starts the alert, so blink cycles never stack while the
        // clock stands still at 19.
        if (counted && timer >= 19.0f && timer < 20.0f)
            if (auto* hud = LiveHud()) hud->StartTimerAlert();
        // LevelFailed sets isPaused, which keeps this branch from running again on a later pass.
        // The timer is then set to 0, because the last step may have gone below it: 0.5 becomes
        // -0.5.
        if (timer <= 0.0f && !isPaused) {
            LevelFailed();
            timer = 0.0f;
            if (auto* hud = LiveHud()) hud->StopTimerAlert();
        }
        co_await engine::WaitRealSeconds{1.0f};
        // Tested after the wait, so a failed run's clock lives on for up to a second; a revive in
        // that time finds it still running.
        if (isLevelFailed_) break;
    }
    // Cleared so that StartLevelClock does not try to stop a routine that has already ended.
    clock_ = {};
}

// ---------------------------------------------------------------------------------------------
// Stars and coins

int GameManager::StarsFor(float timeLeft, float levelTime) {
    // For a level of 120 s, 60 s or more left gives three stars, 48 s or more gives two, and
    // anything less gives one, even at 0. Both limits are inclusive.
    const float three = levelTime * 50.0f / 100.0f;
    const float two = levelTime * 40.0f / 100.0f;
    if (timeLeft >= three) return 3;
    if (timeLeft >= two) return 2;
    return 1;
}

int GameManager::CoinsFor(LevelType type, int levelIndex, int stars, int randomPart) {
    const int base = type == LevelType::EASY ? 100 : 150;
    // The index counts from 0, so the third easy level with 3 stars and a random part of 20 pays 3
    // * 100 + 3 * 20 = 360. Any other level type would pay 3 * 150 + 60 = 510.
    return (levelIndex + 1) * base + stars * randomPart;
}

int GameManager::AchievedStars() const { return StarsFor(timer, currentLevel ? currentLevel->levelTime : 0.0f); }

int GameManager::EarnCoins() {
    int index = 0;
    // A negative index is raised to 0, so such a level pays as the first one; without that, an
    // index of -1 would make the base part 0.
    if (currentLevel)
        if (auto* levels = LevelsManager::Instance(world())) index = std::max(0, levels->GetLevelIndex(*currentLevel));
    const int stars = AchievedStars();
    // Drawn afresh on each call, so two calls for the same win can give different sums.
    // ShowWinScreen calls once and passes that result on.
    const int r = world().random().range(10, 50);  // 10 to 49 inclusive
    return CoinsFor(currentLevel ? currentLevel->type : LevelType::FREE, index, stars, r);
}

// ---------------------------------------------------------------------------------------------
// Win and fail

void GameManager::LevelCompleted() {
    if (isLevelComplete) return;
    // A run that has failed cannot be won behind its fail screen.
    if (isLevelFailed_) return;
    // Set before the routines start, which blocks a second win and also stops the clock from
    // counting. The time shown 2.5 s later is therefore the time at the moment of winning.
    isLevelComplete = true;
    startRoutine(WinScreenRoutine(false));
    startRoutine(WinFireRoutine());
    WinEffects();
}

void GameManager::CompleteMidLevel() {
    if (isLevelComplete || isLevelFailed_) return;
    // Same path as a full win, but the true passed on selects the mid-level screen and skips the
    // call that tells LevelsManager the level is completed.
    isLevelComplete = true;
    isCutSceneLevelCompeleted = true;
    startRoutine(WinScreenRoutine(true));
    startRoutine(WinFireRoutine());
    WinEffects();
}

// Runs at the moment of winning, 2.5 s before the screen opens. StartMidLevelAgain brings the
// truck's audio back.
void GameManager::WinEffects() {
    SetShown(winingParticles, true);
    PlaySound(world(), SoundType::Win);
    SetShown(carAudioSource_, false);
}

engine::Routine GameManager::WinScreenRoutine(bool midLevel) {
    winPending_ = true;
    co_await engine::WaitRealSeconds{2.5f};
    winPending_ = false;
    if (auto* truck = TruckController::Instance(world())) truck->KillFinishTween();
    SetTimeScale(1.0f);
    ShowWinScreen(midLevel);
}

void GameManager::ShowWinScreen(bool midLevel) {
    engine::SceneObject* screen = OpenScreen(world(), midLevel ? RunScreen::MidLevelWin : RunScreen::Win);
    // Read in this order so that both come from the same clock value.
    const float levelTime = timer;
    const int coins = EarnCoins();
    const int stars = AchievedStars();
    // Everything the win changes in the player's progress (best time, stars, coins, the win
    // count, the next level unlocked and offered) is kept in one commit, so a crash, a quit or a
    // full disk never leaves half a win stored.
    Prefs(world()).transaction([&] {
        if (screen)
            if (auto* view = screen->getComponent<LevelWinView>()) view->Show(currentLevel, levelTime, coins, stars);
        if (!midLevel)
            if (auto* levels = LevelsManager::Instance(world()); levels && levels->currentSelectedLevel)
                levels->LevelCompleted();
    });
    // Keeps the same figures that were handed to the screen, since working the coins out again
    // would draw a new random part.
    lastWin = {stars, coins, levelTime, midLevel};
    if (auto* v = ZQVibrationsManager::Instance(world())) v->Success();
    if (auto* vp = truckPhysics()) vp->stopEngine();
    StopReverseSound();
    engine::log::info("GamePlay", std::string(midLevel ? "stage" : "level") + " won with " + std::to_string(stars) +
                                      " star(s), " + std::to_string(coins) + " coins, " +
                                      FormatToTimeString(levelTime) + " left");
    // Raised last, so listeners find the progress stored and lastWin filled in.
    winScreenOpened.invoke();
}

engine::Routine GameManager::WinFireRoutine() {
    float at = 0.0f;
    // These are times since the win, not gaps, so each wait is the difference from the one before:
    // 0.2, 0.3, 0.5 and 0.2 s.
    for (float next : {0.2f, 0.5f, 1.0f, 1.2f}) {
        co_await engine::WaitRealSeconds{next - at};
        at = next;
        PlaySound(world(), SoundType::WinFire);
    }
}

void GameManager::LevelFailed() {
    if (isLevelComplete) return;
    // Already failing: one fail routine is enough, and only one screen may open.
    if (isLevelFailed_) return;
    // Stops the countdown through the flag alone. The time scale is left as it is, so the scene
    // keeps moving during the 1.5 s before a screen opens.
    isPaused = true;
    isLevelFailed_ = true;
    startRoutine(FailRoutine());
}

engine::Routine GameManager::FailRoutine() {
    // A count rather than a flag, because a revive followed by a new fail within 1.5 s leaves two
    // of these routines waiting at once.
    ++failPending_;
    co_await engine::WaitRealSeconds{1.5f};
    --failPending_;
    // A revive or a win may have come in meanwhile.
    if (!isLevelFailed_ || isLevelComplete) co_return;
    // isLevelFail does not say that the run has failed, which is isLevelFailed_; it only chooses
    // between the lose screen and the revive offer.
    OpenScreen(world(), isLevelFail ? RunScreen::Lose : RunScreen::Revive);
    if (auto* v = ZQVibrationsManager::Instance(world())) v->Failure();
    StopReverseSound();
    engine::log::info("GamePlay", std::string("the run failed; ") +
                                      (isLevelFail ? "the lose screen" : "the revive offer") + " opens");
    failScreenOpened.invoke();
}

void GameManager::ReviveGame() {
    // Only a failed run is revived: a late reward (an advert closed after the run went on or was
    // won) must not refill the clock or reopen the HUD over another screen.
    if (!isLevelFailed_ || isLevelComplete) {
        engine::log::info("GamePlay", "a revive arrived while the run was not failed; nothing changes");
        return;
    }
    // Both flags must be cleared before the clock starts: with isLevelFailed_ still set the loop
    // would end after its first wait, and with isPaused set its first tick would not count.
    isLevelFailed_ = false;
    // A revive gives back the whole level time, not what was left at the fail.
    timer = currentLevel ? currentLevel->levelTime : 0.0f;
    isPaused = false;
    StartLevelClock();
    OpenScreen(world(), RunScreen::Hud);
    SetTimeScale(1.0f);
    // A fail volume stopped the engine; the revived truck drives again.
    if (auto* vp = truckPhysics()) vp->startEngine();
}

void GameManager::PauseGame() {
    // The scale and the flag are both needed: the scale stops the world, but the clock waits in
    // real time and is held only by isPaused.
    SetTimeScale(0.0f);
    isPaused = true;
    StopReverseSound();
}

void GameManager::ResumeGame() {
    SetTimeScale(1.0f);
    isPaused = false;
}

void GameManager::EnableMobileDrag() {
    SetShown(mobileDrag, true);
    SetShown(drivingControls, true);
}

void GameManager::DisableMobileDrag() {
    SetShown(mobileDrag, false);
    SetShown(drivingControls, false);
}

void GameManager::VehicleControls(VehicleControlType type) {
    // An unknown control type, such as a stale stored number, leaves the present mode alone.
    if (!IsKnownControlType(type)) return;
    // Converted by number, so the two enums must keep the same values in the same order.
    if (auto* c = controls()) c->setMode(static_cast<engine::ControlMode>(static_cast<int>(type)));
}

std::string GameManager::FormatToTimeString(float seconds) {
    // 3725.9 becomes 01:02:05. Zero and negative times give 00:00:00, and the hours wrap at 24, so
    // 90000 s (25 hours) reads 01:00:00.
    long long whole = seconds > 0.0f ? static_cast<long long>(seconds) : 0;  // fractions dropped
    const long long h = (whole / 3600) % 24;
    const long long m = (whole / 60) % 60;
    const long long s = whole % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

// Adds to this run's tally only; the stored balance is not changed here.
void GameManager::CoinsPicked() { collectedCoin += 10; }

// ---------------------------------------------------------------------------------------------
// Instruction panel

void GameManager::MobileScreenEnable_Disable() { startRoutine(PanelRoutine()); }

engine::Routine GameManager::PanelRoutine() {
    co_await engine::WaitRealSeconds{2.0f};
    // The state is read after the 2 s wait, not at the call, so a change made in between decides
    // which way the panel goes.
    if (isMobileEnabled_) {
        isMobileEnabled_ = false;
        SlidePanel(transform_MobileDisable.get());
    } else {
        isMobileEnabled_ = true;
        SlidePanel(transform_MobileEnable.get());
        PlaySound(world(), SoundType::MessageNotification);
    }
}

void GameManager::MobileDisbaled() {
    isMobileEnabled_ = false;
    if (auto* panel = image_MobileScreen.get(); panel && transform_MobileDisable) {
        // A slide still under way has to be stopped first, or it would go on moving the panel
        // after it has been put in its hidden place.
        world().tweens().killTweensOf(&panel->object());
        panel->object().transform().position = transform_MobileDisable->transform().position;
    }
}

void GameManager::SlidePanel(engine::SceneObject* to) {
    auto* panel = image_MobileScreen.get();
    if (!panel || !to) return;
    world().tweens().moveTo(panel->object(), to->transform().position, 0.4f).target(&panel->object()).realTime();
}

// ---------------------------------------------------------------------------------------------
// Fuel

void GameManager::FuelSystemActivate() {
    auto* app = AppDataManager::Instance(world());
    if (!app) return;
    // A balance equal to the price is enough: with a price of 500, 500 coins buy fuel and 499 are
    // refused.
    if (app->COINS() < fuelPrice) {
        // No fuel and no coins taken, and the station is spent; but the player learns why, on the
        // price sign, rather than driving off wondering whether the stop counted.
        if (auto* sign = fuelRefusedSign.get()) {
            const std::string price = engine::withThousands(static_cast<long long>(fuelPrice));
            if (auto* t = sign->findChild("Text_FuelPrice"))
                if (auto* text = t->getComponent<engine::ui::Text>())
                    text->text = Fill(world(), N_("Fuel %s"), {price});
            sign->setActive(true);
            if (auto* screens = world().service<RunScreens>())
                screens->Refuse(*sign, Fill(world(), N_("Not enough coins for fuel: %s needed"), {price}));
            // Restarts the notice time, so a second refusal is shown in full instead of being cut
            // short by the first one's timer.
            if (fuelRefused_) stopRoutine(fuelRefused_);
            fuelRefused_ = startRoutine(FuelRefusedRoutine());
        }
        return;
    }
    // The whole price is taken before the filling starts, and nothing is given back if the fill is
    // later replaced.
    app->AddCoins(-static_cast<std::int64_t>(fuelPrice));
    SetShown(fuelPanel, true);
    // A second fill replaces the first rather than running beside it.
    if (fuelCoroutine_) stopRoutine(fuelCoroutine_);
    fuelCoroutine_ = startRoutine(FuelRoutine());
}

engine::Routine GameManager::FuelRefusedRoutine() {
    co_await engine::WaitRealSeconds{kRefusalNoticeSeconds};
    SetShown(fuelRefusedSign, false);
    fuelRefused_ = {};
}

engine::Routine GameManager::FuelRoutine() {
    // Starts from what the bar shows now, so a replaced fill carries on from the same point, and a
    // bar that is already full closes the panel on the first pass.
    float fill = fuelProgressBar ? fuelProgressBar->fillAmount() : 0.0f;
    co_await engine::WaitRealSeconds{0.02f};
    for (;;) {
        // From empty this takes 112 steps, since 111 * 0.009 is 0.999, and so at least 2.24 s. The
        // clamp makes the last step land on exactly 1, which the end test below needs.
        fill = std::clamp(fill + 0.009f, 0.0f, 1.0f);
        if (auto* bar = fuelProgressBar.get()) {
            bar->setFillAmount(fill);
            // Read back so that the text shows what the bar really holds. Without a bar the local
            // value still climbs and ends the loop.
            fill = bar->fillAmount();
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(fill) * 100.0);
        if (auto* text = text_FuelProgress.get()) text->text = buf;
        if (fill >= 1.0f) {
            SetShown(fuelPanel, false);
            break;
        }
        co_await engine::WaitRealSeconds{0.02f};
    }
    fuelCoroutine_ = {};
}

void GameManager::Add_Fuel_In_Tank() {
    SetShown(fuelTankPanel, true);
    auto* truck = TruckController::Instance(world());
    if (truck) SetShown(truck->fuelNull, true);
    if (tank_) stopRoutine(tank_);
    tank_ = startRoutine(TankRoutine());
}

engine::Routine GameManager::TankRoutine() {
    co_await engine::WaitRealSeconds{6.0f};
    auto* truck = TruckController::Instance(world());
    engine::SceneObject* hoses = truck ? truck->fuelNull.get() : nullptr;
    if (hoses) {
        // The hoses need a fixed layout: the first child of each hose's first child is hidden and
        // the animator on the hose itself gets the flag. Missing levels are skipped.
        for (engine::SceneObject* hose : hoses->children()) {
            if (auto* first = hose->child(0))
                if (auto* grand = first->child(0)) grand->setActive(false);
            if (auto* anim = hose->getComponent<engine::Animator>()) anim->setBool("FuelOut", true);
        }
    }
    // Leaves time for the hose animation before the hoses are hidden; the whole delivery takes 6 +
    // 2.5 = 8.5 s.
    co_await engine::WaitRealSeconds{2.5f};
    if (truck && truck->fuelNull) truck->fuelNull->setActive(false);
    // The delivery must not lift a pause, the fail screen's freeze or the finish.
    if (!isPaused && !isLevelFailed_ && !isLevelComplete) SetTimeScale(1.0f);
    SetShown(fuelTankPanel, false);
    tank_ = {};
}

// ---------------------------------------------------------------------------------------------
// Cut scene and mid-level stage

void GameManager::ShowCutScene() {
    // The truck is brought to a stop at once, because it stays visible for another 0.6 s before
    // CutSceneRoutine hides it.
    if (auto* vp = truckPhysics()) {
        vp->currentGear = 0;
        vp->setSpeedKmh(0.0f);
        vp->setEngineRunning(false);
    }
    startRoutine(CutSceneRoutine());
}

engine::Routine GameManager::CutSceneRoutine() {
    co_await engine::WaitRealSeconds{0.6f};
    auto* handler = LevelHandler::Instance(world());
    SetShown(vehicle, false);
    engine::SceneObject* dummy = nullptr;
    if (currentSelectedTruckIndex >= 0 && currentSelectedTruckIndex < static_cast<int>(cutSceneTrucks.size()))
        dummy = cutSceneTrucks[static_cast<std::size_t>(currentSelectedTruckIndex)].get();
    if (dummy) {
        dummy->setActive(true);
        if (handler && handler->pickPoint) {
            dummy->setWorldPosition(handler->pickPoint->worldPosition());
            dummy->setWorldRotation(handler->pickPoint->worldRotation());
        }
    }
    if (handler) SetShown(handler->pickPoint, false);
    if (dummy && handler)
        if (auto* d = dummy->getComponent<DummyTruckHandler>()) {
            // The cast turns a negative loader number into a very large one, so the single
            // comparison below rejects it along with those past the end.
            const auto i = static_cast<std::size_t>(handler->currentLoader);
            if (i < d->dummyTrailerList.size()) SetShown(d->dummyTrailerList[i], true);
        }
    StopReverseSound();
    if (handler) SetShown(handler->cutSceneTimeLine, true);
}

void GameManager::EndCutScene() {
    auto* vp = truckPhysics();
    if (vp) vp->setEngineRunning(true);
    if (auto* handler = LevelHandler::Instance(world())) handler->LoadTanker();
    if (currentSelectedTruckIndex >= 0 && currentSelectedTruckIndex < static_cast<int>(cutSceneTrucks.size()))
        SetShown(cutSceneTrucks[static_cast<std::size_t>(currentSelectedTruckIndex)], false);
    SetShown(vehicle, true);
    vp = truckPhysics();
    PressGear(false);
    if (vp) vp->setEngineRunning(true);
    PressGear(true);
}

// The dashboard's gear lever: the on-screen gear button when the scene gave one, else the truck's
// own lever.
void GameManager::PressGear(bool up) {
    engine::SceneObject* holder = gearDownButton.get();
    if (auto* button = holder ? holder->getComponentInChildren<engine::GearButton>(true) : nullptr) {
        up ? button->gearUp() : button->gearDown();
        return;
    }
    // A holder without a button may carry the vehicle component itself, and that one is preferred
    // to the player's truck.
    engine::VehiclePhysics* lever = holder ? holder->getComponent<engine::VehiclePhysics>() : nullptr;
    if (!lever) lever = truckPhysics();
    if (lever) up ? lever->gearUp() : lever->gearDown();
}

void GameManager::StartMidLevelAgain() {
    // Clearing this flag lets the clock, which kept ticking through the win, count again. The
    // timer is not refilled, so the next stage runs on the time that was left.
    isLevelComplete = false;
    isCutSceneLevelCompeleted = false;
    SetShown(carAudioSource_, true);
    if (auto* vp = truckPhysics()) vp->startEngine();
    OpenScreen(world(), RunScreen::Hud);
}

// ---------------------------------------------------------------------------------------------
// Sounds and the finish view

void GameManager::PlayReverseSound() {
    auto* source = reverseSoundEffect.get();
    auto* sounds = ZQSoundManager::Instance(world());
    // The setting and the volume are read at each play, so a change in the options applies from
    // the next time the truck reverses.
    if (!source || !sounds || !sounds->IsSoundEnabled()) return;
    source->setVolume(sounds->SOUND_VOLUME());
    source->play();
}

void GameManager::StopReverseSound() {
    // Does not look at the sound setting, so a sound begun before it was switched off can still be
    // stopped.
    if (auto* source = reverseSoundEffect.get()) source->stop();
}

void GameManager::FinishCameraActivate() {
    auto* cam = finishCamera.get();
    auto* content = currentLevelPrefab_.get();
    // Leaves before the driving camera is hidden, so a scene lacking either piece keeps its
    // driving view.
    if (!cam || !content) return;
    // The order of the level content's children carries meaning: the first gives the truck's
    // rotation in CreateTruck and the second is the finish viewpoint. Without a second child the
    // camera stays where it is.
    if (auto* second = content->child(1)) {
        cam->setWorldPosition(second->worldPosition());
        cam->setWorldRotation(second->worldRotation());
    }
    SetShown(drivingCamera, false);
}

}  // namespace game
