#include "game/ui/level/Screen_GameplayHUD.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/InputBindings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameContext.h"
#include "game/data/Language.h"
#include "game/data/Level.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/LevelHandler.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/level/LevelStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The rig that carries the driving camera (the intro's rig is another).
CameraRig* DrivingRig(GameManager& run) {
    engine::SceneObject* cam = run.drivingCamera.get();
    return cam && cam->parent() ? cam->parent()->getComponent<CameraRig>() : nullptr;
}

}  // namespace

using namespace levelscreens;

void Screen_GameplayHUD::onCreate() { instance_.claim(this); }

void Screen_GameplayHUD::onDestroy() { instance_.release(this); }

void Screen_GameplayHUD::onEnable() {
    instance_.claim(this);
    SetTimeScale(world(), 1.0f);
    HideBars(world());
    GameManager* run = Run(world());
    if (run) run->isPaused = false;
    // Showing the HUD again starts no blinking, so the clock reads in its plain colour: a revive
    // gave the time back, and a blink cut short by the screen over the HUD left it red.
    SetTimerPulse(false);
    for (engine::ui::Text* t : {text_gaugeFull.get(), text_coinCue.get()})
        if (t) t->object().setActive(false);
    startRoutine(PrintTimer());
    ShowSpeedAndGear();

    if (engine::ui::Text* t = text_levelNumber.get()) {
        if (Level* level = SelectedLevel(world())) {
            if (level->type == LevelType::FREE) {
                t->text = N_("Free Mode");
                // Nine letters in the plate made for a two-digit number: a smaller size fits them.
                t->fontSize = kFreeModeFontSize;
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02d", std::max(0, SelectedLevelIndex(world())) + 1);
                t->text = buf;
            }
        }
    }

    engine::PreferenceStore& store = Prefs(world());
    if (!store.hasKey(kDragKey)) store.setInt(kDragKey, 1);
    if (store.getInt(kDragKey, 1) == 0 && run)
        if (engine::ui::Image* hand = run->dragHand.get()) hand->object().setActive(false);
}

void Screen_GameplayHUD::onUpdate() {
    // An empty instruction panel says nothing: it shows once the route has given it a text.
    GameManager* run = Run(world());
    if (!run) return;
    ShowSpeedAndGear();
    UpdateParkHint(*run);
    const engine::Input& input = world().input();
    if (engine::InputBindings::of(world()).pressed(input, engine::Action::Camera)) Button_CameraClicked();
    if (engine::ui::Text* t = text_cameraView.get())
        if (const CameraRig* rig = DrivingRig(*run)) t->text = CameraViewName(rig->view());
    engine::ui::Image* panel = run->image_MobileScreen.get();
    engine::ui::Text* text = run->text_instructionText.get();
    if (panel && text) panel->object().setActive(!text->text.empty());
}

// Taught once: it comes up as the first pad nears, stays until the gauge has filled on a pad, and
// is then stored as learnt.
void Screen_GameplayHUD::UpdateParkHint(GameManager& run) {
    engine::SceneObject* hint = parkHint.get();
    if (!hint) return;
    engine::PreferenceStore& store = Prefs(world());
    if (!parkHintShown_) {
        if (parkHintLearnt_.getInt(store, kParkHintKey, 0) != 0 || !PadNear(run)) return;
        parkHintShown_ = true;
        fillsWhenHintShown_ = run.gaugesFilled;
        hint->setActive(true);
        return;
    }
    if (!hint->activeSelf() || run.gaugesFilled <= fillsWhenHintShown_) return;
    hint->setActive(false);
    store.setInt(kParkHintKey, 1);
    engine::log::info("GamePlay", "the parking hint is learnt");
}

bool Screen_GameplayHUD::PadNear(GameManager& run) const {
    if (engine::ui::Image* gauge = run.pickFillBar.get(); gauge && gauge->object().activeInHierarchy()) return true;
    engine::SceneObject* truck = run.vehicle.get();
    LevelHandler* handler = LevelHandler::Instance(world());
    engine::SceneObject* point = handler ? handler->shownPoint() : nullptr;
    if (!truck || !point || !point->activeInHierarchy()) return false;
    glm::vec3 d = point->worldPosition() - truck->worldPosition();
    d.y = 0.0f;
    return glm::length(d) < kParkHintMetres;
}

std::string Screen_GameplayHUD::SpeedText(float kmh) {
    return std::to_string(static_cast<int>(std::lround(std::fabs(kmh))));
}

std::string Screen_GameplayHUD::GearText(int gear) { return gear < 0 ? "R" : gear == 0 ? "N" : "D"; }

void Screen_GameplayHUD::ShowSpeedAndGear() {
    if (!world().watched()) return;  // texts for the eye
    GameManager* run = Run(world());
    engine::VehiclePhysics* truck = run ? run->truckPhysics() : nullptr;
    if (!truck) return;
    if (engine::ui::Text* t = text_speed.get()) t->text = SpeedText(truck->speedKmh());
    if (engine::ui::Text* t = text_gear.get()) t->text = GearText(truck->currentGear);
}

