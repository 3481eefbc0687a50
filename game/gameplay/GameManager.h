#pragma once
// The controller of one level run in the gameplay scene. On its first frame it builds the run from
// the chosen level and truck: the level's content from its file, the truck at the level's spawn
// point, the stored control scheme, the level clock. During the run it owns the outcome: the win
// sequence (delay, effects, stars and coins, win screen, progress), the fail sequence (delay,
// revive or lose screen), pause, resume and revive; and the level's scripted sequences: buying
// and delivering fuel, the loading cut scene, the mid-level win and the continue after it.
//
// Almost every wait counts real time, because the time scale doubles as the global pause (0 while
// paused and behind the level-failed screen, briefly below 1 after a fail or finish contact).
//
// One per gameplay scene: it registers itself when created and ends with the scene.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/data/Level.h"
#include "game/data/Singleton.h"
#include "game/data/Vehicle.h"
#include "game/data/VehicleControlType.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class DrivingControls;
class SceneObject;
class VehiclePhysics;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class LevelHandler;

// What the run asks of the gameplay HUD (the HUD screen implements it): the clock's alert.
// What a sound tells the player, shown too: a player with the sound off (or who cannot hear it)
// sees the gauge fill up and a coin taken.
enum class HudCue { GaugeFull, Coin };

class GameplayHudView {
public:
    virtual ~GameplayHudView() = default;
    virtual void StartTimerAlert() = 0;
    virtual void StopTimerAlert() = 0;
    virtual void ShowCue(HudCue /*cue*/) {}
};

// What the run hands to the win screen (the win and mid-level win screens implement it).
class LevelWinView {
public:
    virtual ~LevelWinView() = default;
    virtual void Show(Level* level, float levelTime, int coinGained, int achievedStars) = 0;
};

class GameManager : public engine::Component {
public:
    static GameManager* Instance(const engine::World& world) { return instance_.get(world); }

    // --- the run (fields in the order the game declares them) ---
    engine::Ref<engine::SceneObject> drivingCamera;    // the driving camera's object; the finish view hides it
    engine::Ref<engine::SceneObject> winingParticles;  // celebration particles, shown on a win
    engine::Ref<engine::SceneObject> vehicle;          // the player's truck of this run
    Level* currentLevel = nullptr;                     // the level being played (a catalogue record)
    engine::Ref<engine::SceneObject> currentPosition;  // moved to the truck's start pose
    int collectedCoin = 0;                             // route coins picked, 10 each
    float timer = 0.0f;                                // seconds left on the clock
    bool isPaused = false;
    bool isLevelComplete = false;
    bool isLevelFail = false;                                  // the player declined the revive offer in this run
    engine::Ref<engine::SceneObject> transform_MobileEnable;   // the instruction panel's shown place
    engine::Ref<engine::SceneObject> transform_MobileDisable;  // and its hidden place
    int currentSelectedTruckIndex = 0;
    engine::Ref<engine::ui::Image> pickFillBar;          // the parking gauge (filled by the ray probe)
    engine::Ref<engine::ui::Image> dragHand;             // the HUD's drag hint
    engine::Ref<engine::ui::Text> text_instructionText;  // the route instruction
    engine::Ref<engine::ui::Image> image_MobileScreen;   // the instruction panel that slides
    engine::Ref<engine::SceneObject> mobileDrag;         // drag input area of the driving controls
    engine::Ref<engine::SceneObject> drivingControls;    // the on-screen driving controls

    // --- the scripted sequences ---
    std::vector<engine::Ref<engine::SceneObject>> cutSceneTrucks;  // one per vehicle record, in order
    engine::Ref<engine::SceneObject> finishCamera;
    engine::Ref<engine::SceneObject> fuelPanel;
    engine::Ref<engine::SceneObject> gearDownButton;  // holds the dashboard gear lever (the truck's vehicle)
    float fuelPrice = 150.0f;
    bool isCutSceneLevelCompeleted = false;  // the current win is a mid-level stage
    engine::Ref<engine::ui::Text> text_FuelProgress;
    engine::Ref<engine::ui::Image> fuelProgressBar;
    engine::Ref<engine::SceneObject> fuelTankPanel;
    engine::Ref<engine::AudioSource> reverseSoundEffect;
    // The fuel price sign that comes up, shaking, when the coins fall short at a station.
    engine::Ref<engine::SceneObject> fuelRefusedSign;

