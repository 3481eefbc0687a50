// What the in-level screens show as a player reads them: the title back in the top bar after a
// pop-up over a screen closes, the clock's plain colour after a revive, "Free Mode" inside its
// plate, gold coins, and a refused tap that is seen and heard.

#include "engine/platform/ads/StripLayout.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/level/LevelStyle.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "tests/game/ui/level/LevelRun.h"

#include <optional>

using namespace game;
using leveltest::LevelRun;

namespace {

// Clicks asked for since the events were cleared (also while the game's audio is paused).
int Clicks(LevelRun& r) {
    int n = 0;
    // Just one-shot plays of the BUTTON clip are counted, so other sounds in the list make no
    // difference. The whole list is read, so a test that wants the clicks of one tap clears the
    // events right before it.
    for (const auto& e : r.audio().events())
        if (e.kind == engine::AudioEvent::Kind::OneShot && e.clip == "BUTTON") ++n;
    return n;
}

std::string Title(const engine::World& world) { return TopBar::Instance(world)->text_topBarTitle->text; }

// The refusal notice on show, or null.
engine::ui::Text* Notice(LevelRun& r, const std::string& near) {
    // The notice is looked up from the control it answers. A control that is not on show gives
    // null just as a missing notice does, so callers check the control itself first or have just
    // tapped it.
    engine::SceneObject* control = engine::ui::findActiveControl(r.world(), near);
    engine::SceneObject* notice = control ? FindRefusalNotice(*control) : nullptr;
    // A notice that exists but is switched off counts as none, which lets the tests below see the
    // message go away again.
    if (!notice || !notice->activeInHierarchy()) return nullptr;
    return notice->findChild("Text_Refusal")->getComponent<engine::ui::Text>();
}

}  // namespace

