/*
 * Plays through the menus by mapping the screen on view to one button and tapping it, at most one
 * decision per thinking pause. onUpdate does the pacing: it waits after a scene change and while a
 * transition still has a load pending, then hands over to decide(). That deals with a full-screen
 * advert first and only then looks at the current screen. Wins are counted on the win screen, and
 * the run ends at the main menu once enough have been counted.
 */
#include "game/scenes/Autopilot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

namespace game {

void Autopilot::onCreate() { instance_.registerAppWide(this); }

void Autopilot::onDestroy() { instance_.release(this); }

// The intent is logged before the reach test, so a tap that cannot happen still shows what was
// wanted, followed by a warning. The caller is not told of the failure.
void Autopilot::tap(const std::string& button, const std::string& why) {
    engine::log::info("Autopilot", why + " (taps " + button + ")");
    if (!engine::ui::wouldReach(world(), button)) {
        engine::log::warn("Autopilot", button + " cannot be reached on screen now");
        return;
    }
    engine::ui::tap(world(), button);
}

void Autopilot::onUpdate() {
    if (finished_) return;
    // Waits are measured in unscaled time, so a paused or slowed game does not hold up the
    // autopilot.
    const auto& t = world().time();
    // The remembered name starts empty, so the first named scene counts as a change too and gets
    // its settling time.
    if (world().sceneName() != lastScene_) {
        lastScene_ = world().sceneName();
        engine::log::info("Autopilot", "scene '" + lastScene_ + "' is on");
        nextMove_ = t.unscaledTime + thinkSeconds;  // let the new scene settle
    }
    if (t.unscaledTime < nextMove_) return;
    // Leaves nextMove_ untouched, so a pending load is checked again on the next frame and not
    // after another full pause.
    if (auto* transition = ZQSceneTransitioner::Instance(); transition && transition->loadPending()) return;
    // Set before deciding, so a decision that ends without a tap, such as waiting on an advert,
    // also costs a full pause.
    nextMove_ = t.unscaledTime + thinkSeconds;
    decide();
}

void Autopilot::decide() {
    // A full-screen advert covers the game: close it as a player would, once it lets us (a
    // rewarded video after its count-down).
    for (engine::ads::AdSandbox* kit : {static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::AdMobSandbox>()),
                                        static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::IronSourceSandbox>())}) {
        if (!kit || !kit->fullScreen()) continue;
        const auto& ad = *kit->fullScreen();
        // Leaves the whole decision rather than skipping to the next kit, so nothing underneath is
        // tapped until the reward is earned.
        if (ad.format == engine::ads::AdFormat::Rewarded && !ad.rewardEarned) return;
        engine::log::info("Autopilot", "closes the " + kit->network() + " advert");
        kit->closeFullScreen();
        // One advert is closed per decision; a second one, or the screen below, waits for the
        // next.
        return;
    }
    auto* gui = GUIManager::Instance();
    if (!gui) return;
    switch (gui->currentScreenName()) {
        case ZQScreenName::Main:
            // Tested before playing, so with levelsToPlay at 0 the run finishes at the first main
            // menu without a tap.
            if (levelsWon_ >= levelsToPlay) {
                finished_ = true;
                auto* app = AppDataManager::Instance();
                engine::log::info("Autopilot", "done: " + std::to_string(levelsWon_) + " level(s) won, " +
                                                   std::to_string(app ? app->COINS() : 0) + " coins");
                return;
            }
            tap("Button_Play", "opens the garage from the main menu");
            break;
        case ZQScreenName::Loader: tap("Button_TapToContinue", "taps past the loader"); break;
        case ZQScreenName::Garage: tap("Button_Next", "drives the chosen truck"); break;
        case ZQScreenName::ModeSelect:
            // With nothing stored the value reads as 1 and Button_ModeSelect is tapped at once.
            // Any other value taps Button_EasyMode first and leaves the screen to a later
            // decision.
            if (Prefs(world()).getInt("CURRENT_LEVELTYPE", 1) != 1)
                tap("Button_EasyMode", "chooses EASY mode");
            else
                tap("Button_ModeSelect", "plays EASY mode");
            break;
        case ZQScreenName::LevelSelect: tap("Button_PlayNextLevel", "starts the next EASY level"); break;
        case ZQScreenName::HudStart: tap("Button_Start", "starts driving"); break;
        case ZQScreenName::Hud: {
            auto* levels = LevelsManager::Instance();
            // The index counts from 0 and the log from 1, so index 0 is logged as level 1; with no
            // level selected, -1 is logged as level 0.
            int index = levels && levels->currentSelectedLevel ? levels->GetLevelIndex(*levels->currentSelectedLevel) : -1;
            tap("Button_Finish", "reaches the finish of level " + std::to_string(index + 1));
            break;
        }
        case ZQScreenName::Win:
            ++levelsWon_;
            // With levelsToPlay at 2, a count of 1 leads on to the next level and a count of 2
            // leads home, where the Main case ends the run.
            if (levelsWon_ >= levelsToPlay)
                tap("Button_Home", "goes home after the win");
            else
                tap("Button_NextLevel", "goes on to the next level");
            break;
        case ZQScreenName::Lose: tap("Button_Restart", "tries the level again"); break;
        case ZQScreenName::Pause: tap("Button_Resume", "resumes"); break;
        default: tap("Button_Back", "backs out of a screen it does not play"); break;
    }
}

Autopilot& StartAutopilot(engine::World& world, int levelsToPlay) {
    auto& o = world.createObject("Autopilot");
    auto& pilot = o.addComponent<Autopilot>();
    // Set after the component is added, which is early enough because onCreate does not read it;
    // decide() does.
    pilot.levelsToPlay = levelsToPlay;
    return pilot;
}

}  // namespace game
