/*
 * Builds a small world with a top bar, its managers and a few placeholder screens, then drives it
 * frame by frame and reads back what the bar shows. Coin writes go through the data manager and
 * reach the bar's label as a timed count, while taps go through the UI driver to the bar's buttons
 * and on to the screen manager. Recorded haptics and the quit request show side effects that the
 * labels don't. Frames of 0.02 s are the clock for the coin counts, so their frame numbers are
 * durations. Two tests destroy the bar in mid-frame and call it again to see that nothing happens.
 */
#include "game/ui/framework/TopBar.h"

#include "engine/haptics/HeadlessHaptics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/GameContext.h"
#include "game/services/ZQVibrationsManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "tests/game/ads/AdsWorld.h"
#include "tests/support/PlaceholderScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using game::ZQScreenName;

namespace {

// Hides the top bar's back button whenever it comes into view and shows it again on leaving, as
// the main menu does.
struct HidesBackScreen : game::PlaceholderScreen {
    void onEnable() override {
        PlaceholderScreen::onEnable();
        if (game::TopBar* bar = game::TopBar::Instance(world())) bar->HideButtonBack();
    }
    void onDisable() override {
        if (game::TopBar* bar = game::TopBar::Instance(world())) bar->ShowButtonBack();
    }
};

// Reads a label back as a number by dropping the thousands commas, so "1,250" gives 1250. An empty
// label gives -1, which no balance used here equals; text that doesn't start with a number makes
// std::stoi throw and fails the test.
int shownNumber(const std::string& text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c != ','; });
    return digits.empty() ? -1 : std::stoi(digits);
}

// The world belongs to the adverts harness, so `ads` has to stay declared before the reference
// that binds to it.
struct TopBarFixture : ::testing::Test {
    adtest::AdsWorld ads;
    engine::World& w = ads.world;
    std::shared_ptr<engine::HeadlessHaptics> haptics = std::make_shared<engine::HeadlessHaptics>();
    game::ScreenFramework ui;
    game::AppDataManager* app = nullptr;

    void SetUp() override {
        // Installed before any object exists, so every pulse from the first frame on lands in the
        // recorder.
        engine::installHaptics(w, haptics);
        w.instantiate([&](engine::World& world) {
            ui = game::MakeScreenFramework(world);
            engine::SceneObject& managers = world.createObject("Managers");
            app = &managers.addComponent<game::AppDataManager>();
            managers.addComponent<game::AvatarManager>();
            managers.addComponent<game::ZQVibrationsManager>();
            // Main is marked as the first screen, which is why Back on it asks to quit instead of
            // going to another screen.
            game::MakePlaceholderScreen(*ui.screens, "Screen_Main", ZQScreenName::Main, "Main Menu", {"Button_Play"},
                                        {.fullScreen = true, .firstScreen = true});
            game::MakePlaceholderScreen(*ui.screens, "Screen_Settings", ZQScreenName::Settings, "Settings", {});
            game::MakePlaceholderScreen(*ui.screens, "Screen_Avatar", ZQScreenName::Avatar, "Avatars", {});
            game::MakeScreen<HidesBackScreen>(*ui.screens, "Screen_Win", ZQScreenName::Win);
        });
        w.step(0.02f);  // first frame: screens start, the bar counts from the balance
    }
    // Dereferences without a check, so it must not be called once a test has destroyed the bar.
    game::TopBar& bar() { return *ui.topBar; }
    std::string coinsText() { return bar().text_coins->text; }
    // Fifty frames make one second; tests that wait 60 give a one-second count time to finish with
    // 0.2 s to spare.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step(0.02f);
    }
};

}  // namespace

TEST_F(TopBarFixture, ItsFirstFrameShowsTheBalanceAvatarAndFreeReward) {
    frames(1);
    EXPECT_EQ(coinsText(), "500");
    EXPECT_EQ(bar().text_freeCurrencyReward->text, std::to_string(app->freeCurrencyReward));
    EXPECT_EQ(bar().Image_AvatarButton->picture, "Avatars-assets/0");
    EXPECT_EQ(bar().text_topBarTitle->text, "Main Menu");  // written by the screen on view
}

// With the time scale at 0, only a count driven by real time can move. From 500 to 1,250 the
// middle is 875, and the bounds of 600 and 1,150 accept any reasonable curve while ruling out a
// label that stands still or jumps. The second 25 frames complete the 50 that make one second.
TEST_F(TopBarFixture, TheCoinCounterCountsOverOneRealSecondWhilePaused) {
    frames(60);
    w.time().timeScale = 0.0f;
    app->COINS(1250);
    frames(25);
    const int halfway = shownNumber(coinsText());
    EXPECT_GT(halfway, 600);
    EXPECT_LT(halfway, 1150);
    frames(25);
    EXPECT_EQ(coinsText(), "1,250");
}