void Screen_GameplayHUD::onDisable() {
    // The routines end with the screen; so do their blinking cycles.
    alerts_.clear();
    ShowBars(world());
}

engine::Routine Screen_GameplayHUD::PrintTimer() {
    for (;;) {
        if (GameManager* run = Run(world()))
            if (engine::ui::Text* t = text_levelTimer.get()) t->text = TimeText(run->timer);
        co_await engine::WaitRealSeconds{1.0f};
    }
}

void Screen_GameplayHUD::StartTimerAlert() {
    // A hidden screen runs no routines: the call starts nothing then.
    if (!object().activeInHierarchy()) return;
    const std::uint64_t cycle = nextCycle_++;
    engine::RoutineHandle h = startRoutine(TimeAlert_Delay(cycle));
    // An empty handle means no routine started, so it is neither listed nor counted by
    // alertCycles.
    if (h) alerts_.push_back({cycle, h});
}

// Ends all cycles at once, however many starts came before. The handles are stopped first, since
// the list is what holds them.
void Screen_GameplayHUD::StopTimerAlert() {
    for (const Alert& a : alerts_) stopRoutine(a.handle);
    alerts_.clear();
}

engine::Routine Screen_GameplayHUD::TimeAlert_Delay(std::uint64_t) {
    for (;;) {
        co_await engine::WaitRealSeconds{kAlertHalfSeconds};
        SetTimerPulse(true);
        co_await engine::WaitRealSeconds{kAlertHalfSeconds};
        SetTimerPulse(false);
        engine::log::game("Time Alert Start");
    }
}

// The blink is in colour and in size, so it reads without telling red from white.
void Screen_GameplayHUD::SetTimerPulse(bool red) {
    engine::ui::Text* t = text_levelTimer.get();
    if (!t) return;
    t->color = red ? levelstyle::kTimerAlert : levelstyle::kWhite;
    const float s = red ? kAlertPulse : 1.0f;
    t->object().transform().scale = {s, s, 1.0f};
}

void Screen_GameplayHUD::ShowCue(HudCue cue) {
    if (!object().activeInHierarchy()) return;
    const bool gauge = cue == HudCue::GaugeFull;
    engine::Ref<engine::ui::Text> text = gauge ? text_gaugeFull : text_coinCue;
    engine::ui::Text* t = text.get();
    if (!t) return;
    t->object().setActive(true);
    engine::RoutineHandle& running = gauge ? gaugeCue_ : coinCue_;
    if (running) stopRoutine(running);
    running = startRoutine(HideCue(text));
}

engine::Routine Screen_GameplayHUD::HideCue(engine::Ref<engine::ui::Text> text) {
    co_await engine::WaitRealSeconds{kCueSeconds};
    if (engine::ui::Text* t = text.get()) t->object().setActive(false);
}

void Screen_GameplayHUD::Button_PauseClicked() {
    if (Prefs(world()).getInt(kDragKey, 1) != 0) {
        // Pause opens once the player has steered; until then the tap says what to do first.
        if (engine::SceneObject* b = button_pause.get()) RefuseTap(*b, N_("Steer first, then you can pause"));
        return;
    }
    GameManager* run = Run(world());
    // A fail or a win on its way to its screen is not interrupted by a pause.
    if (run && run->outcomePending()) return;
    if (run) run->PauseGame();
    Open(world(), ZQScreenName::Pause);
    Feedback(world());
    SetTruckSounds(world(), false);
    SetTruckKinematic(world(), true);
}

void Screen_GameplayHUD::Button_HornClicked() {
    ZQSoundManager* sound = ZQSoundManager::Instance(world());
    if (!sound || !sound->IsSoundEnabled()) return;
    if (engine::AudioSource* source = audioSource.get(); source && hornSoudClip) source->playOneShot(hornSoudClip);
}

void Screen_GameplayHUD::Button_CameraClicked() {
    GameManager* run = Run(world());
    CameraRig* rig = run ? DrivingRig(*run) : nullptr;
    if (!rig) return;
    rig->setView(NextCameraView(rig->view()));
    Prefs(world()).setInt(kCameraViewKey, static_cast<int>(rig->view()));
    engine::log::info("GamePlay", std::string("camera: ") + CameraViewName(rig->view()));
}

void Screen_GameplayHUD::StartShowAds() { startRoutine(ShowAds()); }

engine::Routine Screen_GameplayHUD::ShowAds() {
    const int seconds = world().random().range(kAdsMinSeconds, kAdsMaxSeconds + 1);
    co_await engine::WaitRealSeconds{static_cast<float>(seconds)};
    if (object().activeInHierarchy()) Open(world(), ZQScreenName::AdLoading);
}

}  // namespace game
