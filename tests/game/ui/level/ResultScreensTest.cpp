// The win and stage-win screen, the revive offer and the level-failed screen, in the real gameplay
// scene.

#include "engine/core/Log.h"
#include "engine/core/Tweener.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/level/Screen_LevelWin.h"
#include "game/ui/level/Screen_Revive.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

using namespace game;
using leveltest::LevelRun;

namespace {

// Adds to LevelRun what the win tests share: the selected level, a way to put up a win screen with
// chosen figures without driving the level, and a way to sit through a rewarded video.
struct WinRun : LevelRun {
    using LevelRun::LevelRun;
    Level& level() { return *LevelsManager::Instance(world())->currentSelectedLevel; }
    LevelsManager& levels() { return *LevelsManager::Instance(world()); }
    // Opens the win screen (or the stage win) and fills it as the run does.
    Screen_LevelWin& showWin(float levelTime, int coins, int stars, ZQScreenName name = ZQScreenName::Win) {
        // The screen is opened first, since the component is then taken from whatever screen is
        // current. The reference it returns belongs to the scene, so it must not be used after
        // another scene has loaded.
        open(name);
        auto* win = GUIManager::Instance(world())->currentScreenObject()->getComponent<Screen_LevelWin>();
        win->Show(&level(), levelTime, coins, stars);
        return *win;
    }
    int starsShown(Screen_LevelWin& w) {
        int n = 0;
        for (auto& s : w.image_starFill) n += s->object().activeSelf() ? 1 : 0;
        return n;
    }
    // Waits for a rewarded video, lets it pay and closes it; false when none came.
    bool watchRewardedVideo() {
        // Steps frame by frame for at most 2400 frames, 40 seconds of game time. Any full-screen
        // advert ends the wait, so a caller must close older ones first or they would be taken for
        // the video.
        for (int i = 0; i < 60 * 40 && !advertOnScreen(); ++i) frames(1);
        if (!advertOnScreen()) return false;
        seconds(rewardSeconds());
        closeAdverts();
        return true;
    }
    static float rewardSeconds() { return 35.0f; }
};

}  // namespace

// A longer time is the better one. From an empty record 40 becomes the best, 30 leaves it at 40,
// 50 replaces it, and a second 50 only equals it, so no badge appears. The stars follow the latest
// win instead, going 3, 2, 3, 1.
TEST(LevelWin, RecordsTheBestTimeAndTheStarsOfEachWin) {
    struct Case {
        float time;
        int stars;
        float best;
        bool badge;
    };
    // One run serves all four cases, because each case is judged against the best time left by the
    // one before.
    WinRun r;
    r.toHud();
    // With a stored count other than zero this is not the first win, so the rating pop-up does not
    // cover the win screen. The other win tests set 3 for the same reason.
    r.data().LEVEL_SESSIONS(3);
    for (const Case& c :
         {Case{40, 3, 40, true}, Case{30, 2, 40, false}, Case{50, 3, 50, true}, Case{50, 1, 50, false}}) {
        Screen_LevelWin& w = r.showWin(c.time, 100, c.stars);
        EXPECT_EQ(r.levels().GetLevelTime(r.level()), c.best) << c.time;
        EXPECT_EQ(w.buttonNewRecord->activeSelf(), c.badge) << c.time;
        EXPECT_EQ(r.levels().GetLevelStarsAchieved(r.level()), c.stars) << c.time;  // a worse run lowers them
        EXPECT_EQ(w.text_bestTime->text, GameManager::FormatToTimeString(c.best));
        EXPECT_EQ(w.text_currentTime->text, GameManager::FormatToTimeString(c.time));
        r.seconds(1.0f);
    }
}

