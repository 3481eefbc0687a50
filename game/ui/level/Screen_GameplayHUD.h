#pragma once
// The gameplay HUD, on view while the player drives: the level number, the clock (refreshed once
// a second, blinking red when the run asks for it), the truck's speed in km/h and its gear (D or
// R) every frame, the pause, horn and camera-view buttons and the on-screen driving controls. While it is shown the top and bottom bars are hidden; when it leaves they
// come back, so the screens over the game show with them.

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/Language.h"
#include "game/data/Singleton.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/level/LevelScreenKit.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class Screen_GameplayHUD : public InstantScreen, public GameplayHudView {
public:
    // Back pauses, through the pause button (inert while the drag hint is up).
    Screen_GameplayHUD() {
        backKey = BackKey::Button;
        backButton = "Button_Pause";
    }

    static constexpr const char* kDragKey = "Drag";
    static constexpr float kAlertHalfSeconds = 0.5f;
    static constexpr float kAlertPulse = 1.3f;  // the clock's size in the red half of a blink
    static constexpr float kCueSeconds = 1.2f;  // how long a sound's visible twin stays
    static constexpr int kAdsMinSeconds = 70;   // the advert break comes 70 to 89 s after it is started
    static constexpr int kAdsMaxSeconds = 89;
    static constexpr float kFreeModeFontSize = 36.0f;  // "Free Mode" across the level plate
    // The parking hint: shown the first time a pad comes within this many metres of the truck (or
    // the truck stands on one), gone when the gauge fills; stored once learnt, so it never returns.
    static constexpr const char* kParkHintKey = "ParkHint";
    static constexpr const char* kParkHintText = N_("Stop on the pad until the gauge fills");
    static constexpr float kParkHintMetres = 25.0f;

    static Screen_GameplayHUD* Instance(const engine::World& world) { return instance_.get(world); }

    engine::Ref<engine::ui::Text> text_levelNumber;
    engine::Ref<engine::ui::Text> text_levelTimer;
    engine::Ref<engine::ui::Text> text_speed;       // whole km/h, either way
    engine::Ref<engine::ui::Text> text_gear;        // "D" in drive, "R" in reverse, "N" out of gear
    engine::Ref<engine::SceneObject> button_pause;  // shakes when a pause is refused
    engine::Ref<engine::SceneObject> parkHint;      // the parking hint's plate
    engine::Ref<engine::ui::Text> text_cameraView;  // the camera button's label: the view now on
    engine::Ref<engine::ui::Text> text_gaugeFull;   // "FULL" over the gauge as it fills
    engine::Ref<engine::ui::Text> text_coinCue;     // "+COIN" under the clock as a coin is taken
    engine::ClipPtr hornSoudClip;
    engine::Ref<engine::AudioSource> audioSource;

    void Button_PauseClicked();
    void Button_HornClicked();
    // The next driving view (chase, cab, high), stored; also C and the pad's Y.
    void Button_CameraClicked();
    void StartTimerAlert() override;
    void StopTimerAlert() override;
    // Shows the cue's text for kCueSeconds of real time, with or without the sound.
    void ShowCue(HudCue cue) override;
    // The timed advert break; nothing in the game starts it on its own.
    void StartShowAds();

    // What the speedometer and the gear show for a truck.
    static std::string SpeedText(float kmh);
    static std::string GearText(int gear);

    // Blinking cycles running now (a second call of StartTimerAlert adds one).
    int alertCycles() const { return static_cast<int>(alerts_.size()); }

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void ShowSpeedAndGear();
    void UpdateParkHint(GameManager& run);
    bool PadNear(GameManager& run) const;
    engine::Routine PrintTimer();
    engine::Routine TimeAlert_Delay(std::uint64_t cycle);
    engine::Routine ShowAds();
    engine::Routine HideCue(engine::Ref<engine::ui::Text> text);
    void SetTimerPulse(bool red);

    struct Alert {
        std::uint64_t cycle;
        engine::RoutineHandle handle;
    };
    std::vector<Alert> alerts_;
    engine::RoutineHandle gaugeCue_, coinCue_;
    std::uint64_t nextCycle_ = 1;
    bool parkHintShown_ = false;
    int fillsWhenHintShown_ = 0;
    engine::KeptValue parkHintLearnt_;  // asked every frame until the hint shows

    static constexpr InstanceSlot<Screen_GameplayHUD> instance_{};
};

}  // namespace game
