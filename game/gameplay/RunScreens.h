#pragma once
// The screens a run opens (the HUD, the win, lose and revive screens) and the refusal it shows on
// the fuel sign. They belong to the UI, which sits above the rules of the run: the UI installs one
// of these as a service of each world it shows screens in (game/ui/framework/GUIManager.cpp), and a
// run in a world without one, as in tests of the rules alone, goes on with no screens.

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// How long the line saying why a tap was refused stays (the run hides its fuel sign with it).
inline constexpr float kRefusalNoticeSeconds = 1.6f;

enum class RunScreen { Hud, Win, MidLevelWin, Lose, Revive };

class RunScreens {
public:
    virtual ~RunScreens() = default;
    // The object of the screen now shown, or null when the world has no such screen.
    virtual engine::SceneObject* Open(RunScreen screen) = 0;
    // Tells the player a tap on `control` was refused and why.
    virtual void Refuse(engine::SceneObject& control, const std::string& message) = 0;
};

}  // namespace game