// The checks follow the screen's timeline. After 2 frames one star is lit, at about 0.63 s two are
// lit and the counter still shows the old balance, at about 0.83 s the counter has moved, and by
// about 2.33 s it shows the full sum. The stored balance has held the full sum since the start.
TEST(LevelWin, StoresTheCoinsAtOnceAndCountsThemUpThreeQuartersOfASecondLater) {
    WinRun r;
    r.toHud();
    r.data().LEVEL_SESSIONS(3);
    const int before = r.data().COINS();
    // Reads the text anew at each call, so the same check can be repeated as the counter runs.
    auto counter = [&r] { return TopBar::Instance(r.world())->text_coins->text; };
    Screen_LevelWin& w = r.showWin(40, 236, 2);
    // What the screen shows as won is already the player's: a quit now loses nothing.
    EXPECT_EQ(r.data().COINS(), before + 236);
    EXPECT_EQ(w.text_coinsGained->text, "236");
    EXPECT_EQ(w.text_coinsDoubled->text, "472");
    EXPECT_EQ(w.text_currentLevel->text, "1");
    EXPECT_EQ(TopBar::Instance(r.world())->text_topBarTitle->text, "Level Complete");
    EXPECT_FALSE(TopBar::Instance(r.world())->buttonBack->activeSelf());
    EXPECT_FALSE(r.run().drivingControls->activeSelf());
    r.frames(2);
    EXPECT_EQ(r.starsShown(w), 1);
    EXPECT_EQ(counter(), engine::withThousands(before));
    r.seconds(0.6f);
    EXPECT_EQ(r.starsShown(w), 2);
    EXPECT_EQ(counter(), engine::withThousands(before));  // the count-up has not begun
    r.seconds(0.2f);
    EXPECT_NE(counter(), engine::withThousands(before));
    r.seconds(1.5f);
    EXPECT_EQ(counter(), engine::withThousands(before + 236));
    EXPECT_EQ(r.starsShown(w), 2);  // no third star for a two-star run
    int coinsShown = 0;
    for (auto& i : w.image_coinsPrefabList) coinsShown += i->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(coinsShown, static_cast<int>(w.image_coinsPrefabList.size()));
    EXPECT_EQ(r.data().COINS(), before + 236);
}

// The count goes up by one with every win shown, and only a count that was 0 before brings the
// pop-up: 0 becomes 1 and asks, while 1 becomes 2 and 4 becomes 5 without asking.
TEST(LevelWin, OnlyTheFirstWinEverAsksForARating) {
    for (int sessions : {0, 1, 4}) {
        WinRun r;
        r.toHud();
        r.data().LEVEL_SESSIONS(sessions);
        r.showWin(40, 100, 3);
        EXPECT_EQ(r.data().LEVEL_SESSIONS(), sessions + 1);
        EXPECT_EQ(r.screen(), sessions == 0 ? ZQScreenName::RatingPopUp : ZQScreenName::Win) << sessions;
    }
}

// Every stored number the game adds to stops at the int limits instead of wrapping round.
TEST(LevelWin, StoredCountersStopAtTheIntLimits) {
    constexpr int hi = std::numeric_limits<int>::max();
    constexpr int lo = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        const char* key;
        int start;
        std::function<void(WinRun&)> act;
        int expected;
    };
    auto win = [](WinRun& r) { r.showWin(40, 236, 3); };
    // Each case starts at or near a limit. A balance of hi - 100 has room for 100 of the 236 coins
    // won, so it must stop at hi. A debt of lo + 5 has room for 5 more, so taking the revive price
    // stops at lo, while the refused revive leaves lo + 5 untouched.
    const Case cases[] = {
        {"a win pays at the coin limit", AppDataManager::kCoinsKey, hi, win, hi},
        {"a win pays just under it", AppDataManager::kCoinsKey, hi - 100, win, hi},
        {"a win is counted at the limit", AppDataManager::kLevelSessionsKey, hi, win, hi},
        {"a win is counted just under it", AppDataManager::kLevelSessionsKey, hi - 1, win, hi},
        {"a price taken from a large debt", AppDataManager::kCoinsKey, lo + 5,
         [](WinRun& r) { r.data().AddCoins(-static_cast<std::int64_t>(r.data().reviveCurrencyCost)); }, lo},
        {"a revive is not bought on a large debt", AppDataManager::kCoinsKey, lo + 5,
         [](WinRun& r) {
             r.run().LevelFailed();
             r.seconds(1.7f);
             ASSERT_EQ(r.screen(), ZQScreenName::Revive);
             r.tap("Button_ReviveFromCurrency");
         },
         lo + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run per case gives it a data folder of its own, so no stored number carries over
        // to the next.
        WinRun r;
        r.toHud();
        r.data().LEVEL_SESSIONS(3);
        // Written straight to the store, after the session count of 3, so that the cases about
        // that count replace the 3 with their own start.
        r.prefs().setInt(c.key, c.start);
        c.act(r);
        EXPECT_EQ(r.prefs().getInt(c.key), c.expected);
        EXPECT_NE(r.screen(), ZQScreenName::RatingPopUp);  // a wrapped count would look like a first win
    }
}

