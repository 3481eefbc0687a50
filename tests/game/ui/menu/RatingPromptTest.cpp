// The rating prompt and its manager, in a small scene with a win screen beneath.

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "game/data/AppDataManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/menu/MenuKit.h"
#include "game/ui/menu/MenuScreens.h"
#include "game/ui/menu/Screen_RatingPopUp.h"
#include "game/ui/menu/ZQRateManager.h"
#include "tests/support/PlaceholderScreen.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Builds a small world with a win screen, the rate manager and, if wanted, the rating prompt, then
// runs one frame so that tests can use them. A prompt is raised either by counting a win or by
// calling RateGame, and it lies over the win screen until it is dismissed or submitted. Tests call
// the prompt's handlers directly and read the result from the screen stack, the star pictures and
// the recording opener.
struct RatingScene {
    engine::World world;
    // Shared with the world, so a test can read what was opened through the same object the game
    // code uses.
    std::shared_ptr<engine::RecordingUrlOpener> opener = std::make_shared<engine::RecordingUrlOpener>();
    // Points into the world, which owns it. It stays null without a prompt, so lit() may only be
    // called in a scene that has one.
    Screen_RatingPopUp* prompt = nullptr;

    explicit RatingScene(bool withPrompt = true) {
        // The store and the opener go in before any object is built, so that components find them
        // from the start.
        world.setService<engine::PreferenceStore>(std::make_shared<engine::MemoryStore>());
        world.setService<engine::UrlOpener>(opener);
        world.instantiate([&](engine::World& w) {
            w.createObject("AppDataManager").addComponent<AppDataManager>();
            CreateRateManager(w);
            engine::SceneObject& canvas = engine::ui::makeCanvas(w, "ScreensCanvas");
            MakePlaceholderScreen(canvas, "Screen_LevelWin", ZQScreenName::Win, "Level Complete", {},
                                  {.firstScreen = true});
            if (withPrompt) prompt = &BuildRatingPrompt(canvas);
            MakeScreenManager(w);
        });
        world.step(0.02f);
    }
    GUIManager& gui() { return *GUIManager::Instance(world); }
    int lit() const {
        int n = 0;
        for (auto& s : prompt->stars) n += s->picture == menu::kStarFull ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(RatingPrompt, OnlyTheFirstWinOfAnInstallAsksForARating) {
    RatingScene s;
    EXPECT_TRUE(CountWinAndAskForRating(s.world));
    EXPECT_EQ(s.gui().currentScreenName(), ZQScreenName::RatingPopUp);
    EXPECT_EQ(s.gui().stackDepth(), 2u) << "laid over the win screen";
    s.prompt->Button_NotNowClicked();
    EXPECT_EQ(s.gui().currentScreenName(), ZQScreenName::Win);
    // The call above was the first win, so the loop begins at 2. The count has to rise on each win
    // even though no prompt appears.
    for (int win = 2; win <= 4; ++win) {
        EXPECT_FALSE(CountWinAndAskForRating(s.world));
        EXPECT_EQ(AppDataManager::Instance(s.world)->LEVEL_SESSIONS(), win);
        EXPECT_EQ(s.gui().currentScreenName(), ZQScreenName::Win);
    }
    EXPECT_TRUE(s.opener->opened().empty());
}

TEST(RatingPrompt, StarsLightUpToTheOneTapped) {
    RatingScene s;
    ZQRateManager::Instance(s.world)->RateGame();
    EXPECT_EQ(s.lit(), 0);
    s.prompt->Button_StarClicked(5);
    EXPECT_EQ(s.lit(), 5);
    // Tapping a lower star has to put out stars three to five as well as set the rating.
    s.prompt->Button_StarClicked(2);
    EXPECT_EQ(s.lit(), 2);
    EXPECT_EQ(s.prompt->rating(), 2);
    // Ratings count from 1 and the list from 0: a rating of 2 lights stars[0] and stars[1], and
    // stars[2] is the first empty one.
    EXPECT_EQ(s.prompt->stars[1]->picture, menu::kStarFull);
    EXPECT_EQ(s.prompt->stars[2]->picture, menu::kStarEmpty);
}

TEST(RatingPrompt, OnlyFourOrFiveStarsOpenTheStorePage) {
    for (int stars = 0; stars <= 5; ++stars) {
        // A new scene for each rating gives it an empty opener and a prompt that has not been
        // touched.
        RatingScene s;
        ZQRateManager::Instance(s.world)->RateGame();
        // Zero stands for submitting without tapping a star, which closes the prompt like a low
        // rating does.
        if (stars > 0) s.prompt->Button_StarClicked(stars);
        s.prompt->Button_SubmitClicked();
        EXPECT_EQ(s.gui().currentScreenName(), ZQScreenName::Win) << stars;
        if (stars > 3) {
            ASSERT_EQ(s.opener->opened().size(), 1u) << stars;
            EXPECT_EQ(s.opener->opened()[0], "https://store.example.org/apps/details?id=org.tankerhaul.game");
        } else {
            EXPECT_TRUE(s.opener->opened().empty()) << stars;
        }
    }
}

TEST(RatingPrompt, ShowingAgainClearsTheStars) {
    RatingScene s;
    ZQRateManager::Instance(s.world)->RateGame();
    s.prompt->Button_StarClicked(4);
    s.prompt->Button_NotNowClicked();
    ZQRateManager::Instance(s.world)->RateGame();
    // Only the pictures are reset when the prompt is shown, so lit() and rating() differ until the
    // next tap.
    EXPECT_EQ(s.lit(), 0);
    EXPECT_EQ(s.prompt->rating(), 4) << "the rating stays until a star is tapped again";
}

TEST(RatingPrompt, ASceneWithoutAPromptShowsNothingAndTheWinScreenStays) {
    RatingScene s(/*withPrompt=*/false);
    ZQRateManager::Instance(s.world)->RateGame();
    EXPECT_EQ(s.gui().stackDepth(), 1u);
    EXPECT_EQ(s.gui().currentScreenObject(), nullptr) << "nothing to take for the prompt";
    s.gui().Back();  // the stack is unchanged: Back on the first screen quits
    EXPECT_TRUE(s.world.quitRequested());
}

TEST(RatingPrompt, OneManagerSurvivesLaterCopies) {
    RatingScene s;
    ZQRateManager* first = ZQRateManager::Instance(s.world);
    EXPECT_EQ(CreateRateManager(s.world), first);
    s.world.instantiate([](engine::World& w) { w.createObject("Copy").addComponent<ZQRateManager>(); });
    // The extra manager has this frame in which to remove itself; after it, the first must be the
    // only one left.
    s.world.step(0.02f);
    EXPECT_EQ(ZQRateManager::Instance(s.world), first);
    EXPECT_EQ(s.world.findComponents<ZQRateManager>(true).size(), 1u);
}
