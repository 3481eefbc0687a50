// The level select in the real menu scene: pages, lock states, stars, the mode it lists and the
// paged scroll view's snapping.

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "game/data/LevelsManager.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "game/ui/menu/Screen_LevelSelect.h"
#include "tests/game/ui/menu/MenuWorld.h"

#include <fstream>

using namespace game;
using menutest::MenuWorld;

namespace {

// The mode is stored before the mode select opens, and the level select is then reached through
// its button, as a player would. The returned reference is to the screen that is current after
// that tap.
Screen_LevelSelect& OpenLevels(MenuWorld& m, LevelType mode) {
    m.prefs().setInt("CURRENT_LEVELTYPE", static_cast<int>(mode));
    m.open(ZQScreenName::ModeSelect);
    EXPECT_TRUE(m.tap("Button_ModeSelect"));
    return *m.gui().currentScreenAs<Screen_LevelSelect>();
}

// Buttons are named by their level's index from 0, counted across the pages, so "10" is the first
// button on the third page. The result is null when there is no such level.
engine::SceneObject* Button(Screen_LevelSelect& s, int index) {
    return s.contentRoot() ? s.contentRoot()->findInDescendants(std::to_string(index)) : nullptr;
}

// Both signs must agree: the lock image shows and the button takes no taps. A button that does not
// exist is not reported as locked.
bool Locked(Screen_LevelSelect& s, int index) {
    engine::SceneObject* b = Button(s, index);
    return b && b->findChild("Image_Lock")->activeSelf() && !b->getComponent<engine::ui::Button>()->interactable;
}

// The button is used without a null check, so the index must be that of a listed level.
int LitStars(Screen_LevelSelect& s, int index) {
    int lit = 0;
    for (int i = 0; i < 3; ++i)
        if (Button(s, index)->findChild("Image_Star" + std::to_string(i))->activeSelf()) ++lit;
    return lit;
}

}  // namespace

TEST(LevelSelect, PagesOfFiveButtonsAtTheirPlaces) {
    MenuWorld m;
    Screen_LevelSelect& s = OpenLevels(m, LevelType::EASY);
    ASSERT_NE(s.contentRoot(), nullptr);
    // 12 easy levels: pages of 5, 5 and 2.
    ASSERT_EQ(s.contentRoot()->children().size(), 3u);
    const std::size_t expected[] = {5, 5, 2};
    for (std::size_t p = 0; p < 3; ++p) {
        // Pages are found by index from 0 but named from 1.
        engine::SceneObject* page = s.contentRoot()->child(p);
        EXPECT_EQ(page->name(), "Page - " + std::to_string(p + 1));
        EXPECT_EQ(page->children().size(), expected[p]);
    }
    // The places are 420 apart: -635, then -215, 205 and so on up to 1045.
    const float xs[] = {-635, -215, 205, 625, 1045};
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 at = Button(s, i)->getComponent<engine::ui::Widget>()->position();
        EXPECT_EQ(at, glm::vec2(xs[i], 44)) << "button " << i;
    }
    // Places are relative to the page, so the first button of the third page stands exactly where
    // button 0 stands on the first.
    EXPECT_EQ(Button(s, 10)->getComponent<engine::ui::Widget>()->position(), glm::vec2(-635, 44));
    EXPECT_EQ(m.text("Text_LevelsCategory"), "EASY LEVELS");
    EXPECT_EQ(m.text("Text_Title"), "SELECT LEVEL");
    EXPECT_TRUE(m.shown("Button_Back"));
}

