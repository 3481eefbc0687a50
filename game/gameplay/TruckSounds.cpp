/*
 * Drives the truck's engine, tyre and crash sources and the run's reversing beeper from the
 * vehicle's state. onCreate builds the sources under one shared child; onUpdate works out the
 * volume and whether the run goes on, then hands both to a step for each sound. The hum and the
 * squeal are loops kept in step with a condition, the crash is a one-shot set off by a rising
 * counter, and the beeper is switched only when its state changes.
 */
#include "game/gameplay/TruckSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/gameplay/GameManager.h"
#include "game/services/GameSounds.h"
#include "game/services/ZQSoundManager.h"

#include <algorithm>

namespace game {

namespace {

engine::AudioSource& Source(engine::SceneObject& parent, const char* name, engine::ClipPtr clip, bool loop) {
    engine::SceneObject& o = parent.world().createObject(name, &parent);
    auto& s = o.addComponent<engine::AudioSource>();
    s.setClip(std::move(clip));
    s.setLoop(loop);
    return s;
}

// Plays a looping source while it should sound and stops it once it should not.
void Keep(engine::AudioSource& s, bool sounding) {
    // play() is called only on a silent source, so a loop is not started again every frame.
    if (sounding && !s.isPlaying())
        s.play();
    else if (!sounding && s.isPlaying())
        s.stop();
}

}  // namespace

void TruckSounds::onCreate() {
    engine::SceneObject* sources = object().findChild("All Audio Sources");
    // An existing child is reused, so switching that one object off also silences these sources.
    if (!sources) sources = &world().createObject("All Audio Sources", &object());
    const GameSounds& sounds = GameSounds::For(world());
    engineSource.reset(&Source(*sources, "EngineSound", sounds.engineHum, true));
    tyreSource.reset(&Source(*sources, "TyreSound", sounds.tyreSqueal, true));
    // No clip of its own: UpdateCrash passes the crash clip with each one-shot.
    crashSource.reset(&Source(*sources, "CrashSound", nullptr, false));
    // Starts from the present count, so hits from before this component existed are not played.
    if (engine::VehiclePhysics* v = vehicle()) crashesHeard_ = v->crashCount();
}

engine::VehiclePhysics* TruckSounds::vehicle() const { return object().getComponent<engine::VehiclePhysics>(); }

// The intro, the pause, a fail on its way to its screen and a won level all stand the run still.
bool TruckSounds::runGoesOn() const {
    if (world().time().timeScale <= 0.0f) return false;
    const GameManager* run = GameManager::Instance(world());
    // A world without a GameManager has no pause or win to wait for, so only the time scale
    // decides there.
    return !run || (!run->isPaused && !run->isLevelComplete);
}

float TruckSounds::CrashVolume(float kmhLost) const {
    // The floor of 1 keeps the division sound if crashFullKmh is set to 0. With the defaults, 25
    // km/h lost is a share of 0.5 and a loudness of 0.65.
    const float share = std::clamp(kmhLost / std::max(crashFullKmh, 1.0f), 0.0f, 1.0f);
    return crashQuietest + (1.0f - crashQuietest) * share;
}

void TruckSounds::onUpdate() {
    if (!world().watched()) return;  // nobody listens either
    engine::VehiclePhysics* v = vehicle();
    if (!v) return;
    const ZQSoundManager* manager = ZQSoundManager::Instance(world());
    // Without a sound manager the volume is 0, which silences the beeper too, through the running
    // flag.
    const float volume = manager ? manager->SOUND_VOLUME() : 0.0f;
    const bool running = runGoesOn() && volume > 0.0f;
    UpdateEngine(*v, volume, running);
    UpdateTyres(*v, volume, running);
    UpdateCrash(*v, volume);
    UpdateBeeper(*v, running);
}

void TruckSounds::UpdateEngine(engine::VehiclePhysics& v, float volume, bool running) {
    engine::AudioSource* s = engineSource.get();
    if (!s || !s->isActiveAndEnabled()) return;
    const bool sounding = running && v.engineRunning();
    if (sounding) {
        const float revs = v.engineRevs();
        s->setPitch(idlePitch + (topPitch - idlePitch) * revs);
        // With the defaults, full revs and full throttle add up to 0.9; the cap matters once the
        // fields are raised.
        s->setVolume(volume * std::min(1.0f, idleVolume + revsVolume * revs + throttleVolume * v.input().throttle));
    }
    Keep(*s, sounding);
}

void TruckSounds::UpdateTyres(engine::VehiclePhysics& v, float volume, bool running) {
    engine::AudioSource* s = tyreSource.get();
    if (!s || !s->isActiveAndEnabled()) {
        squealing_ = false;
        return;
    }
    const float slip = v.wheelSlip();
    const bool moving = v.speedKmh() > squealMinKmh;
    // The limit depends on the last frame: a slip of 0.15 keeps a squeal going but does not start
    // one.
    squealing_ = running && moving && slip > (squealing_ ? slipRelease : slipThreshold);
    if (squealing_) {
        // Measured from slipRelease, so the squeal fades towards its end: a slip of 0.37 gives
        // 0.5, thus 0.7 of the volume and a pitch of 1.025.
        const float harder = std::clamp((slip - slipRelease) / 0.5f, 0.0f, 1.0f);
        s->setVolume(volume * (0.4f + 0.6f * harder));
        s->setPitch(0.9f + 0.25f * harder);
    }
    Keep(*s, squealing_);
}

void TruckSounds::UpdateCrash(engine::VehiclePhysics& v, float volume) {
    const int crashes = v.crashCount();
    if (crashes <= crashesHeard_) return;
    // Marked as heard before the checks below, so a hit during silence is not played late. Several
    // hits between two updates make one sound.
    crashesHeard_ = crashes;
    engine::AudioSource* s = crashSource.get();
    // A hit is heard even when it fails the run: it happened while the truck was driving.
    if (!s || !s->isActiveAndEnabled() || volume <= 0.0f) return;
    s->setVolume(volume);
    s->playOneShot(GameSounds::For(world()).crash, CrashVolume(v.lastCrashKmh()));
}

void TruckSounds::UpdateBeeper(engine::VehiclePhysics& v, bool running) {
    GameManager* run = GameManager::Instance(world());
    if (!run) return;
    const bool wanted = running && v.inReverse();
    // Calls GameManager only on a change, not every frame.
    if (wanted == beeping_) return;
    beeping_ = wanted;
    if (wanted)
        run->PlayReverseSound();
    else
        run->StopReverseSound();
}

void TruckSounds::onDisable() {
    // Stops the beeper only if this component started it. Clearing the flag lets the next update
    // start it again after re-enabling.
    if (beeping_)
        if (GameManager* run = GameManager::Instance(world())) run->StopReverseSound();
    beeping_ = false;
    squealing_ = false;
}

}  // namespace game