// The title that must come back is the one read from the bar before Settings opens. The titles in
// the table label the trace.
TEST(LevelScreensRead, TheTitleComesBackWhenSettingsCloseOverAScreen) {
    const struct {
        ZQScreenName screen;
        const char* title;
    } cases[] = {
        {ZQScreenName::Pause, "Paused"}, {ZQScreenName::Revive, "Revive"}, {ZQScreenName::Lose, "Level Failed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case gets a run of its own, so a screen opened for one case cannot colour the next.
        LevelRun r;
        r.toHud();
        r.open(c.screen);
        r.frames(2);
        r.closeAdverts();
        ASSERT_EQ(r.screen(), c.screen);
        const std::string title = Title(r.world());
        EXPECT_FALSE(title.empty());
        r.open(ZQScreenName::Settings);
        r.frames(2);
        r.closeAdverts();
        // This proves that the pop-up really replaced the title. Without it the last check would
        // also pass if Settings left the bar alone.
        EXPECT_EQ(Title(r.world()), "SETTINGS");
        r.tap("Button_Close");
        EXPECT_EQ(r.screen(), c.screen);
        EXPECT_EQ(Title(r.world()), title) << "the pop-up's title stayed";
    }
}

// The run fails while the clock is red, is revived with coins, and the clock must then be white
// and stay so.
TEST(LevelScreensRead, ARevivedRunsClockIsNotInAlert) {
    LevelRun r;
    r.toHud();
    Screen_GameplayHUD& hud = *Screen_GameplayHUD::Instance(r.world());
    // The balance is exactly the price, so the revive tapped further down can be paid for.
    r.data().COINS(r.data().reviveCurrencyCost);
    // The alert starts a quarter second before the fail, so the revive offer comes up on the red
    // half of a blink and the HUD goes with the clock red.
    hud.StartTimerAlert();
    r.seconds(0.25f);
    r.run().LevelFailed();
    // Waits frame by frame, 240 at most, and stops on the first frame that shows the offer,
    // because the clock's colour has to be read at that moment. The assert after it catches a wait
    // that ran out.
    for (int i = 0; i < 240 && r.screen() != ZQScreenName::Revive; ++i) r.frames(1);
    ASSERT_EQ(r.screen(), ZQScreenName::Revive);
    // A precondition of the test: had the HUD gone with a white clock, the white found after the
    // revive would prove nothing.
    ASSERT_EQ(hud.text_levelTimer->color, levelstyle::kTimerAlert);
    r.tap("Button_ReviveFromCurrency");
    ASSERT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_EQ(hud.alertCycles(), 0);
    EXPECT_EQ(hud.text_levelTimer->color, levelstyle::kWhite);
    // A blink left running could happen to be on its white half right after the revive, so the
    // colour is read once more later.
    r.seconds(1.5f);
    EXPECT_EQ(hud.text_levelTimer->color, levelstyle::kWhite) << "the clock blinks again after the revive";
}

TEST(LevelScreensRead, FreeModeFitsItsPlate) {
    LevelRun r(LevelType::FREE, 0);
    r.toHud();
    engine::ui::Text& t = *Screen_GameplayHUD::Instance(r.world())->text_levelNumber;
    // The estimate below depends on this exact text. It has nine characters with the space, so the
    // width allowed for is 0.65 x 9 = 5.85 times the font size; at size 40 that would be 234.
    ASSERT_EQ(t.text, "Free Mode");
    // The bold face's letters average well under 0.65 of the size; the line must fit the plate
    // with that width, and inside the text's own box.
    const float width = 0.65f * t.fontSize * static_cast<float>(t.text.size());
    // The plate is the text's parent. Both rectangles are in canvas units, like the font size, so
    // the comparison does not depend on the window.
    const engine::ui::Rect plate = engine::ui::canvasRectOf(*t.object().parent());
    const engine::ui::Rect box = engine::ui::canvasRectOf(t.object());
    // The two checks form a chain: the line fits the box and the box is no wider than the plate,
    // so the line fits the plate. Widths are compared, not positions.
    EXPECT_LE(width, box.size.x);
    EXPECT_LE(box.size.x, plate.size.x);
}

TEST(LevelScreensRead, EveryCoinPictureIsGold) {
    LevelRun r;
    r.toHud();
    int coins = 0;
    // Passing true takes in inactive objects too, so the coins on the win and revive screens are
    // checked while the HUD is up.
    for (engine::ui::Image* i : r.world().findComponents<engine::ui::Image>(true)) {
        if (i->picture != levelstyle::kCoinPicture) continue;
        ++coins;
        EXPECT_EQ(i->color, levelstyle::kGold) << i->object().name() << " under " << i->object().parent()->name();
    }
    // The floor keeps the loop honest: if the picture's name no longer matched, every image would
    // be skipped and no colour compared.
    EXPECT_GE(coins, 14);  // win rows, doubled rows, the double button, the revive button, the bar
}

TEST(LevelScreensRead, PauseBeforeTheFirstSteerIsRefusedInSight) {
    LevelRun r;
    // With false the run is left waiting for its first steer, the state in which pause is refused.
    r.toHud(false);
    r.audio().clearEvents();
    engine::SceneObject* pause = engine::ui::findActiveControl(r.world(), "Button_Pause");
    ASSERT_NE(pause, nullptr);
    const glm::vec3 home = pause->transform().position;
    ASSERT_TRUE(engine::ui::tap(r.world(), "Button_Pause"));
    // Few enough frames that the shake is still under way when the position is compared; later the
    // button is back home and the two would be equal.
    r.frames(4);
    EXPECT_EQ(r.screen(), ZQScreenName::Hud) << "the rule changed: pause opened";
    EXPECT_FALSE(r.run().isPaused);
    EXPECT_EQ(Clicks(r), 1);
    EXPECT_NE(pause->transform().position, home) << "the button did not shake";
    engine::ui::Text* notice = Notice(r, "Button_Pause");
    ASSERT_NE(notice, nullptr) << "no message";
    EXPECT_NE(notice->text.find("Steer"), std::string::npos);
    // The line sits inside the window, below the button it answers.
    engine::SceneObject* plate = notice->object().parent();
    const engine::ui::Rect p = engine::ui::screenRectOf(*plate), b = engine::ui::screenRectOf(*pause);
    // Screen y grows downwards, so below the button means that the plate's top edge is at or past
    // the button's bottom edge.
    EXPECT_GE(p.min.y, b.max().y);
    EXPECT_GE(p.min.x, 0.0f);
    EXPECT_LE(p.max().x, r.world().input().screenSize().x);
    // Long enough for both the shake and the message to end. The button must return to exactly
    // where it was, or repeated refusals would make it drift.
    r.seconds(2.0f);
    EXPECT_EQ(pause->transform().position, home);
    EXPECT_EQ(Notice(r, "Button_Pause"), nullptr) << "the message stays";
}

TEST(LevelScreensRead, ReviveWithTooFewCoinsIsRefusedInSight) {
    LevelRun r;
    r.toHud();
    // One coin short is the tightest refusal: with a price of 2,000 the player holds 1,999.
    const int coins = r.data().reviveCurrencyCost - 1;
    r.data().COINS(coins);
    r.run().LevelFailed();
    r.seconds(1.7f);
    ASSERT_EQ(r.screen(), ZQScreenName::Revive);
    r.audio().clearEvents();
    r.tap("Button_ReviveFromCurrency");
    EXPECT_EQ(r.screen(), ZQScreenName::Revive);
    // A refusal must not take the coins the player does have.
    EXPECT_EQ(r.data().COINS(), coins);
    EXPECT_EQ(Clicks(r), 1);
    engine::ui::Text* notice = Notice(r, "Button_ReviveFromCurrency");
    ASSERT_NE(notice, nullptr) << "no message";
    EXPECT_NE(notice->text.find("coins"), std::string::npos);
    r.seconds(2.0f);
    EXPECT_EQ(Notice(r, "Button_ReviveFromCurrency"), nullptr);
}

TEST(LevelScreensRead, TheRectangleAdvertCoversNoControlOfSettingsInALevel) {
    LevelRun r;
    r.toHud();
    std::vector<engine::ads::AdSandbox*> kits{&r.admob(), &r.iron()};
    // Works out the strips afresh for the current window size at each call, so it follows the
    // resizing below. It gives nothing when neither kit has a rectangle up.
    auto rectangle = [&]() -> std::optional<engine::ui::Rect> {
        for (const auto& s : engine::ads::placeStrips(kits, r.world().input().screenSize()))
            if (s.strip.format == engine::ads::AdFormat::Rectangle) return engine::ui::Rect{s.at, s.size};
        return std::nullopt;
    };
    r.open(ZQScreenName::Settings);
    r.frames(3);
    r.closeAdverts();
    ASSERT_EQ(r.screen(), ZQScreenName::Settings);
    ASSERT_TRUE(rectangle()) << "the rectangle did not come with Settings";
    // Wide, squarer and extra-wide shapes: 16:9, 4:3 at two sizes, and 1260x540, which is 7:3.
    for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(800, 600), glm::vec2(1260, 540)}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        r.world().input().setScreenSize(window);
        r.frames(2);
        const std::optional<engine::ui::Rect> advert = rectangle();
        ASSERT_TRUE(advert);
        std::vector<std::string> covered;
        engine::SceneObject* settings = GUIManager::Instance(r.world())->currentScreenObject();
        ASSERT_NE(settings, nullptr);
        std::size_t controls = 0;
        for (engine::ui::Button* b : settings->getComponentsInChildren<engine::ui::Button>()) {
            ++controls;
            const engine::ui::Rect c = engine::ui::screenRectOf(b->object());
            // Two rectangles are apart when one ends before the other begins on either axis.
            // Touching edges count as apart: a button ending at x 500 beside an advert starting at
            // 500 is not covered.
            if (!(c.max().x <= advert->min.x || c.min.x >= advert->max().x || c.max().y <= advert->min.y ||
                  c.min.y >= advert->max().y))
                covered.push_back(b->object().name());
        }
        // Without a floor, a screen with no buttons found would pass as uncovered.
        EXPECT_GE(controls, 10u);
        EXPECT_TRUE(covered.empty()) << "under the rectangle: " << testing::PrintToString(covered);
        EXPECT_TRUE(engine::ui::wouldReach(r.world(), "Button_Close"));
    }
    r.tap("Button_Close");
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
}

