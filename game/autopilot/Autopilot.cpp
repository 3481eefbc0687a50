/*
 * Plays the game by polling. Each frame onUpdate notes scene changes, lets the expert or novice
 * driver steer while the Hud is up, and checks whether a single level has ended; then, at most
 * once per thinkSeconds, decide picks an action from the screen on view. A run of several levels
 * finishes on the main menu once enough wins are counted, a single level at its win or loss. After
 * finished_ is set, onUpdate does nothing more, and callers read the outcome from result_.
 */
#include "game/autopilot/Autopilot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

#include <cstdio>

namespace game {

void Autopilot::onCreate() { instance_.registerAppWide(this); }

void Autopilot::onDestroy() { instance_.release(this); }

// False means that nothing was pressed or logged. Callers depend on this to try another button or
// to count a revive only when its tap went out.
bool Autopilot::tap(const std::string& button, const std::string& why) {
    if (!engine::ui::wouldReach(world(), button)) return false;
    engine::log::info("Autopilot", why + " (taps " + button + ")");
    engine::ui::tap(world(), button);
    return true;
}

// The list is in order of preference: the first button that can be reached gets the tap and the
// rest are left alone, so one call presses at most one button.
bool Autopilot::tapFirst(std::initializer_list<const char*> buttons, const std::string& why) {
    for (const char* b : buttons)
        if (tap(b, why)) return true;
    // Said once per screen, so a long wait does not fill the log.
    if (why != lastBlocked_) {
        // Compared by reason, so the same wait, retried every 0.4 s, stays quiet until another
        // reason has been logged.
        lastBlocked_ = why;
        engine::log::info("Autopilot", "cannot reach a button yet to " + why.substr(0, 60));
    }
    return false;
}

// Copies the game's last win into result_. Without a GameManager it leaves winCounted_ false,
// which tells the Win case in decide to try again at a later move.
void Autopilot::recordWin() {
    auto* gm = GameManager::Instance(world());
    if (!gm || winCounted_) return;
    winCounted_ = true;
    result_.won = true;
    result_.stars = gm->lastWin.stars;
    result_.coins = gm->lastWin.coins;
    result_.timeLeft = gm->lastWin.timeLeft;
}

void Autopilot::onUpdate() {
    if (finished_) return;
    const auto& t = world().time();
    // The generation is compared as well as the name, so loading the same scene again can still
    // count as a new one.
    if (world().sceneName() != lastScene_ || world().sceneGeneration() != lastGeneration_) {
        lastScene_ = world().sceneName();
        lastGeneration_ = world().sceneGeneration();
        winCounted_ = false;
        engine::log::info("Autopilot", "scene '" + lastScene_ + "' is on");
        // Unscaled time keeps the taps coming while game time is slowed or stopped. A scene first
        // seen at 10.0 s gets no tap before 10.4 s with the default thinkSeconds.
        nextMove_ = t.unscaledTime + thinkSeconds;  // let the new scene settle
    }
    // Driving needs a hand every frame; taps wait their turn.
    auto* gui = GUIManager::Instance(world());
    auto* gm = GameManager::Instance(world());
    if (gm && gui && gui->currentScreenName() == ZQScreenName::Hud) {
        if (novice_)
            novice_->drive(world());
        else
            driver_.drive(world());
        // An empty text is remembered but not logged, so an action that resumes after a lull is
        // logged again.
        const std::string& doing = novice_ ? novice_->doing() : driver_.doing();
        if (doing != lastDoing_) {
            lastDoing_ = doing;
            if (!lastDoing_.empty()) engine::log::info("Autopilot", lastDoing_);
        }
    } else if (gm) {
        // A level is loaded but another screen is up: the controls are let go, so that nothing
        // held on the last driving frame carries on behind a pause or win screen.
        if (novice_)
            novice_->release(world());
        else
            driver_.release(world());
    }
    // Checked before the wait between taps, so the end is caught on the frame it shows and decide
    // cannot tap on into another level. A win with midLevel set is only a stage and does not end
    // the run.
    if (singleLevel && gm && !finished_) {
        if (gm->lastWin.stars > 0 && !gm->lastWin.midLevel) {
            recordWin();
            result_.done = true;
            finished_ = true;
            return;
        }
        // A revive offer counts as a loss once the allowance is spent. With the default of 0 the
        // first offer ends the run; with 1 the first is left to decide and the second ends it.
        if (gui && (gui->currentScreenName() == ZQScreenName::Lose ||
                    (gui->currentScreenName() == ZQScreenName::Revive && revivesUsed_ >= revivesAllowed))) {
            result_.done = true;
            result_.won = false;
            result_.timeLeft = gm->timer;
            finished_ = true;
            engine::log::info("Autopilot", "the level is lost");
            return;
        }
    }
    if (t.unscaledTime < nextMove_) return;
    // A tap now would land on a scene about to go. nextMove_ is left alone, so the pilot need not
    // wait a further full interval on account of this return.
    if (auto* transition = ZQSceneTransitioner::Instance(world()); transition && transition->loadPending()) return;
    nextMove_ = t.unscaledTime + thinkSeconds;
    decide();
}

// Makes one move for the screen on view. It keeps no plan between calls: a tap that could not be
// made is simply tried again at a later move.
void Autopilot::decide() {
    // A full-screen advert covers the game: close it as a player would, once it lets us (a
    // rewarded video after its count-down).
    for (engine::ads::AdSandbox* kit :
         {static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::AdMobSandbox>()),
          static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::IronSourceSandbox>())}) {
        // Either network's service may be absent, which leaves a null entry here.
        if (!kit || !kit->fullScreen()) continue;
        const auto& ad = *kit->fullScreen();
        // Returns rather than going on to the next network, so nothing behind the video is tapped
        // during its count-down.
        if (ad.format == engine::ads::AdFormat::Rewarded && !ad.rewardEarned) return;
        engine::log::info("Autopilot", "closes the " + kit->network() + " advert");
        kit->closeFullScreen();
        return;
    }
    auto* gui = GUIManager::Instance(world());
    if (!gui) return;
    switch (gui->currentScreenName()) {
        case ZQScreenName::Main:
            // The main menu is both the start and the end of a run. With levelsToPlay at 1, the
            // first visit has 0 wins and taps Play; the visit after the win stops here.
            if (levelsWon_ >= levelsToPlay) {
                finished_ = true;
                auto* app = AppDataManager::Instance(world());
                engine::log::info("Autopilot", "done: " + std::to_string(levelsWon_) + " level(s) won, " +
                                                   std::to_string(app ? app->COINS() : 0) + " coins");
                return;
            }
            tap("Button_Play", "opens the garage from the main menu");
            break;
        case ZQScreenName::Garage:
            tapFirst({"Button_Select", "Button_Play", "Button_Next"}, "drives the chosen truck");
            break;
        case ZQScreenName::Loader: tap("Button_TapToContinue", "taps past the loader"); break;
        case ZQScreenName::ModeSelect:
            // The mode select first marks a mode, then plays the marked one.
            if (Prefs(world()).getInt("CURRENT_LEVELTYPE", 1) != static_cast<int>(LevelType::EASY))
                tapFirst({"Button_EasyMode", "Button_Easy"}, "chooses EASY mode");
            else
                tapFirst({"Button_ModeSelect", "Button_Easy"}, "plays EASY mode");
            break;
        case ZQScreenName::LevelSelect:
            tapFirst({"Button_PlayNextLevel", "Button_Play"}, "starts the next EASY level");
            break;
        case ZQScreenName::HudStart:
            // The intro counts down by itself; a start button, when there is one, skips the wait.
            tap("Button_Start", "starts driving");
            break;
        case ZQScreenName::Hud: break;  // driving, above
        case ZQScreenName::MidLevelWin:
            tapFirst({"Button_Continue", "Button_NextLevel", "Button_Next"}, "continues after the stage");
            break;
        case ZQScreenName::Win: {
            recordWin();
            if (!winCounted_) break;
            ++levelsWon_;
            winCounted_ = false;
            auto* levels = LevelsManager::Instance(world());
            // With no level selected the index is -1 and the log names level 0; otherwise players'
            // numbering from 1 is used.
            int index =
                levels && levels->currentSelectedLevel ? levels->GetLevelIndex(*levels->currentSelectedLevel) : -1;
            engine::log::info("Autopilot", "won level " + std::to_string(index + 1) + " with " +
                                               std::to_string(result_.stars) + " star(s)");
            // The win just counted is included: for two levels, the first win gives 1 and goes on,
            // the second gives 2 and goes home.
            if (levelsWon_ >= levelsToPlay)
                tap("Button_Home", "goes home after the win");
            else
                tap("Button_NextLevel", "goes on to the next level");
            break;
        }
        case ZQScreenName::Revive:
            // The tap comes last in the test, so a revive is counted only if its button was
            // pressed. If it could not be reached, the same move goes on to decline the offer.
            // revivesUsed_ is not reset between levels.
            if (revivesUsed_ < revivesAllowed && tap("Button_ReviveFromCurrency", "buys a revive")) {
                ++revivesUsed_;
                break;
            }
            tapFirst({"Button_NoThanks", "Button_Restart"}, "declines the revive");
            break;
        case ZQScreenName::Lose: tap("Button_Restart", "tries the level again"); break;
        case ZQScreenName::Pause: tap("Button_Resume", "resumes"); break;
        case ZQScreenName::AdLoading: break;  // the break ends by itself
        case ZQScreenName::RatingPopUp:
            // Back is also pressed when the prompt has such a button but it cannot be reached at
            // this moment.
            if (!tapFirst({"Button_Later", "Button_Close", "Button_NoThanks", "Button_Back"},
                          "closes the rating prompt")) {
                // Nothing to tap on it: the device's back button closes a pop-up.
                engine::log::info("Autopilot", "presses back to close the rating prompt");
                gui->Back();
            }
            break;
        default: tap("Button_Back", "backs out of a screen it does not play"); break;
    }
}