TEST(LevelWin, LeavingBeforeTheCountUpKeepsThePayoutAndShowsIt) {
    WinRun r;
    r.toHud();
    r.data().LEVEL_SESSIONS(3);
    const int before = r.data().COINS();
    Screen_LevelWin& w = r.showWin(40, 150, 3);
    // At 0.3 s the count-up, due at three quarters of a second, is still waiting. That makes this
    // the moment when leaving could lose the payout or pay it twice.
    r.seconds(0.3f);
    EXPECT_EQ(w.pendingCountUps(), 1);
    EXPECT_EQ(r.data().COINS(), before + 150);
    r.open(ZQScreenName::Hud);  // the screen goes before its count-up came due
    EXPECT_EQ(w.pendingCountUps(), 0);
    // Runs well past the time the cancelled count-up would have been due, so a late second payment
    // would show in the balance.
    r.seconds(1.5f);
    EXPECT_EQ(r.data().COINS(), before + 150);  // and paid only once
    EXPECT_EQ(TopBar::Instance(r.world())->text_coins->text, engine::withThousands(before + 150));
}

TEST(LevelWin, AStageWinStoresNothingPaysNothingAndItsNextButtonContinuesTheRun) {
    WinRun r;
    r.toHud();
    r.data().LEVEL_SESSIONS(3);
    const int before = r.data().COINS();
    // Sets by hand the state the run is in at the end of a stage. The Next button has to clear
    // both flags again for the driving to go on.
    r.run().isCutSceneLevelCompeleted = true;
    r.run().isLevelComplete = true;
    r.showWin(60, 300, 3, ZQScreenName::MidLevelWin);
    EXPECT_EQ(TopBar::Instance(r.world())->text_topBarTitle->text, "Stage Complete");
    r.seconds(1.5f);
    EXPECT_EQ(r.data().COINS(), before);
    EXPECT_EQ(r.levels().GetLevelTime(r.level()), 0.0f);  // the clock of an unfinished level is no best time
    EXPECT_FALSE(r.prefs().hasKey(LevelsManager::StarsAchievedKey(LevelType::EASY, 0)));
    // Capturing starts only now, so the advert line checked below comes from closing the adverts
    // or tapping the button, not from opening the screen.
    engine::log::Capture log;
    r.closeAdverts();
    r.tap("Button_NextLevel");
    EXPECT_TRUE(log.contains("LOG Intersitial Ad"));
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_FALSE(r.run().isCutSceneLevelCompeleted);
    EXPECT_FALSE(r.run().isLevelComplete);
    // The run continues in the scene it was in. A pending load would mean the level starts over
    // and the stage's progress is lost.
    EXPECT_EQ(r.world().sceneName(), "GamePlay");
    EXPECT_FALSE(r.world().sceneLoadPending());
}

TEST(LevelWin, TheDoublingVideoPaysTheCoinsOnceMoreAndGoesAway) {
    WinRun r;
    r.toHud();
    r.data().LEVEL_SESSIONS(3);
    // Clears adverts left from the menu, so that the wait below ends on the rewarded video and not
    // on one of them.
    r.closeAdverts();
    const int before = r.data().COINS();
    Screen_LevelWin& w = r.showWin(40, 200, 3);
    r.seconds(1.0f);
    // The win itself has paid its 200 by now. The video adds the same 200 again, which gives
    // before + 400 and a gained text of "400".
    ASSERT_EQ(r.data().COINS(), before + 200);
    r.tap("Button_DoubleCoins");
    ASSERT_TRUE(r.watchRewardedVideo());
    r.seconds(1.0f);
    EXPECT_EQ(r.data().COINS(), before + 400);
    EXPECT_EQ(w.text_coinsGained->text, "400");
    EXPECT_FALSE(w.buttonDoubleCoins->activeSelf());
}