// The offer weighs the player's coins against the price, and the price stays the rules' 2,000.
TEST(LevelScreensRead, TheReviveOfferShowsTheBalanceBesideThePrice) {
    // The cases cover grouping in thousands, the singular "coin", and a balance equal to the
    // price, which is enough.
    const struct {
        int coins;
        const char* shown;
        bool enough;
    } cases[] = {
        {1234, "You have 1,234 coins", false}, {1, "You have 1 coin", false}, {2000, "You have 2,000 coins", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        LevelRun r;
        r.toHud();
        r.data().COINS(c.coins);
        r.run().LevelFailed();
        r.seconds(1.7f);
        ASSERT_EQ(r.screen(), ZQScreenName::Revive);
        engine::SceneObject* balance = engine::ui::findActiveControl(r.world(), "Text_Balance");
        ASSERT_NE(balance, nullptr);
        EXPECT_EQ(balance->getComponent<engine::ui::Text>()->text, c.shown);
        engine::SceneObject* price = engine::ui::findActiveControl(r.world(), "Text_ReviveCost");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getComponent<engine::ui::Text>()->text, "2,000");
        const bool red = balance->getComponent<engine::ui::Text>()->color == levelstyle::kTimerAlert;
        EXPECT_EQ(red, !c.enough) << "a short balance reads red";
        r.tap("Button_ReviveFromCurrency");
        // The colour and the outcome must agree: a red balance keeps the player on the offer, any
        // other goes back to the level.
        EXPECT_EQ(r.screen(), c.enough ? ZQScreenName::Hud : ZQScreenName::Revive);
        if (!c.enough) {
            engine::ui::Text* notice = Notice(r, "Button_ReviveFromCurrency");
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->text, "Not enough coins to revive: 2,000 needed");
        }
    }
}
