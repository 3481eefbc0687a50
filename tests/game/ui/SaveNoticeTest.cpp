#include "game/ui/framework/SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/Widget.h"
#include "game/data/GameContext.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "tests/support/PlaceholderScreen.h"
#include "tests/support/ScratchDisk.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A store whose health the test sets, as a full disk or a read-only folder would.
struct TroubledStore : engine::MemoryStore {
    // Left at its default it means a healthy store, for which the notice stays hidden.
    engine::StoreStatus now;
    std::string repair;
    engine::StoreStatus status() const override { return now; }
    // Moves the message out and leaves an empty one behind, so a repair is handed over once,
    // however many scenes are loaded afterwards.
    std::string takeNotice() override { return std::exchange(repair, {}); }
};

struct NoticeFixture : ::testing::Test {
    engine::World w;
    // Shared with the world, which uses it as its preference store, so a test can change the
    // status while the scene is running.
    std::shared_ptr<TroubledStore> store = std::make_shared<TroubledStore>();
    // Null until the scene is loaded. Each load runs the builder again and points this at the new
    // scene's notice, so a copy taken before a reload must not be used after it.
    game::SaveNotice* notice = nullptr;

    void SetUp() override {
        w.setService<engine::PreferenceStore>(store);
        w.registerScene("MainMenu", [this](engine::World& world) {
            game::ScreenFramework ui = game::MakeScreenFramework(world);
            notice = ui.saveNotice;
            game::MakePlaceholderScreen(*ui.screens, "Screen_Main", game::ZQScreenName::Main, "Main Menu",
                                        {"Button_Play"}, {.firstScreen = true});
        });
    }
    std::string shownText() const { return notice->text_notice.get()->text; }
};

TEST_F(NoticeFixture, ShownWhileProgressIsNotSavedInTheStoresWords) {
    struct Case {
        engine::StoreStatus status;
        bool shown;
    };
    const Case cases[] = {
        {{engine::StoreHealth::CannotSave, "Progress cannot be saved: the disk is full."}, true},
        {{engine::StoreHealth::ReadOnly, "Progress will not be saved: no permission to write in /data."}, true},
        {{}, false},  // saving again: the notice goes
    };
    // Set before the load, so the notice starts out with trouble already there; the later cases
    // change the status under a scene that is running.
    store->now = cases[0].status;
    w.loadSceneNow("MainMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.message);
        store->now = c.status;
        // One frame is enough for the notice to take up the new status, without loading the scene
        // again.
        w.step(0.02f);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->showing(), c.shown);
        if (c.shown) {
            EXPECT_EQ(shownText(), c.status.message);
        }
        // It never stands between the player and a button.
        EXPECT_TRUE(engine::ui::wouldReach(w, "Button_Play"));
    }
}

TEST_F(NoticeFixture, ARepairAtStartIsToldForAFewSecondsOnce) {
    store->repair = "The saved progress was damaged; it was restored from the last good copy.";
    w.loadSceneNow("MainMenu");
    w.step(0.02f);
    EXPECT_TRUE(notice->showing());
    EXPECT_EQ(shownText(), "The saved progress was damaged; it was restored from the last good copy.");
    // 90 steps of 0.1 s make 9 s, longer than the message stays on view.
    for (int i = 0; i < 90; ++i) w.step(0.1f);
    EXPECT_FALSE(notice->showing());
    // The second load makes a new notice over the same store. The repair message was taken the
    // first time, so this notice has nothing to tell.
    w.loadSceneNow("MainMenu");
    w.step(0.02f);
    EXPECT_FALSE(notice->showing());
}

TEST_F(NoticeFixture, SitsUnderTheTopBarAndReadsAtTheSmallestWindow) {
    store->now = {engine::StoreHealth::CannotSave, "Progress cannot be saved: the disk is full."};
    w.loadSceneNow("MainMenu");
    w.step(0.02f);
    ASSERT_TRUE(notice->showing());
    const auto strip = notice->panel.get()->getComponent<engine::ui::Widget>()->rect();
    const auto bar = w.find("TopBar")->getComponent<engine::ui::Widget>()->rect();
    // The y axis runs downwards, so the strip lies under the bar when its top edge is at or beyond
    // the bar's bottom edge.
    EXPECT_GE(strip.min.y, bar.max().y);
    EXPECT_GE(strip.min.x, 0.0f);
    EXPECT_LE(strip.max().x, 1920.0f);
    // The font size is in canvas units, and the scale for the window turns it into pixels. At a
    // scale of 2/3, for example, a size of 27 would give exactly 18.
    const float pixels = notice->text_notice.get()->fontSize * engine::ui::Canvas::scaleFactorFor({1280, 720});
    EXPECT_GE(pixels, 18.0f);
}

// The real game on a read-only data folder: the stored coins are there and the notice says why
// nothing will be kept.
TEST(SaveNoticeInTheGame, AReadOnlyDataFolderShowsTheNoticeOnTheMainMenu) {
    testsupport::ScratchDisk disk(512 * 1024);
    // Where the scratch disk cannot be set up, the test is skipped with the reason and does not
    // count as a failure.
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    game::LaunchOptions options;
    options.dataDir = disk.path() / "data";
    {
        // The inner block ends this game while the disk can still be written, so the coins are
        // stored before the folder becomes read-only.
        game::GameApp first(options);
        first.start();
        first.runHeadless(5);
        game::Prefs(first.world()).setInt("COINS", 4321);
    }
    ASSERT_TRUE(disk.setReadOnly(true));
    ::testing::internal::CaptureStderr();
    game::GameApp game(options);
    game.start();
    game.runHeadless(5);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(game::Prefs(game.world()).getInt("COINS"), 4321);
    engine::SceneObject* strip = game.world().find("SaveNotice");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy());
    auto* text = game.world().find("Text_SaveNotice")->getComponent<engine::ui::Text>();
    // A long folder name is shortened in its middle to fit the strip.
    EXPECT_EQ(text->text, game::FitNotice("Progress will not be saved: no permission to write in " +
                                          options.dataDir.string() + "."));
    game.world().clear();
    // Locals are destroyed in reverse order, the game before the disk, so the disk is writable
    // again by the time either is torn down.
    ASSERT_TRUE(disk.setReadOnly(false));
}

TEST(SaveNoticeText, LongMessagesAreShortenedInTheMiddle) {
    const std::string longPath =
        "Progress will not be saved: no permission to write in /" + std::string(200, 'd') + "/end.";
    const std::string fitted = game::FitNotice(longPath);
    EXPECT_EQ(fitted.size(), game::SaveNotice::kMaxCharacters - 1);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(fitted.rfind("Progress will not be saved", 0), 0u);
    EXPECT_NE(fitted.find("..."), std::string::npos);
    EXPECT_EQ(fitted.substr(fitted.size() - 5), "/end.");
    // A message that already fits comes back unchanged.
    EXPECT_EQ(game::FitNotice("Progress cannot be saved: the disk is full."),
              "Progress cannot be saved: the disk is full.");
}

}  // namespace