TEST(LevelSelect, LocksAndStarsFollowTheStoreAndShowAtOnceOnReopening) {
    MenuWorld m;
    Screen_LevelSelect& s = OpenLevels(m, LevelType::EASY);
    EXPECT_FALSE(Locked(s, 0));
    EXPECT_TRUE(Locked(s, 1));
    EXPECT_EQ(LitStars(s, 0), 0);
    // A won level, as the win screen leaves it.
    m.prefs().setInt("EASYLevel0StarsAchieved", 2);
    m.prefs().setInt("EASYLevel1Unlocked", 1);
    m.prefs().setInt("EASYLevel2Unlocked", 2);  // only 1 counts as unlocked
    // The stored next level counts from 0 and the label from 1, so 1 reads as "( 2 / 12 )".
    m.prefs().setInt("NextEASYLevel", 1);
    // Back leads to the mode select, from where the level select is opened a second time. No
    // frames are run between that tap and the checks, so stars and locks must be up to date as
    // soon as the screen opens.
    m.gui().Back();
    m.frames(1);
    ASSERT_TRUE(m.tap("Button_ModeSelect"));
    Screen_LevelSelect& again = *m.gui().currentScreenAs<Screen_LevelSelect>();
    EXPECT_EQ(LitStars(again, 0), 2);
    EXPECT_FALSE(Locked(again, 1));
    EXPECT_TRUE(Locked(again, 2));
    EXPECT_EQ(m.text("Text_UnlockedLevel"), "( 2 / 12 )");
    EXPECT_FALSE(engine::ui::wouldReach(m.world(), "2")) << "a locked level's button does not start it";
}

TEST(LevelSelect, StarsShowOnTheFirstOpeningToo) {
    // Here the values are stored before the menu starts, so the buttons have to show them when
    // first made, not only on a refresh.
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) {
        p.setInt("EASYLevel0StarsAchieved", 3);
        p.setInt("EASYLevel1StarsAchieved", 1);
        p.setInt("EASYLevel1Unlocked", 1);
    });
    Screen_LevelSelect& s = OpenLevels(m, LevelType::EASY);
    EXPECT_EQ(LitStars(s, 0), 3);
    EXPECT_EQ(LitStars(s, 1), 1);
    EXPECT_EQ(LitStars(s, 2), 0);
    // Level 11 is the last one, on a page not yet in view, and with nothing stored it must show no
    // stars.
    EXPECT_EQ(LitStars(s, 11), 0);
}

TEST(LevelSelect, TheHardModeStoredByTheModeSelectIsListedCountedAndStarted) {
    MenuWorld m;
    auto* levels = LevelsManager::Instance(m.world());
    // The extra level makes the hard list longer than the 12 easy levels, so a count taken from
    // the wrong list would show.
    levels->hardLevels.add(Level(LevelType::HARD, 100.0f, levels->hardLevels[0].levelPrefab));  // 13 hard levels
    m.prefs().setInt("NextHARDLevel", 3);
    Screen_LevelSelect& s = OpenLevels(m, LevelType::HARD);
    EXPECT_EQ(AppDataManager::Instance(m.world())->currentGameMode, LevelType::HARD);
    // Addresses are compared, so the screen must list the manager's own levels and not a copy.
    EXPECT_EQ(s.shownLevels(), &levels->hardLevels);
    EXPECT_EQ(m.text("Text_UnlockedLevel"), "( 4 / 13 )");
    ASSERT_TRUE(m.tap("Button_PlayNextLevel"));
    // The stored 3 is an index, so the level started is the fourth, the same one the label counts.
    EXPECT_EQ(levels->currentSelectedLevel, &levels->hardLevels[3]);
    ASSERT_NE(ZQSceneTransitioner::Instance(m.world()), nullptr);
    // It is enough that a load is waiting; the test ends before the level scene is loaded.
    EXPECT_TRUE(ZQSceneTransitioner::Instance(m.world())->loadPending());
}

