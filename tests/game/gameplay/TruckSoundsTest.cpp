// What the player hears of the truck in a real level, read from the silent back end's record: the
// engine's hum with the engine's speed and the throttle, the reversing beeper, the tyres' squeal,
// crashes by how hard they were, and the air brake whatever puts the brakes on.

#include "engine/core/Animator.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/store/PreferenceStore.h"
#include "game/gameplay/TruckSounds.h"
#include "game/services/ZQSoundManager.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::Key;
using leveltest::LevelRun;

namespace {

struct Drive : LevelRun {
    explicit Drive(bool intoHud = true) {
        if (intoHud) toHud();
    }
    engine::VehiclePhysics& truck() { return *run().truckPhysics(); }
    game::TruckSounds& sounds() { return *run().vehicle->getComponent<game::TruckSounds>(); }
    void key(Key k, bool down) { world().input().setKey(k, down); }
    engine::SilentAudioBackend::Sounding heard(const char* source) {
        auto s = audio().sounding(source);
        return s ? *s : engine::SilentAudioBackend::Sounding{};
    }
    // The loop the source plays now, or "" when it is silent.
    std::string loop(const char* source) {
        auto s = heard(source);
        return s.playing ? s.clip : std::string();
    }
    // Holds the throttle key until the truck goes this fast (at most 20 s).
    void speedUpTo(float kmh) {
        key(Key::Up, true);
        for (int i = 0; i < 1200 && truck().speedKmh() < kmh; ++i) frames(1);
        key(Key::Up, false);
    }
    std::vector<const engine::AudioEvent*> oneShots(const std::string& clip) {
        std::vector<const engine::AudioEvent*> out;
        for (const engine::AudioEvent& e : audio().events())
            if (e.kind == engine::AudioEvent::Kind::OneShot && e.clip == clip) out.push_back(&e);
        return out;
    }
};

}  // namespace

TEST(TruckSounds, TheEngineHumsFromGoAndItsPitchAndLoudnessFollowTheEngineAndTheThrottle) {
    Drive d(false);
    d.frames(120);  // still counting down: the run stands still
    ASSERT_EQ(d.screen(), game::ZQScreenName::HudStart);
    EXPECT_EQ(d.loop("EngineSound"), "") << "the engine is heard before Go";
    d.toHud();
    ASSERT_EQ(d.loop("EngineSound"), "EngineHum");
    const auto idle = d.heard("EngineSound");
    EXPECT_NEAR(idle.pitch, d.sounds().idlePitch, 0.02f);

    // Up through first gear: the engine's speed, and with it the pitch, rises with the road speed.
    d.key(Key::Up, true);
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        d.seconds(0.5f);
        ASSERT_EQ(d.truck().currentGear, 1);
        pitches.push_back(d.heard("EngineSound").pitch);
    }
    for (std::size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1] + 0.01f) << i;
    const auto pulling = d.heard("EngineSound");
    EXPECT_GT(pulling.volume, idle.volume + 0.3f) << "the throttle is not heard";
    // Off the throttle at the same engine speed, quieter: the throttle, not only the speed, is heard.
    d.key(Key::Up, false);
    d.frames(2);
    const auto coasting = d.heard("EngineSound");
    EXPECT_LT(coasting.volume, pulling.volume - 0.25f);
    EXPECT_GT(coasting.pitch, idle.pitch + 0.3f);
    EXPECT_EQ(d.loop("EngineSound"), "EngineHum");
}