// Having a novice_ is what makes onUpdate choose it over driver_, and nothing here switches back.
// Another call replaces the player with a fresh one.
void Autopilot::driveAsNovice(std::uint64_t seed, std::uint64_t slips) {
    novice_ = std::make_unique<NoviceDriver>(seed, slips);
    const NoviceTraits& t = novice_->traits();
    char buf[200];
    // cruiseShare is a fraction, so 0.85 is logged as 85 %. The buffer's size caps the text, which
    // would be cut short rather than overrun.
    std::snprintf(buf, sizeof buf,
                  "a new player drives: reacts after %.2f s, holds %.0f %% of top speed, brakes as if for %.1f m/s²",
                  static_cast<double>(t.reactionSeconds), static_cast<double>(t.cruiseShare * 100.0f),
                  static_cast<double>(t.brakeDecel));
    engine::log::info("Autopilot", buf);
}

// The other settings keep their defaults, so a caller that wants singleLevel or a novice sets it
// on the returned pilot before running the world. The world's object owns the pilot; hold a Ref if
// it may go away during the run.
Autopilot& StartAutopilot(engine::World& world, int levelsToPlay) {
    auto& o = world.createObject("Autopilot");
    auto& pilot = o.addComponent<Autopilot>();
    pilot.levelsToPlay = levelsToPlay;
    return pilot;
}

}  // namespace game
