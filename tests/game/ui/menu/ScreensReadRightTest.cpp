// What the menu screens show as a player reads them: refused taps seen and heard (Buy without the
// coins, a locked level, an avatar that cannot be had), the garage's price clear of its LOCKED
// badge, gold coins and the level select naming its mode.

#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "game/data/AvatarManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "game/ui/menu/MenuKit.h"
#include "tests/game/ui/menu/MenuWorld.h"

using namespace game;
using menutest::MenuWorld;

namespace {

// Checks what a player sees and hears in the menu, with a refused tap as the main case. Such a
// test notes where the control stands, clears the audio events, taps, runs four frames and hands
// over to ExpectRefusal, which checks the click, the shake and the message and then waits for them
// to end. That order matters, because the resting position must be read before the shake and the
// click count must start from zero. The other tests compare layout rectangles, colours and
// headings.
engine::SilentAudioBackend& Audio(MenuWorld& m) {
    return dynamic_cast<engine::SilentAudioBackend&>(engine::audioBackend(m.world()));
}

// Gives null both when no notice was ever made and when one exists but is hidden, by itself or by
// a parent. Callers can therefore treat null as nothing on show.
engine::ui::Text* Notice(engine::SceneObject& near) {
    engine::SceneObject* notice = FindRefusalNotice(near);
    if (!notice || !notice->activeInHierarchy()) return nullptr;
    return notice->findChild("Text_Refusal")->getComponent<engine::ui::Text>();
}

// Two rectangles are apart when one ends before the other begins on either axis. Edges that touch
// count as apart: spans of 0 to 10 and 10 to 20 do not meet.
bool Apart(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.max().x <= b.min.x || b.max().x <= a.min.x || a.max().y <= b.min.y || b.max().y <= a.min.y;
}

// What every refusal shows: one click, a shake of `control` that settles back, and a line that
// says `why` and goes after a moment.
void ExpectRefusal(MenuWorld& m, engine::SceneObject& control, glm::vec3 home, const std::string& why) {
    // Exactly one: a refusal must not add a second click to the button's own.
    EXPECT_EQ(Audio(m).countClip("BUTTON"), 1);
    // Callers get here a few frames after the tap, while the shake is still running; later the
    // control would be back in place and this would fail.
    EXPECT_NE(control.transform().position, home) << "no shake";
    engine::ui::Text* notice = Notice(control);
    ASSERT_NE(notice, nullptr) << "no message";
    EXPECT_NE(notice->text.find(why), std::string::npos) << notice->text;
    // The parent's rectangle is measured because it is the whole line, not just its text.
    const engine::ui::Rect line = engine::ui::screenRectOf(*notice->object().parent());
    const glm::vec2 window = m.world().input().screenSize();
    EXPECT_TRUE(line.min.x >= 0 && line.min.y >= 0 && line.max().x <= window.x && line.max().y <= window.y);
    EXPECT_TRUE(Apart(line, engine::ui::screenRectOf(control))) << "the message covers what was tapped";
    // 120 frames of 1/60 second are two seconds. The position is then compared exactly, so the
    // shake has to put the control back where it was and leave no small offset.
    m.frames(120);
    EXPECT_EQ(control.transform().position, home);
    EXPECT_EQ(Notice(control), nullptr) << "the message stays";
}

}  // namespace

TEST(MenuScreensRead, BuyWithTooFewCoinsIsRefusedInSight) {
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("COINS", 100); });
    ASSERT_TRUE(m.tap("Button_Play"));
    ASSERT_TRUE(m.tap("Button_Right"));  // the second truck, not owned
    engine::SceneObject* buy = engine::ui::findActiveControl(m.world(), "Button_BuyVehicle");
    ASSERT_NE(buy, nullptr);
    const glm::vec3 home = buy->transform().position;
    Audio(m).clearEvents();
    // Tapped through the driver and not m.tap, so that this test sets the number of frames before
    // the shake is checked.
    engine::ui::tap(m.world(), "Button_BuyVehicle");
    m.frames(4);
    EXPECT_EQ(m.coins(), 100);
    EXPECT_TRUE(m.shown("Button_BuyVehicle")) << "bought without the coins";
    ExpectRefusal(m, *buy, home, "Not enough coins");
}

TEST(MenuScreensRead, ALockedLevelIsRefusedInSight) {
    MenuWorld m;
    m.prefs().setInt("CURRENT_LEVELTYPE", static_cast<int>(LevelType::EASY));
    m.open(ZQScreenName::ModeSelect);
    ASSERT_TRUE(m.tap("Button_ModeSelect"));
    // Level cells are named by their index from 0, while the message counts from 1: cell "2" is
    // level 3, which asks for a win on level 2.
    engine::SceneObject* level = engine::ui::findActiveControl(m.world(), "2");  // the third: locked
    ASSERT_NE(level, nullptr);
    const glm::vec3 home = level->transform().position;
    Audio(m).clearEvents();
    ASSERT_TRUE(engine::ui::tap(m.world(), "2"));
    m.frames(4);
    // A started level would first show as a pending load, before the scene changes.
    EXPECT_FALSE(ZQSceneTransitioner::Instance(m.world())->loadPending()) << "a locked level started";
    EXPECT_EQ(m.screen(), ZQScreenName::LevelSelect);
    ExpectRefusal(m, *level, home, "win level 2");
}

