#pragma once
// The level intro, the gameplay scene's first screen: it keeps the level clock stopped, counts
// "3", "2", "1", "Go" while the cinematic camera plays, then switches to the driving camera, turns
// the truck's sounds on and opens the HUD.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/level/LevelScreenKit.h"

namespace engine::ui {
class Text;
}

namespace game {

class Screen_HudStart : public InstantScreen {
public:
    // The count-down has no way back: going back from the scene's first screen would quit.
    Screen_HudStart() { backKey = BackKey::Nothing; }

    static constexpr float kFirstCountSeconds = 1.0f;  // scaled time before "3"
    static constexpr float kStepSeconds = 1.0f;        // real time between the later counts

    engine::Ref<engine::SceneObject> mainCamera;       // switched on at "Go"
    engine::Ref<engine::SceneObject> cinematicCamera;  // switched off at "Go"; its first child animates
    engine::Ref<engine::ui::Text> text_Counter;
    engine::Ref<engine::SceneObject> counterPlate;  // the disc behind the count, shown from "3"

    int counterNumber() const { return counterNumber_; }

    void Show() override;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    engine::Routine ScheduleCinematicCamera();
    void SetCinemticCamera();
    engine::Routine StarCounter();

    int counterNumber_ = 3;
    engine::RoutineHandle counter_;
};

}  // namespace game