TEST(LevelWin, NextLevelRestartAndHomeLoadTheRightSceneAndLevel) {
    struct Case {
        const char* button;
        LevelType mode;
        const char* scene;
        int nextIndex;  // -1: any free level
        bool interstitial;
    };
    // In EASY, Next moves from index 0 to 1, and Restart and Home keep 0. In FREE the next level
    // is not fixed, so only its mode is checked. Restart is the one button here that must not
    // bring an interstitial.
    for (const Case& c : {Case{"Button_NextLevel", LevelType::EASY, "GamePlay", 1, true},
                          Case{"Button_NextLevel", LevelType::FREE, "GamePlay", -1, true},
                          Case{"Button_Restart", LevelType::EASY, "GamePlay", 0, false},
                          Case{"Button_Home", LevelType::EASY, "MainMenu", 0, true}}) {
        WinRun r(c.mode, 0);
        r.toHud();
        r.data().LEVEL_SESSIONS(3);
        // Here the run itself ends the level, unlike in the tests that call showWin, and the win
        // screen follows after a delay that the 2.7 s cover.
        r.run().LevelCompleted();
        r.seconds(2.7f);
        ASSERT_EQ(r.screen(), ZQScreenName::Win) << c.button;
        r.closeAdverts();
        // Both values are taken before the tap. An advert may be requested by the tap or may have
        // been loaded earlier and only be shown now, so either a higher count or a newly visible
        // advert is accepted.
        const int asked = r.interstitialRequests();
        const bool shownBefore = r.advertOnScreen();
        r.tap(c.button);
        EXPECT_EQ(r.interstitialRequests() > asked || (!shownBefore && r.advertOnScreen()), c.interstitial) << c.button;
        r.closeAdverts();
        r.seconds(1.2f);
        EXPECT_EQ(r.world().sceneName(), c.scene) << c.button;
        Level* now = r.levels().currentSelectedLevel;
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->type, c.mode);
        if (c.nextIndex >= 0) {
            EXPECT_EQ(r.levels().GetLevelIndex(*now), c.nextIndex) << c.button;
        }
    }
}

// Tests both sides of the price. With exactly the cost the balance drops to 0 and the run goes on;
// with cost - 1 the tap changes neither the screen nor the coins.
TEST(Revive, ABalanceOfExactlyThePriceRevivesOneCoinLessDoesNot) {
    for (int delta : {0, -1}) {
        LevelRun r;
        r.toHud();
        const int cost = r.data().reviveCurrencyCost;
        r.data().COINS(cost + delta);
        r.run().LevelFailed();
        r.seconds(1.7f);
        ASSERT_EQ(r.screen(), ZQScreenName::Revive);
        EXPECT_FALSE(r.run().drivingControls->activeSelf());  // no driving behind the offer
        EXPECT_EQ(TopBar::Instance(r.world())->text_topBarTitle->text, "Revive");
        r.tap("Button_ReviveFromCurrency");
        if (delta == 0) {
            EXPECT_EQ(r.screen(), ZQScreenName::Hud);
            EXPECT_EQ(r.data().COINS(), 0);
            // The full time again (the restarted clock's first tick may already have counted).
            EXPECT_GE(r.run().timer, r.run().currentLevel->levelTime - 1.0f);
            EXPECT_EQ(r.timeScale(), 1.0f);
            EXPECT_TRUE(r.run().drivingControls->activeSelf());
            // Pausing and resuming goes back through the screen stack, so a revive offer left
            // underneath would come up here instead of the HUD.
            r.tap("Button_Pause");
            r.closeAdverts();
            r.tap("Button_Resume");
            EXPECT_EQ(r.screen(), ZQScreenName::Hud);  // the revive offer is gone from the stack
        } else {
            EXPECT_EQ(r.screen(), ZQScreenName::Revive);
            EXPECT_EQ(r.data().COINS(), cost - 1);
        }
    }
}

TEST(Revive, AWatchedVideoRevivesForFree) {
    LevelRun r;
    r.toHud();
    const int coins = r.data().COINS();
    r.run().LevelFailed();
    r.seconds(1.7f);
    ASSERT_EQ(r.screen(), ZQScreenName::Revive);
    r.closeAdverts();
    r.tap("Button_ReviveFromVideoAd");
    // Waits up to 40 s of game time for the reward itself to take the run off the offer. The
    // advert is closed only afterwards, so it is not cut short before it pays.
    for (int i = 0; i < 60 * 40 && r.screen() == ZQScreenName::Revive; ++i) r.frames(1);
    r.closeAdverts();
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_EQ(r.data().COINS(), coins);
    EXPECT_FALSE(r.run().isLevelFailedNow());
}