    // --- operations ---
    void LevelCompleted();
    void LevelFailed();
    void PauseGame();
    void ResumeGame();
    void ReviveGame();
    void EnableMobileDrag();
    void DisableMobileDrag();
    // 1 to 3 select the matching control mode; anything else changes nothing.
    void VehicleControls(VehicleControlType type);
    // "HH:MM:SS", whole seconds (fractions dropped), hours within a day.
    static std::string FormatToTimeString(float seconds);
    void CoinsPicked();
    void MobileScreenEnable_Disable();
    void MobileDisbaled();

    void FuelSystemActivate();
    void Add_Fuel_In_Tank();
    void ShowCutScene();
    void CompleteMidLevel();
    void EndCutScene();
    void StartMidLevelAgain();
    void PlayReverseSound();
    void StopReverseSound();

    // The run's stars and coin reward from the clock as it stands; EarnCoins draws its random part
    // each time it is read.
    int AchievedStars() const;
    int EarnCoins();
    // The formulas themselves, for a given clock and level.
    static int StarsFor(float timeLeft, float levelTime);
    static int CoinsFor(LevelType type, int levelIndex, int stars, int randomPart);

    // --- what other parts of the game ask ---
    // A fail or win is waiting to open its screen (the pause button does nothing meanwhile).
    bool outcomePending() const { return failPending_ > 0 || winPending_; }
    bool isLevelFailedNow() const { return isLevelFailed_; }
    // The truck's car controller and the on-screen controls' input component, when they exist.
    engine::VehiclePhysics* truckPhysics() const;
    // Presses the dashboard gear lever that gearDownButton holds (drive when up, reverse when down).
    void PressGear(bool up);
    engine::DrivingControls* controls() const;
    // Why the chosen level could not be built (its file is missing or broken); empty when it was.
    const std::string& levelProblem() const { return levelProblem_; }
    // The level content built for this run, when there is one.
    engine::SceneObject* levelContent() const { return currentLevelPrefab_.get(); }
    // The run has been set up (the first frame has run).
    bool started() const { return started_; }

    // What the last win screen was given (stars 0 until a win screen opened).
    struct WinRecord {
        int stars = 0;
        int coins = 0;
        float timeLeft = 0.0f;
        bool midLevel = false;
    };
    WinRecord lastWin;

    // Markers parked on until the parking gauge filled, this run (the HUD's parking hint goes then).
    int gaugesFilled = 0;

    // Raised when the win or mid-level win screen has been opened and filled, and when a fail
    // screen has been opened (for the autopilot's and tests' bookkeeping).
    engine::Event<> winScreenOpened;
    engine::Event<> failScreenOpened;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    // The HUD's visible twin of a sound that carries news (nothing without a HUD).
    void Cue(HudCue cue) const;

private:
    void StartLevel();
    void CreateTruck(const Vehicle& record);
    void FinishCameraActivate();
    void StartLevelClock();
    void SetTimeScale(float scale);
    GameplayHudView* LiveHud() const;
    void ShowWinScreen(bool midLevel);
    void WinEffects();
    void WatchDragHint();

    engine::Routine TimeScaleGuard();
    engine::Routine LevelClock();
    engine::Routine WinScreenRoutine(bool midLevel);
    engine::Routine WinFireRoutine();
    engine::Routine FailRoutine();
    engine::Routine PanelRoutine();
    engine::Routine FuelRoutine();
    engine::Routine TankRoutine();
    engine::Routine CutSceneRoutine();
    engine::Routine FuelRefusedRoutine();
    void SlidePanel(engine::SceneObject* to);

    Vehicle* currentVehicle_ = nullptr;
    engine::Ref<engine::SceneObject> currentLevelPrefab_;
    engine::Ref<engine::SceneObject> carAudioSource_;
    bool isLevelFailed_ = false;
    bool isMobileEnabled_ = false;
    engine::RoutineHandle fuelCoroutine_;
    engine::RoutineHandle clock_;
    engine::RoutineHandle tank_;
    engine::RoutineHandle fuelRefused_;
    int failPending_ = 0;
    bool winPending_ = false;
    bool started_ = false;
    bool steeredForHint_ = false;
    float steerHeldSeconds_ = 0.0f;
    std::string levelProblem_;

    static constexpr InstanceSlot<GameManager> instance_{};
};

}  // namespace game