TEST(LevelSelect, ALevelButtonStartsThatLevelAndLaterTapsChangeNothing) {
    MenuWorld m;
    // The level is unlocked before the screen opens, as a locked button would not take the tap
    // below.
    m.prefs().setInt("EASYLevel1Unlocked", 1);
    OpenLevels(m, LevelType::EASY);
    ASSERT_TRUE(m.tap("1"));
    auto* levels = LevelsManager::Instance(m.world());
    EXPECT_EQ(levels->currentSelectedLevel, &levels->easyLevels[1]);
    // Under the cover nothing the old scene's buttons do changes the level that loads.
    engine::ui::tap(m.world(), "0");
    // The start button chooses a level by itself, so it is tried as well as a level button.
    // Whether either tap lands is ignored, since only the unchanged choice matters.
    engine::ui::tap(m.world(), "Button_PlayNextLevel");
    m.frames(2);
    EXPECT_EQ(levels->currentSelectedLevel, &levels->easyLevels[1]);
    // The change of scene takes some frames. The loop ends as soon as the level scene is there and
    // gives up after 80, which the check below then reports.
    for (int i = 0; i < 80 && m.world().sceneName() != "GamePlay"; ++i) m.frames(1);
    EXPECT_EQ(m.world().sceneName(), "GamePlay");
}

TEST(LevelSelect, ALevelWhoseFileIsMissingOrBrokenIsUnavailable) {
    // The files are spoiled in the content folder handed to this hook. They are numbered from 1,
    // so level01 and level02 belong to buttons 0 and 1.
    MenuWorld m(false, [](const std::filesystem::path& content) {
        std::filesystem::remove(content / "levels/easy/level01.json");
        std::ofstream(content / "levels/easy/level02.json") << "{ not json";
    });
    // Level 1 is unlocked in the store, so its lock can come only from the broken file.
    m.prefs().setInt("EASYLevel1Unlocked", 1);
    Screen_LevelSelect& s = OpenLevels(m, LevelType::EASY);
    for (int i : {0, 1}) {
        EXPECT_TRUE(Locked(s, i)) << i;
        EXPECT_TRUE(Button(s, i)->findChild("Text_Unavailable")->activeSelf()) << i;
    }
    // Level 2 has not been unlocked, but its file is whole: a lock alone must not be labelled
    // unavailable.
    EXPECT_FALSE(Button(s, 2)->findChild("Text_Unavailable")->activeSelf());
    // The start button does not load a level that cannot be built.
    ASSERT_TRUE(m.tap("Button_PlayNextLevel"));
    // With no next level stored the start button goes for level 0, whose file is gone. Neither a
    // load nor a chosen level may be left behind.
    EXPECT_FALSE(ZQSceneTransitioner::Instance(m.world())->loadPending());
    EXPECT_EQ(LevelsManager::Instance(m.world())->currentSelectedLevel, nullptr);
}

// Pressing Let's Go again and again (the autopilot does, each time it looks) on a level that cannot
// be built says why once, not once a press.
TEST(LevelSelect, PressingStartOnABrokenLevelAgainSaysWhyOnce) {
    MenuWorld m(false, [](const std::filesystem::path& content) {
        std::ofstream(content / "levels/easy/level01.json") << "{ not json";
    });
    Screen_LevelSelect& s = OpenLevels(m, LevelType::EASY);
    (void)s;
    // The capture starts after the screen has opened, so messages from listing the broken level
    // are not counted with those of the button.
    engine::log::Capture log;
    // Each tap has to land, so the button stays usable and 29 of the 30 presses pass without a
    // message.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(m.tap("Button_PlayNextLevel"));
    EXPECT_EQ(log.count("the next level cannot be started: levels/easy/level01.json: not valid JSON"), 1);
    EXPECT_FALSE(ZQSceneTransitioner::Instance(m.world())->loadPending());
}

TEST(LevelSelect, AModeWithNoNextLevelStartsNothing) {
    MenuWorld m;
    // The list is emptied before the screen opens and reads it. The next level is still index 0,
    // so the label shows 1 of 0.
    LevelsManager::Instance(m.world())->hardLevels.clear();
    OpenLevels(m, LevelType::HARD);
    EXPECT_EQ(m.text("Text_UnlockedLevel"), "( 1 / 0 )");
    ASSERT_TRUE(m.tap("Button_PlayNextLevel"));
    EXPECT_FALSE(ZQSceneTransitioner::Instance(m.world())->loadPending());
}