// The bar hears every coin write, except one whose caller counts it up itself (the win screen).
TEST_F(TopBarFixture, AWriteCountedLaterWaitsForItsCallerToCountIt) {
    frames(60);
    // The balance becomes 1,200 at once, but the label has to stay at 500 even after a full
    // count's time.
    app->AddCoins(700, /*countLater=*/true);
    frames(60);
    EXPECT_EQ(coinsText(), "500");
    // The argument is the balance to count from, not the one to show: the count starts at 500 and
    // ends on the stored 1,200.
    bar().UpdateUI(500);
    frames(60);
    EXPECT_EQ(coinsText(), "1,200");
    app->AddCoins(100);
    frames(60);
    EXPECT_EQ(coinsText(), "1,300");
}

// The first count, 500 to 1,000, is half done when the second write comes. The second starts from
// the balance of 1,000, not from the number on the label, so both counts overlap for about half a
// second and write the same text.
TEST_F(TopBarFixture, ASecondChangeCountsFromTheBalanceBeforeIt) {
    frames(60);
    app->COINS(1000);
    frames(25);
    app->COINS(2000);
    frames(1);
    EXPECT_GE(shownNumber(coinsText()), 1000);  // the later count writes last
    // Together with the frame before, this passes the moment when the first count ends on 1,000. A
    // label back at 1,000 here would mean that it had overwritten the newer count.
    frames(25);
    EXPECT_GT(shownNumber(coinsText()), 1000);  // the earlier count's end does not win
    frames(30);
    EXPECT_EQ(coinsText(), "2,000");
}

// 16,777,217 is 2^24 + 1, the first whole number a float can't hold, so a count that ended on a
// float would show 16,777,216. 2,147,483,647 is the largest 32-bit int. The cases share one bar,
// so each counts from the balance before it, and the 0 makes a count down across the whole range.
TEST_F(TopBarFixture, TheCounterEndsOnTheExactBalanceHoweverLarge) {
    struct Case {
        int balance;
        const char* shown;
    };
    for (const Case& c : {Case{16777217, "16,777,217"}, Case{2147483647, "2,147,483,647"}, Case{0, "0"},
                          Case{123456789, "123,456,789"}}) {
        app->COINS(c.balance);
        frames(55);
        EXPECT_EQ(coinsText(), c.shown) << c.balance;
    }
}

TEST_F(TopBarFixture, TheAvatarPictureFollowsTheCurrentAvatar) {
    game::AvatarManager::Instance(w)->SetCurrentAvatar(7);
    // Passing the current balance as the start leaves the coin count nothing to cover, so this
    // call serves only to refresh the picture.
    bar().UpdateUI(app->COINS());
    EXPECT_EQ(bar().Image_AvatarButton->picture, "Avatars-assets/7");
}

TEST_F(TopBarFixture, TheFreeCoinsButtonPaysExactlyTheRewardPerGrantedVideo) {
    ads.startUp();
    ads.step(1);
    // Taken after the adverts have started, so the later sums measure this one video alone.
    const int before = app->COINS();
    ASSERT_TRUE(engine::ui::tap(w, "Button_AddFreeCoins"));
    ads.step(1);
    ASSERT_TRUE(ads.admobKit->fullScreen());
    ads.step(25);  // the video's count-down and its reward
    // The reward is already paid while the video is still open. The same sum is checked again
    // after closing, so a second payment on close would fail there.
    EXPECT_EQ(app->COINS(), before + app->freeCurrencyReward);
    ads.closeEverything();
    ads.step(15);
    EXPECT_EQ(app->COINS(), before + app->freeCurrencyReward);
    EXPECT_EQ(coinsText(), engine::withThousands(before + app->freeCurrencyReward));
    EXPECT_EQ(bar().text_freeCurrencyReward->text, std::to_string(app->freeCurrencyReward));
}

TEST_F(TopBarFixture, OpeningAScreenThatHidesTheBackButtonIsFelt) {
    haptics->clear();
    game::GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::Win);
    EXPECT_FALSE(bar().buttonBack->activeSelf());
    // Comparing the whole list, not just looking for the pattern, also fails on a second pulse or
    // on one of another kind.
    EXPECT_EQ(haptics->played(), std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact});
}

