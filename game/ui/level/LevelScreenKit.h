#pragma once
// What the in-level screens share: a screen base whose phases complete at once and that puts its
// title into the top bar, and the small calls into the run, the bars, the adverts, sounds and
// haptics that each screen makes. Every call does nothing when what it needs is not in the scene.

#include "game/services/SoundType.h"
#include "game/ui/framework/ZQScreen.h"
#include "game/ui/framework/ZQScreenName.h"

#include <string>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

class GameManager;
struct Level;

// An in-level screen: PreShow and PreHide complete before they return, Show and Hide do nothing
// unless the screen says otherwise; its work is done when it is switched on and off.
class InstantScreen : public ZQScreen {
public:
    std::string text_Title;  // written into the top bar while the screen is shown

    void PreShow(ScreenEvent onComplete) override { onComplete(); }
    // A screen that took the top bar takes it again when it comes back into view: a pop-up over
    // it (settings, the rating prompt) wrote its own title there and took it away when it closed.
    void Show() override;
    void PreHide(ScreenEvent onComplete) override { onComplete(); }
    void Hide() override {}

protected:
    // Hides the top bar's back button and writes text_Title into its title.
    void TakeTopBar();

private:
    bool tookTopBar_ = false;
};

namespace levelscreens {

GameManager* Run(const engine::World& world);
void SetTimeScale(engine::World& world, float scale);
void Open(const engine::World& world, ZQScreenName name);
void Back(const engine::World& world);
void LoadScene(const engine::World& world, const std::string& sceneName);
std::string SceneMain(const engine::World& world);
std::string SceneGameplay(const engine::World& world);
void ShowInterstitial(const engine::World& world);
void PlaySound(const engine::World& world, SoundType type);
// The BUTTON effect and a medium haptic.
void Feedback(const engine::World& world);
// The truck's "All Audio Sources" child on or off (the truck's own sounds).
void SetTruckSounds(const engine::World& world, bool on);
// The truck's physics body kinematic (frozen where it stands) or moved by physics again.
void SetTruckKinematic(const engine::World& world, bool kinematic);
void ShowBars(const engine::World& world);
void HideBars(const engine::World& world);
// The selected level and its index in its mode (0 for free levels, -1 when there is none).
Level* SelectedLevel(const engine::World& world);
int SelectedLevelIndex(const engine::World& world);
// "HH:MM:SS" of the run's formatter.
std::string TimeText(float seconds);

}  // namespace levelscreens

}  // namespace game
