// The mode select in the real menu scene.

#include "engine/ui/Image.h"
#include "game/data/LevelsManager.h"
#include "game/ui/menu/Screen_ModeSelect.h"
#include "tests/game/ui/menu/MenuWorld.h"

using namespace game;
using menutest::MenuWorld;

namespace {

// Opens the mode select in the menu scene and compares three things: the highlight that is lit,
// the stored values and the current game mode. The stored level type decides what is played, while
// a second key, CurrentMode, holds the highlight, so both are checked. Modes reads the component
// from the current screen, so the mode select must be open before it or Highlighted is called.
Screen_ModeSelect& Modes(MenuWorld& m) { return *m.gui().currentScreenObject()->getComponent<Screen_ModeSelect>(); }

// Which highlight is on: its index, -1 for none, -2 for more than one.
int Highlighted(MenuWorld& m) {
    // With only the second image active the result is 1. A second active image turns it into -2,
    // and a third leaves it there.
    int on = -1;
    const auto& hover = Modes(m).hoverImage;
    for (std::size_t i = 0; i < hover.size(); ++i)
        if (hover[i]->object().activeSelf()) on = on == -1 ? static_cast<int>(i) : -2;
    return on;
}

}  // namespace

TEST(ModeSelect, AFirstLaunchHighlightsEasyAndPlaysEasy) {
    MenuWorld m;
    m.open(ZQScreenName::ModeSelect);
    EXPECT_EQ(Highlighted(m), 1);
    EXPECT_EQ(AppDataManager::Instance(m.world())->currentGameMode, LevelType::EASY);
    EXPECT_TRUE(m.shown("Button_Back"));
}

TEST(ModeSelect, EachModeButtonStoresItsModeAndHighlightsOnlyItself) {
    const struct {
        const char* button;
        int mode;
        int hover;
    } cases[] = {{"Button_FreeMode", 0, 0}, {"Button_EasyMode", 1, 1}, {"Button_HardMode", 2, 2}};
    MenuWorld m;
    m.open(ZQScreenName::ModeSelect);
    for (const auto& c : cases) {
        ASSERT_TRUE(m.tap(c.button));
        EXPECT_EQ(m.prefs().getInt("CURRENT_LEVELTYPE", -1), c.mode) << c.button;
        EXPECT_EQ(m.prefs().getInt("CurrentMode", -1), c.hover) << c.button;
        EXPECT_EQ(Highlighted(m), c.hover) << c.button;
        EXPECT_EQ(m.screen(), ZQScreenName::ModeSelect) << "choosing does not leave the panel";
    }
}

TEST(ModeSelect, StoredValuesOutOfRangeSelectNothingAndPlayEasy) {
    // The values are stored before the scene starts, so nothing in it has read other ones first.
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) {
        p.setInt("CurrentMode", 7);
        p.setInt("CURRENT_LEVELTYPE", 5);
    });
    // HARD is set so that reading EASY afterwards proves the screen replaced the mode, and not
    // that a default was left alone.
    AppDataManager::Instance(m.world())->currentGameMode = LevelType::HARD;
    m.open(ZQScreenName::ModeSelect);
    EXPECT_EQ(Highlighted(m), -1);
    EXPECT_EQ(AppDataManager::Instance(m.world())->currentGameMode, LevelType::EASY);
    ASSERT_TRUE(m.tap("Button_ModeSelect"));
    EXPECT_EQ(m.screen(), ZQScreenName::LevelSelect);
    // Now a value below the range. Going back shows the panel again, and it must read the store
    // afresh without using -3 as an index.
    m.prefs().setInt("CurrentMode", -3);
    m.gui().Back();
    m.frames(1);
    EXPECT_EQ(Highlighted(m), -1);
}

TEST(ModeSelect, FreeModeWithoutAPlayableFreeLevelStaysOnThePanel) {
    MenuWorld m;
    LevelsManager::Instance(m.world())->freeLevels.clear();
    m.open(ZQScreenName::ModeSelect);
    ASSERT_TRUE(m.tap("Button_FreeMode"));
    ASSERT_TRUE(m.tap("Button_ModeSelect"));
    // Extra frames in which a scene load would take effect if one had been asked for.
    m.frames(2);
    EXPECT_EQ(m.world().sceneName(), "MainMenu");
    EXPECT_EQ(m.screen(), ZQScreenName::ModeSelect);
}