TEST(TruckSounds, TheEngineIsSilentWithTheEngineOffBehindThePauseAndWithSoundOff) {
    Drive d;
    ASSERT_EQ(d.loop("EngineSound"), "EngineHum");
    d.truck().stopEngine();
    d.frames(2);
    EXPECT_EQ(d.loop("EngineSound"), "");
    d.truck().startEngine();
    d.frames(2);
    EXPECT_EQ(d.loop("EngineSound"), "EngineHum");

    d.tap("Button_Pause");
    ASSERT_EQ(d.screen(), game::ZQScreenName::Pause);
    d.frames(5);
    EXPECT_EQ(d.loop("EngineSound"), "");
    if (d.advertOnScreen()) d.closeAdverts();  // the pause screen may ask for an interstitial
    d.tap("Button_Resume");
    d.frames(2);
    EXPECT_EQ(d.loop("EngineSound"), "EngineHum");

    // The hum is heard at the effects volume.
    game::ZQSoundManager::Instance(d.world())->SOUND_VOLUME(0.5f);
    d.frames(2);
    EXPECT_NEAR(d.heard("EngineSound").volume, 0.5f * d.sounds().idleVolume, 0.02f);
    game::ZQSoundManager::Instance(d.world())->SetSound(false);
    d.frames(2);
    EXPECT_EQ(d.loop("EngineSound"), "");
}

TEST(TruckSounds, TheReversingBeeperSoundsWhileTheTruckIsInReverse) {
    Drive d;
    EXPECT_EQ(d.loop("GameManager"), "");
    game::ZQSoundManager::Instance(d.world())->SOUND_VOLUME(0.8f);
    d.tap("Button_Gear");
    ASSERT_TRUE(d.truck().inReverse());
    EXPECT_EQ(d.loop("GameManager"), "ReverseBeep");
    const auto* play = d.audio().last(engine::AudioEvent::Kind::Play);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->source, "GameManager");
    EXPECT_TRUE(play->loop);
    EXPECT_FLOAT_EQ(play->volume, 0.8f);  // the effects volume, as the reversing sound takes it
    // Backing up, it goes on beeping.
    d.key(Key::Up, true);
    d.seconds(2.0f);
    d.key(Key::Up, false);
    EXPECT_LT(d.truck().forwardSpeedKmh(), -2.0f);
    EXPECT_EQ(d.loop("GameManager"), "ReverseBeep");

    // Paused, quiet; back from the pause still in reverse, beeping again.
    d.tap("Button_Pause");
    EXPECT_EQ(d.loop("GameManager"), "");
    if (d.advertOnScreen()) d.closeAdverts();  // the pause screen may ask for an interstitial
    d.tap("Button_Resume");
    EXPECT_EQ(d.loop("GameManager"), "ReverseBeep");

    // Into drive: it stops.
    d.key(Key::Down, true);
    d.seconds(1.5f);
    d.key(Key::Down, false);
    d.tap("Button_Gear");
    ASSERT_FALSE(d.truck().inReverse());
    EXPECT_EQ(d.loop("GameManager"), "");
}

TEST(TruckSounds, TheTyresSquealWhileTheTruckSlidesAndNotOnAStraightRun) {
    Drive d;
    d.key(Key::Up, true);
    for (int i = 0; i < 60 * 5; ++i) {
        d.frames(1);
        ASSERT_EQ(d.loop("TyreSound"), "") << "squealing on a straight run at " << d.truck().speedKmh() << " km/h";
    }
    d.key(Key::Up, false);
    ASSERT_GT(d.truck().speedKmh(), 20.0f);
    // Full lock and the handbrake: the rear steps out.
    d.key(Key::Right, true);
    d.key(Key::Space, true);
    float mostSlip = 0.0f;
    bool heard = false;
    for (int i = 0; i < 90; ++i) {
        d.frames(1);
        mostSlip = std::max(mostSlip, d.truck().wheelSlip());
        heard = heard || d.loop("TyreSound") == "TyreSqueal";
    }
    EXPECT_GT(mostSlip, d.sounds().slipThreshold);
    EXPECT_TRUE(heard);
    // Stopped, silent again.
    d.key(Key::Right, false);
    d.key(Key::Down, true);
    d.seconds(4.0f);
    EXPECT_EQ(d.loop("TyreSound"), "");
}

