// The interface scale on the real screens: at 150 % every button a player could press at 100 %
// is still wholly on it, in a 16:9 and a 4:3 window, in the menus and in a level, and the
// settings' row steps through 100, 110, 125 and 150 % and keeps the choice.

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceScale.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "game/data/LevelsManager.h"
#include "game/data/SignalColours.h"
#include "game/services/InterfaceScaleSetting.h"
#include "tests/game/ui/menu/MenuWorld.h"

#include <map>
#include <set>

using namespace game;
using menutest::MenuWorld;

namespace {

bool OnScreen(const engine::ui::Rect& r, glm::vec2 screen) {
    const float e = 0.5f;
    return r.size.x > 0 && r.min.x >= -e && r.min.y >= -e && r.max().x <= screen.x + e && r.max().y <= screen.y + e;
}

// The buttons a tap reaches now (so neither covered nor clipped away) that lie wholly on the
// screen, with their sizes.
std::map<std::string, glm::vec2> ButtonsOnScreen(engine::World& w) {
    std::map<std::string, glm::vec2> out;
    const glm::vec2 screen = w.input().screenSize();
    for (engine::SceneObject* o : w.objects()) {
        if (!o->activeInHierarchy() || !o->getComponent<engine::ui::Button>()) continue;
        if (!engine::ui::wouldReach(w, *o)) continue;
        const engine::ui::Rect r = engine::ui::screenRectOf(*o);
        if (OnScreen(r, screen)) out[o->name()] = r.size;
    }
    return out;
}

// Opens each screen at 100 % and at 150 % and checks that what was on the screen stays on it, and
// that the screens grew where they had room.
void ExpectEverythingStays(engine::World& w, const std::function<void(ZQScreenName)>& open,
                           std::initializer_list<ZQScreenName> screens, const std::function<void()>& frames) {
    int grown = 0;
    for (glm::vec2 size : {glm::vec2{1920, 1080}, glm::vec2{1440, 1080}}) {
        w.input().setScreenSize(size);
        for (ZQScreenName s : screens) {
            SetInterfaceScalePercent(w, 100);
            open(s);
            frames();
            const auto before = ButtonsOnScreen(w);
            SetInterfaceScalePercent(w, 150);
            frames();
            for (const auto& [name, was] : before) {
                engine::SceneObject* b = engine::ui::findActiveControl(w, name);
                ASSERT_NE(b, nullptr) << name;
                const engine::ui::Rect r = engine::ui::screenRectOf(*b);
                EXPECT_TRUE(OnScreen(r, size))
                    << name << " of " << ToString(s) << " left the " << size.x << " x " << size.y << " screen at 150 %";
                grown += r.size.x > was.x * 1.05f ? 1 : 0;
            }
        }
    }
    EXPECT_GT(grown, 0) << "nothing grew";
    SetInterfaceScalePercent(w, 100);
}

}  // namespace

// Each screen opened over the main menu, as the menus open it.
TEST(InterfaceScaleScreens, MenuButtonsStayOnTheScreenAt150Percent) {
    for (ZQScreenName screen :
         {ZQScreenName::Main, ZQScreenName::Garage, ZQScreenName::ModeSelect, ZQScreenName::LevelSelect,
          ZQScreenName::Avatar, ZQScreenName::Settings, ZQScreenName::Controls, ZQScreenName::RatingPopUp}) {
        MenuWorld m;
        ExpectEverythingStays(
            m.world(), [&](ZQScreenName s) { m.open(s); }, {screen}, [&] { m.frames(2); });
    }
}

TEST(InterfaceScaleScreens, LevelButtonsStayOnTheScreenAt150Percent) {
    MenuWorld m;
    engine::World& w = m.world();
    Prefs(w).setInt("Drag", 0);
    auto* levels = LevelsManager::Instance(w);
    AppDataManager::Instance(w)->currentGameMode = LevelType::EASY;
    levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
    w.loadSceneNow("GamePlay");
    m.app->runHeadless(1200, [&] { return engine::ui::wouldReach(w, "Button_Throttle"); });
    ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle"));
    ExpectEverythingStays(
        w, [&](ZQScreenName s) { GUIManager::Instance(w)->OpenScreenExplicitly(s); },
        {ZQScreenName::Hud, ZQScreenName::Pause, ZQScreenName::Settings}, [&] { m.frames(2); });
}

TEST(InterfaceScaleScreens, TheSettingsRowStepsThroughTheScalesAndKeepsThem) {
    MenuWorld m;
    ASSERT_TRUE(m.tap("Button_BottomSettings"));
    EXPECT_EQ(m.text("Text_UiScalePercent"), "100%");
    ASSERT_TRUE(m.tap("Button_UiScaleMinus"));
    EXPECT_EQ(m.text("Text_UiScalePercent"), "100%") << "below the smallest";
    for (const char* next : {"110%", "125%", "150%", "150%"}) {
        ASSERT_TRUE(m.tap("Button_UiScalePlus"));
        EXPECT_EQ(m.text("Text_UiScalePercent"), next);
    }
    EXPECT_EQ(m.prefs().getInt(kInterfaceScaleKey, -1), 150);
    EXPECT_FLOAT_EQ(engine::ui::InterfaceScale::of(m.world()), 1.5f);
    ASSERT_TRUE(m.tap("Button_UiScaleMinus"));
    EXPECT_EQ(m.text("Text_UiScalePercent"), "125%");
    EXPECT_FLOAT_EQ(engine::ui::InterfaceScale::of(m.world()), 1.25f);
}

TEST(InterfaceScaleScreens, TheColourBlindSwitchTurnsAndIsKept) {
    MenuWorld m;
    ASSERT_TRUE(m.tap("Button_BottomSettings"));
    EXPECT_TRUE(m.shown("Image_ColourBlindOff"));
    EXPECT_FALSE(m.shown("Image_ColourBlindOn"));
    ASSERT_TRUE(m.tap("Button_ColourBlind"));
    EXPECT_TRUE(m.shown("Image_ColourBlindOn"));
    EXPECT_EQ(m.prefs().getInt(kColourBlindKey, -1), 1);
    EXPECT_EQ(&Signals(m.world()), &kColourBlindSignals);
    ASSERT_TRUE(m.tap("Button_ColourBlind"));
    EXPECT_EQ(m.prefs().getInt(kColourBlindKey, -1), 0);
    EXPECT_EQ(&Signals(m.world()), &kStandardSignals);
}