TEST(LevelSelect, TheScrollViewSnapsToWholePages) {
    MenuWorld m;
    Screen_LevelSelect& s = OpenLevels(m, LevelType::EASY);
    engine::ui::ScrollSnap* view = s.scrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pageCount(), 3);
    const std::string name = view->object().name();
    // The ends are fractions of the view's width. Each row starts on the page the row before it
    // left, so the rows cannot be reordered without changing the expected pages.
    const struct {
        float from, to;
        int page;
    } swipes[] = {
        {0.6f, 0.5f, 0},  // a short swipe glides back
        {0.8f, 0.2f, 1},  // far enough: the next page
        {0.8f, 0.2f, 2},  // and the last
        {0.8f, 0.2f, 2},  // past the end: stays on the last
        {0.2f, 0.8f, 1},  // back again
    };
    for (const auto& sw : swipes) {
        ASSERT_TRUE(engine::ui::drag(m.world(), name, {sw.from, 0.5f}, {sw.to, 0.5f}, 6));
        // The view glides after the release, so page and offset are read only once it has had time
        // to come to rest.
        m.frames(30);
        EXPECT_EQ(view->currentPage(), sw.page) << sw.from << " -> " << sw.to;
        // Pages are 1640 wide, so page 2 rests at 3280.
        EXPECT_NEAR(view->scrollOffset(), 1640.0f * static_cast<float>(sw.page), 1.0f) << "settled on the page";
    }
    // The same swipes started on a locked level's button: it takes no taps, but the pages move.
    view->goToPage(0, false);
    // The first round ended on page 1. The view is put back on page 0 so that the table's expected
    // pages hold for the second round too.
    m.frames(1);
    const engine::ui::Rect area = engine::ui::screenRectOf(view->object());
    for (const auto& sw : swipes) {
        int locked = -1;
        // This takes the first locked level on the page in view: 1 on the first page, where level
        // 0 is open, then 5, then 10. The last page has only two buttons, so the other indices
        // there give null and are skipped.
        for (int i = 5 * view->currentPage(); i < 5 * view->currentPage() + 5 && locked < 0; ++i)
            if (Button(s, i) && Locked(s, i)) locked = i;
        ASSERT_GE(locked, 0) << "a locked level on page " << view->currentPage();
        const glm::vec2 at = engine::ui::screenRectOf(*Button(s, locked)).centre();
        // Only the length of the swipe is taken from the table, as it starts at the button: 0.8 to
        // 0.2 becomes 0.6 of the view's width to the left.
        const glm::vec2 by((sw.to - sw.from) * area.size.x, 0.0f);
        engine::ui::pressAt(m.world(), at);
        // Six even moves make it a drag instead of one jump, and the release comes at the point of
        // the last move.
        for (int k = 1; k <= 6; ++k) engine::ui::moveTo(m.world(), at + by * (static_cast<float>(k) / 6.0f));
        engine::ui::releaseAt(m.world(), at + by);
        m.frames(30);
        EXPECT_EQ(view->currentPage(), sw.page) << "from locked level " << locked << ": " << sw.from << " -> " << sw.to;
        EXPECT_NEAR(view->scrollOffset(), 1640.0f * static_cast<float>(sw.page), 1.0f) << "settled on the page";
    }
    // The swipes ended on page 1 again, so one press reaches the last page, index 2, which the
    // label counts as 3.
    ASSERT_TRUE(m.tap("Button_NextPage"));
    m.frames(30);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(m.text("Text_Page"), "PAGE 3 / 3");
    EXPECT_EQ(LevelsManager::Instance(m.world())->currentSelectedLevel, nullptr) << "swipes over buttons start nothing";
}