TEST(MenuScreensRead, AnAvatarThatCannotBePickedIsRefusedInSight) {
    struct Case {
        UserAvatar::BuyType type;
        const char* why;
    };
    for (const Case& c :
         {Case{UserAvatar::BuyType::SOFT, "Not enough coins"}, Case{UserAvatar::BuyType::WATCH, "cannot be picked"}}) {
        SCOPED_TRACE(c.why);
        // With no coins, an avatar that has a price cannot be bought.
        MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("COINS", 0); });
        ASSERT_TRUE(m.tap("Button_Avatar"));
        m.frames(10);
        // The last avatar that fits wins, and -1 means none was found, which the assertion after
        // the searches catches.
        int id = -1;
        for (const UserAvatar& a : AvatarManager::Instance(m.world())->avatars)
            if (a.type == c.type && a.price > 0 && !AvatarManager::Instance(m.world())->DoesUserOwnAvatar(a.ID))
                id = a.ID;
        // Avatars of this type are looked for again without the price condition, since one with a
        // price of zero would have been passed over above.
        if (c.type == UserAvatar::BuyType::WATCH)
            for (const UserAvatar& a : AvatarManager::Instance(m.world())->avatars)
                if (a.type == c.type && !AvatarManager::Instance(m.world())->DoesUserOwnAvatar(a.ID)) id = a.ID;
        ASSERT_GE(id, 0);
        engine::SceneObject* cell = engine::ui::findActiveControl(m.world(), std::to_string(id));
        ASSERT_NE(cell, nullptr);
        const glm::vec3 home = cell->transform().position;
        // Noted before the tap, so the check holds whichever avatar a fresh store starts with.
        const int before = AvatarManager::Instance(m.world())->GetCurrentAvatarID();
        Audio(m).clearEvents();
        ASSERT_TRUE(engine::ui::tap(m.world(), std::to_string(id)));
        m.frames(4);
        EXPECT_EQ(AvatarManager::Instance(m.world())->GetCurrentAvatarID(), before);
        ExpectRefusal(m, *cell, home, c.why);
    }
}

TEST(MenuScreensRead, TheGaragePriceAndTheLockedBadgeNeverMeet) {
    MenuWorld m;
    ASSERT_TRUE(m.tap("Button_Play"));
    // The dearest truck, five digits.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(m.tap("Button_Right"));
    // Confirms that five steps really reached the truck with the long price, because a shorter one
    // would make the overlap checks weaker.
    ASSERT_EQ(m.text("Text_VehiclePrice"), "50000");
    engine::SceneObject* price = engine::ui::findActiveControl(m.world(), "Text_VehiclePrice");
    engine::SceneObject* badge = engine::ui::findActiveControl(m.world(), "Image_Lock");
    engine::SceneObject* coin = engine::ui::findActiveControl(m.world(), "Image_PriceCoin");
    ASSERT_TRUE(price && badge && coin);
    const engine::ui::Rect p = engine::ui::canvasRectOf(*price);
    // At a font size of 40, for example, the check below asks for a width of 6 * 0.7 * 40 = 168
    // less one percent, about 166.3.
    auto* text = price->getComponent<engine::ui::Text>();
    // Six digits of the bold face (under 0.7 of the size each) fit the price's own box.
    EXPECT_GE(p.size.x, 6 * 0.7f * text->fontSize * 0.99f);
    EXPECT_TRUE(Apart(p, engine::ui::canvasRectOf(*badge)));
    EXPECT_TRUE(Apart(p, engine::ui::canvasRectOf(*coin)));
    EXPECT_TRUE(Apart(engine::ui::canvasRectOf(*coin), engine::ui::canvasRectOf(*badge)));
}

TEST(MenuScreensRead, EveryCoinPictureIsGold) {
    MenuWorld m;
    ASSERT_TRUE(m.tap("Button_Avatar"));
    m.frames(5);
    int coins = 0;
    for (engine::ui::Image* i : m.world().findComponents<engine::ui::Image>(true)) {
        if (i->picture != menu::kCoin) continue;
        // Counted so that the test cannot pass by finding no coin pictures at all.
        ++coins;
        EXPECT_EQ(i->color, menu::kGold) << i->object().name() << " under " << i->object().parent()->name();
    }
    EXPECT_GE(coins, 4);  // the bar's two, the garage price, the avatars' badges
}

TEST(MenuScreensRead, TheLevelSelectNamesTheModeItLists) {
    for (const auto& [mode, heading] :
         {std::pair{LevelType::EASY, "EASY LEVELS"}, std::pair{LevelType::HARD, "HARD LEVELS"}}) {
        MenuWorld m;
        m.prefs().setInt("CURRENT_LEVELTYPE", static_cast<int>(mode));
        m.open(ZQScreenName::ModeSelect);
        ASSERT_TRUE(m.tap("Button_ModeSelect"));
        EXPECT_EQ(m.text("Text_LevelsCategory"), heading);
    }
}

TEST(MenuScreensRead, ARefusalLineGoesWhenAnotherScreenComesOver) {
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("COINS", 100); });
    ASSERT_TRUE(m.tap("Button_Play"));
    ASSERT_TRUE(m.tap("Button_Right"));
    engine::SceneObject* buy = engine::ui::findActiveControl(m.world(), "Button_BuyVehicle");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(m.tap("Button_BuyVehicle"));
    // The line has to be up at this point, or its absence at the end would prove nothing.
    ASSERT_NE(Notice(*buy), nullptr);
    m.open(ZQScreenName::Settings);
    m.frames(1);
    EXPECT_EQ(Notice(*buy), nullptr) << "the garage's line shows over Settings";
}