TEST_F(TopBarFixture, ButtonsOpenSettingsAndAvatarsAndGoBack) {
    struct Case {
        const char* button;
        ZQScreenName opens;
    };
    for (const Case& c :
         {Case{"Button_Settings", ZQScreenName::Settings}, Case{"Button_Avatar", ZQScreenName::Avatar}}) {
        // Cleared for each case, since the Back tap of the case before may have left pulses of its
        // own.
        haptics->clear();
        engine::ui::tap(w, c.button);
        frames(1);
        EXPECT_EQ(game::GUIManager::Instance(w)->currentScreenName(), c.opens) << c.button;
        EXPECT_EQ(haptics->played(), std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact})
            << c.button;
        engine::ui::tap(w, "Button_Back");
        frames(1);
        EXPECT_EQ(game::GUIManager::Instance(w)->currentScreenName(), ZQScreenName::Main) << c.button;
    }
    // Both Back taps so far returned to Main; only the next one, made on Main itself, may ask to
    // quit.
    EXPECT_FALSE(w.quitRequested());
    engine::ui::tap(w, "Button_Back");  // on the first screen
    frames(1);
    EXPECT_TRUE(w.quitRequested());
}

TEST_F(TopBarFixture, ShowAndHideSwitchTheWholeBar) {
    bar().Hide();
    EXPECT_FALSE(bar().object().activeSelf());
    EXPECT_FALSE(engine::ui::wouldReach(w, "Button_Settings"));
    bar().Show();
    EXPECT_TRUE(engine::ui::wouldReach(w, "Button_Settings"));
    bar().HideButtonBack();
    EXPECT_FALSE(bar().buttonBack->activeSelf());
    bar().ShowButtonBack();
    EXPECT_TRUE(bar().buttonBack->activeSelf());
}

TEST_F(TopBarFixture, ABarOnItsWayOutIgnoresShow) {
    // A screen of a scene being torn down may still call the bar within the frame.
    struct LateCaller : engine::Component {
        engine::Ref<game::TopBar> bar;
        bool done = false;
        void onUpdate() override {
            if (done || !bar) return;
            done = true;
            // Hidden before the destroy so that a Show or ShowButtonBack that still worked would
            // be seen: it would turn the flags read below back to true.
            bar->Hide();
            bar->HideButtonBack();
            world().destroy(bar->object());
            bar->Show();
            bar->ShowButtonBack();
            shown = bar->object().activeSelf();
            backShown = bar->buttonBack->activeSelf();
        }
        // Both start as true, so the test also fails if onUpdate never got as far as reading the
        // bar.
        bool shown = true, backShown = true;
    };
    auto& caller = w.createObject("Caller").addComponent<LateCaller>();
    caller.bar = &bar();
    frames(2);
    EXPECT_FALSE(caller.shown);
    EXPECT_FALSE(caller.backShown);
    EXPECT_EQ(game::TopBar::Instance(w), nullptr);
    // The bar is gone by now, so the fixture lets go of it too.
    ui.topBar = nullptr;
}

TEST_F(TopBarFixture, WithoutAnAvatarManagerTheStoredAvatarIsShown) {
    game::Prefs(w).setInt(game::AvatarManager::kCurrentAvatarKey, 9);
    w.destroy(*game::AvatarManager::Instance(w));
    // The destroyed manager is gone from Instance only after a frame, which the next line makes
    // sure of before the bar is asked to fall back on the stored 9.
    w.step(0.02f);
    ASSERT_EQ(game::AvatarManager::Instance(w), nullptr);
    bar().UpdateUI(app->COINS());
    EXPECT_EQ(bar().Image_AvatarButton->picture, "Avatars-assets/9");
}

TEST_F(TopBarFixture, ABarOnItsWayOutIgnoresEveryButton) {
    // Within the frame its scene goes, the bar may still be called.
    struct LateCaller : engine::Component {
        engine::Ref<game::TopBar> bar;
        bool done = false;
        void onUpdate() override {
            if (done || !bar) return;
            done = true;
            world().destroy(bar->object());
            // The handlers are listed as member pointers, which works because they share one
            // signature. Any of them that still acted would open a screen, play a pulse or ask to
            // quit, and the checks at the end look for each of these.
            for (auto op : {&game::TopBar::Button_SettingsClicked, &game::TopBar::Button_AvatarClicked,
                            &game::TopBar::Button_BackClicked, &game::TopBar::HideButtonBack,
                            &game::TopBar::Button_AddFreeCoinsClicked})
                (bar.get()->*op)();
        }
    };
    haptics->clear();
    auto& caller = w.createObject("LateCaller").addComponent<LateCaller>();
    caller.bar.reset(&bar());
    w.step(0.02f);
    // Without this the checks below would pass just as well if the handlers had never been called.
    EXPECT_TRUE(caller.done);
    EXPECT_EQ(game::GUIManager::Instance(w)->currentScreenName(), ZQScreenName::Main);
    EXPECT_EQ(haptics->count(engine::HapticPattern::MediumImpact), 0);
    EXPECT_FALSE(w.quitRequested());
}
