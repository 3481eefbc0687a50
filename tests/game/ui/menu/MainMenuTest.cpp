// The loader and the main menu in the real menu scene.

#include "engine/audio/AudioBackend.h"
#include "engine/ui/Button.h"
#include "game/ui/menu/Screen_GameLoader.h"
#include "game/ui/menu/Screen_Main.h"
#include "tests/game/ui/menu/MenuWorld.h"

#include <climits>

using namespace game;
using menutest::MenuWorld;

// Drives the loader and the main menu through MenuWorld, which builds a headless menu scene, steps
// a few frames and taps past the loader, so a test starts on the main menu with one screen on the
// stack. Most input goes through m.tap, which refuses an unreachable control and steps two frames
// after a tap; a handler is called directly where no button leads to it. Outcomes are read from
// the GUI manager's screen and depth, the world's quit flag, the recorded addresses and the coin
// count. The last test adds a component that destroys the screen in the middle of a frame.
TEST(Loader, ATapClosesTheLoaderOverTheMainMenu) {
    MenuWorld m;  // taps past the loader as it starts
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
    EXPECT_EQ(m.gui().stackDepth(), 1u);
    EXPECT_FALSE(m.world().quitRequested());
}

TEST(Loader, AStoredCallbackRunsInsteadOfGoingBackAndIsForgottenWhenShownAgain) {
    MenuWorld m;
    m.open(ZQScreenName::Loader);
    auto* loader = m.gui().currentScreenObject()->getComponent<Screen_GameLoader>();
    ASSERT_NE(loader, nullptr);
    int ran = 0;
    loader->Show([&] { ++ran; });
    ASSERT_TRUE(m.tap("Button_TapToContinue"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(m.screen(), ZQScreenName::Loader) << "the callback replaces going back";
    // The callback left the loader open, so the test goes back by itself. Opening it again through
    // the manager passes no callback, and that showing has to drop the stored one: ran stays at 1
    // and the tap closes the loader.
    m.gui().Back();
    m.open(ZQScreenName::Loader);
    ASSERT_TRUE(m.tap("Button_TapToContinue"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
}

TEST(Loader, OnAOneScreenStackATapDoesNotQuitTheGame) {
    MenuWorld m;
    // The loader component alone on the main menu's stack of one.
    auto& loader = m.gui().currentScreenObject()->addComponent<Screen_GameLoader>();
    // Called on the component because no loader screen is open. Going back from a stack of one
    // would quit the game, so the handler has to do nothing here.
    loader.Button_TapToContinueClicked();
    EXPECT_FALSE(m.world().quitRequested());
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
}

TEST(MainMenu, ShowsNoBackButtonAndRestoresSpeedAndSound) {
    MenuWorld m;
    EXPECT_FALSE(m.shown("Button_Back"));
    EXPECT_EQ(m.text("Text_Title"), "MAIN MENU");
    ASSERT_TRUE(m.tap("Button_Play"));
    EXPECT_EQ(m.screen(), ZQScreenName::Garage);
    EXPECT_TRUE(m.shown("Button_Back")) << "leaving the main menu brings the back button";
    // As a level left from its pause screen leaves things:
    m.world().time().timeScale = 0.0f;
    // Time and sound are both stopped before going back, so the checks below pass only if showing
    // the main menu resets them. The tap itself also has to work at a time scale of zero.
    engine::setAudioPaused(m.world(), true);
    ASSERT_TRUE(m.tap("Button_Back"));
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
    EXPECT_EQ(m.world().time().timeScale, 1.0f);
    EXPECT_FALSE(engine::audioPaused(m.world()));
    EXPECT_FALSE(m.shown("Button_Back"));
}

TEST(MainMenu, PromotionButtonsOpenTheConfiguredAddresses) {
    MenuWorld m;
    const struct {
        const char* button;
        const char* address;
    } cases[] = {{"Button_CrossPromo1", "https://store.example.org/apps/details?id=org.tankerhaul.cargo"},
                 {"Button_CrossPromo2", "https://store.example.org/apps/details?id=org.tankerhaul.bus"},
                 {"Button_CrossPromo", "https://store.example.org/apps/details?id=org.tankerhaul.parking"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m.tap(c.button)) << c.button;
        // The list grows with every tap, so back() is the newest address; calling it on an empty
        // list would be undefined, hence the assertion first.
        ASSERT_FALSE(m.opened().empty());
        EXPECT_EQ(m.opened().back(), c.address) << c.button;
    }
    // The package name is set after the component exists, which shows that the address is put
    // together at the click.
    auto& promo = m.gui().currentScreenObject()->addComponent<Screen_CrossPromo>();
    promo.android_PackageName = "org.example.other";
    promo.Button_CrossPromoClicked();
    EXPECT_EQ(m.opened().back(), "https://store.example.org/apps/details?id=org.example.other");
}

TEST(MainMenu, ExitQuitsAtOnce) {
    MenuWorld m;
    ASSERT_TRUE(m.tap("Button_Exit"));
    EXPECT_TRUE(m.world().quitRequested());
}

TEST(MainMenu, AddCoinsIsADeveloperAidAndStopsAtTheLimit) {
    {
        MenuWorld player;
        EXPECT_FALSE(player.shown("Button_DummyAddCoins"));
        // The button is hidden from a player, so the handler is called directly: it must refuse by
        // itself and not rely on being out of reach.
        player.gui().currentScreenAs<Screen_Main>()->Button_DummyAddCoins();
        EXPECT_EQ(player.coins(), 500) << "no coins without the developer option";
    }
    MenuWorld dev(/*developer=*/true);
    ASSERT_TRUE(dev.tap("Button_DummyAddCoins"));
    // The 500 coins of a fresh store plus 100000 from one tap.
    EXPECT_EQ(dev.coins(), 100500);
    AppDataManager::Instance(dev.world())->COINS(INT_MAX - 5);
    // INT_MAX - 5 plus 100000 does not fit an int, and signed overflow is undefined, so the sum
    // must be capped before it is stored.
    ASSERT_TRUE(dev.tap("Button_DummyAddCoins"));
    EXPECT_EQ(dev.coins(), INT_MAX);
}

namespace {

// Tears a screen down as a scene load does (marked during a frame, freed at its end) and presses
// one of its buttons in between.
struct PressWhileTornDown : engine::Component {
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> button;
    bool done = false;
    void onUpdate() override {
        // Waits until both references are set, and done keeps later frames from destroying and
        // pressing again.
        if (done || !screen || !button) return;
        done = true;
        world().destroy(*screen);
        button->onClick.invoke();
    }
};

}  // namespace

TEST(MainMenu, AButtonOfAScreenOnItsWayOutDoesNothing) {
    MenuWorld m;
    engine::SceneObject* play = engine::ui::findActiveControl(m.world(), "Button_Play");
    ASSERT_NE(play, nullptr);
    auto& probe = m.world().createObject("Probe").addComponent<PressWhileTornDown>();
    probe.screen.reset(m.gui().currentScreenObject());
    probe.button.reset(play->getComponent<engine::ui::Button>());
    // The probe acts in the first frame; the second gives a wrongly opened garage time to show.
    m.frames(2);
    EXPECT_TRUE(probe.done);
    EXPECT_NE(m.gui().currentScreenName(), ZQScreenName::Garage);
}