TEST(LevelFailed, NoThanksShowsTheFailedRunFrozenAndRestartAsksForAnAdvertFirst) {
    LevelRun r;
    r.toHud();
    // One second is left to run down, and the rest of the 3.5 s covers the delay between the
    // failure and the offer.
    r.run().timer = 1.0f;  // the clock runs out
    r.seconds(3.5f);
    ASSERT_EQ(r.screen(), ZQScreenName::Revive);
    r.tap("Button_NoThanks");
    ASSERT_EQ(r.screen(), ZQScreenName::Lose);
    EXPECT_TRUE(r.run().isLevelFail);
    // The failed screen stops game time. Restart has to set the scale back to 1, as checked below,
    // or the reloaded level would stand still.
    EXPECT_EQ(r.timeScale(), 0.0f);
    auto* fail = r.world().findComponent<Screen_LevelFailed>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->text_coinsGained->text, "0");
    EXPECT_EQ(fail->text_currentTime->text, "00:00:00");
    // The data folder is new and no win has been stored, so the best time is shown as zero.
    EXPECT_EQ(fail->text_bestTime->text, "00:00:00");
    EXPECT_EQ(fail->text_levelNumber->text, "1");
    EXPECT_EQ(TopBar::Instance(r.world())->text_topBarTitle->text, "Level Failed");
    EXPECT_FALSE(r.run().drivingControls->activeSelf());

    r.closeAdverts();
    // Counted after the adverts on screen are closed, so that a new request or an advert showing
    // after the tap can be put down to Restart.
    const int asked = r.interstitialRequests();
    r.tap("Button_Restart");
    EXPECT_TRUE(r.interstitialRequests() > asked || r.advertOnScreen());
    EXPECT_EQ(r.timeScale(), 1.0f);
    r.closeAdverts();
    r.seconds(1.2f);
    EXPECT_EQ(r.world().sceneName(), "GamePlay");
    EXPECT_EQ(r.screen(), ZQScreenName::HudStart);  // the same level from its intro
}

TEST(LevelFailed, ALaterFailAfterDecliningGoesStraightToTheFailedScreen) {
    LevelRun r;
    r.toHud();
    r.run().LevelFailed();
    r.seconds(1.7f);
    ASSERT_EQ(r.screen(), ZQScreenName::Revive);
    r.tap("Button_NoThanks");
    ASSERT_EQ(r.screen(), ZQScreenName::Lose);
    // The run goes on after all (a reward that arrives late revives it), and fails again: the
    // offer once declined is not made again, the failed screen comes at once.
    r.run().ReviveGame();
    r.frames(2);
    ASSERT_EQ(r.screen(), ZQScreenName::Hud);
    r.run().LevelFailed();
    // Looked at after every frame and kept once true, so an offer that came up only briefly and
    // gave way to the failed screen is caught too.
    bool offered = false;
    for (int i = 0; i < 60 * 2; ++i) {
        r.frames(1);
        offered = offered || r.screen() == ZQScreenName::Revive;
    }
    EXPECT_FALSE(offered) << "the revive was offered again after it was declined";
    ASSERT_EQ(r.screen(), ZQScreenName::Lose);
    r.tap("Button_Home");
    r.closeAdverts();
    r.seconds(1.2f);
    EXPECT_EQ(r.world().sceneName(), "MainMenu");
    // Home was tapped on the frozen failed screen, so the normal time scale has to be restored for
    // the menu.
    EXPECT_EQ(r.timeScale(), 1.0f);
}

// Restart on the revive offer and on the pause screen plays the same level again from its intro,
// at full speed.
TEST(Revive, RestartOnTheOfferOrThePausePlaysTheSameLevelAgainFromItsIntro) {
    for (ZQScreenName from : {ZQScreenName::Revive, ZQScreenName::Pause}) {
        SCOPED_TRACE(from == ZQScreenName::Revive ? "the revive offer" : "the pause screen");
        // The third level is used because a restart that fell back to the first one would go
        // unnoticed at index 0.
        LevelRun r(LevelType::EASY, 2);
        r.toHud();
        if (from == ZQScreenName::Revive) {
            r.run().LevelFailed();
            r.seconds(1.7f);
        } else {
            r.tap("Button_Pause");
        }
        ASSERT_EQ(r.screen(), from);
        r.closeAdverts();
        // This reference turns empty once its object is destroyed. That tells a scene built again
        // from one that merely returned to its intro, which the scene name alone could not show.
        engine::Ref<GameManager> before(&r.run());
        r.tap("Button_Restart");
        r.closeAdverts();
        r.seconds(1.2f);
        EXPECT_EQ(r.world().sceneName(), "GamePlay");
        EXPECT_FALSE(before) << "the scene was built again";
        EXPECT_NE(GameManager::Instance(r.world()), nullptr);
        EXPECT_EQ(r.screen(), ZQScreenName::HudStart);
        // Compares addresses, so the selection must be the very entry in the level list that the
        // constructor chose, not just a level with equal values.
        EXPECT_EQ(LevelsManager::Instance(r.world())->currentSelectedLevel,
                  &LevelsManager::Instance(r.world())->easyLevels[2]);
        EXPECT_EQ(r.timeScale(), 1.0f);
    }
}