TEST(TruckSounds, ACrashIsHeardLouderTheMoreSpeedItCost) {
    struct Hit {
        float kmh;
        float volume = -1.0f;
        float lost = 0.0f;
    };
    std::vector<Hit> hits{{20.0f}, {50.0f}};
    for (Hit& h : hits) {
        Drive d;
        // A wall across the road a few metres ahead of the truck's nose.
        engine::SceneObject& truck = d.truck().object();
        engine::SceneObject& wall = d.world().createObject("TestWall");
        wall.setWorldPosition(truck.worldPosition() + truck.forward() * 14.0f);
        wall.setWorldRotation(truck.worldRotation());
        wall.addComponent<engine::RigidBody>(engine::BodyType::Static, 0.0f);
        wall.addComponent<engine::Collider>(engine::ColliderShape::box({30.0f, 6.0f, 1.0f})).setCenter({0, 3, 0});
        d.frames(2);
        const int before = d.truck().crashCount();
        d.truck().setSpeedKmh(h.kmh);
        d.key(Key::Up, true);
        for (int i = 0; i < 120 && d.truck().crashCount() == before; ++i) d.frames(1);
        d.key(Key::Up, false);
        ASSERT_GT(d.truck().crashCount(), before) << h.kmh;
        h.lost = d.truck().lastCrashKmh();
        const auto crashes = d.oneShots("Crash");
        ASSERT_EQ(crashes.size(), 1u) << h.kmh;
        EXPECT_EQ(crashes[0]->source, "CrashSound");
        h.volume = crashes[0]->volume;
        EXPECT_NEAR(h.volume, d.sounds().CrashVolume(h.lost), 1e-4f);
    }
    EXPECT_GT(hits[1].lost, hits[0].lost + 15.0f);
    EXPECT_GT(hits[1].volume, hits[0].volume + 0.2f);
}

TEST(TruckSounds, TheAirBrakeHissesWhenTheKeysBrakeAsWhenThePedalDoes) {
    struct Case {
        const char* name;
        float kmh;
        bool keys, pedal;
        int hisses;
    };
    for (const Case& c :
         {Case{"keys at 20", 20.0f, true, false, 1}, Case{"pedal at 20", 20.0f, false, true, 1},
          Case{"keys and pedal together", 20.0f, true, true, 1}, Case{"keys standing", 0.0f, true, false, 0}}) {
        SCOPED_TRACE(c.name);
        Drive d;
        if (c.kmh > 0.0f) d.speedUpTo(c.kmh);
        d.audio().clearEvents();
        if (c.keys) d.key(Key::Down, true);
        if (c.pedal) {
            ASSERT_TRUE(engine::ui::press(d.world(), "Button_Brake"));
        }
        d.frames(6);
        EXPECT_EQ(d.audio().countClip("PressureBrake"), 0) << "the hiss comes 0.2 s after the brakes go on";
        d.seconds(1.0f);
        EXPECT_EQ(d.audio().countClip("PressureBrake"), c.hisses);
        d.key(Key::Down, false);
        if (c.pedal) engine::ui::release(d.world(), "Button_Brake");
        d.frames(3);
    }
}

// The brake pedal, pressed at a speed: the air brake hisses from 2 to 60 km/h, and the body dips
// on its springs from 15 km/h up.
TEST(TruckSounds, TheBrakePedalHissesAndDipsTheBodyByTheTrucksSpeed) {
    struct Case {
        float kmh;
        bool hiss, dip;
    };
    Drive d;
    engine::SceneObject* body = d.run().vehicle->findChild("CarBody");
    ASSERT_NE(body, nullptr);
    auto* springs = body->getComponent<engine::Animator>();
    ASSERT_NE(springs, nullptr);
    for (const Case& c : {Case{0.0f, false, false}, Case{1.0f, false, false}, Case{10.0f, true, false},
                          Case{30.0f, true, true}, Case{70.0f, false, true}}) {
        SCOPED_TRACE(c.kmh);
        ASSERT_EQ(springs->currentState(), "Idle");
        d.truck().setSpeedKmh(c.kmh);
        d.audio().clearEvents();
        ASSERT_TRUE(engine::ui::press(d.world(), "Button_Brake"));
        d.frames(3);
        EXPECT_EQ(springs->currentState(), c.dip ? "Dip" : "Idle");
        d.seconds(0.5f);
        EXPECT_EQ(d.audio().countClip("PressureBrake"), c.hiss ? 1 : 0);
        engine::ui::release(d.world(), "Button_Brake");
        d.truck().setSpeedKmh(0.0f);
        d.seconds(0.5f);
    }
}
