// The controls screen in the real scenes: a cell pressed waits for the next key or pad button and
// binds its action to it alone, kept in the store and read back at the next start; a key two
// actions share marks both rows; RESET brings the layout back; and what is bound is what drives.

#include "engine/core/Input.h"
#include "engine/core/InputBindings.h"
#include "engine/physics/DrivingControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/services/ControlBindings.h"
#include "game/ui/framework/DesktopControls.h"
#include "game/ui/framework/Palette.h"
#include "game/ui/menu/Screen_Controls.h"
#include "tests/game/ui/menu/MenuWorld.h"

using namespace game;
using engine::Action;
using engine::Device;
using engine::Key;
using menutest::MenuWorld;

namespace {

// The key stays down for two steps and is released for one, so the world sees a full press and the
// next press starts from a key that is up.
void PressKey(engine::World& w, Key k) {
    w.input().setKey(k, true);
    for (int i = 0; i < 2; ++i) w.step(1.0f / 60.0f);
    w.input().setKey(k, false);
    w.step(1.0f / 60.0f);
}

// A missing button, label or text gives "(not shown)" instead of a crash, so a comparison fails
// with a readable value.
std::string Cell(engine::World& w, const std::string& button) {
    engine::SceneObject* b = engine::ui::findActiveControl(w, button);
    engine::SceneObject* label = b ? b->findChild("Label") : nullptr;
    auto* t = label ? label->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : "(not shown)";
}

bool Marked(engine::World& w, const std::string& action) {
    // The search includes inactive objects, because a row's mark exists while it is hidden. What
    // counts is whether it is active together with its parents. A mark that is not found reads as
    // unmarked.
    engine::SceneObject* mark = w.find("Image_Conflict" + action, true);
    return mark && mark->activeInHierarchy();
}

// Every test of this fixture starts on the controls screen, reached by tapping through the menu. A
// failed assert in SetUp keeps the test's body from running.
struct ControlsScreen : ::testing::Test {
    MenuWorld m;
    void SetUp() override {
        InstallDesktopControls(m.world());
        ASSERT_TRUE(m.tap("Button_BottomSettings"));
        ASSERT_TRUE(m.tap("Button_Controls"));
        ASSERT_EQ(m.screen(), ZQScreenName::Controls);
    }
    engine::World& w() { return m.world(); }
};

}  // namespace

TEST_F(ControlsScreen, ACellTakesTheNextKeyAndKeepsIt) {
    EXPECT_EQ(Cell(w(), "Button_BindThrottleKeyboard"), "UP / W");
    ASSERT_TRUE(m.tap("Button_BindThrottleKeyboard"));
    EXPECT_EQ(Cell(w(), "Button_BindThrottleKeyboard"), "PRESS A KEY");
    PressKey(w(), Key::K);
    EXPECT_EQ(Cell(w(), "Button_BindThrottleKeyboard"), "K");
    const engine::InputBindings& b = engine::InputBindings::of(w());
    // One key left means that K replaced both UP and W. Adding K to them would give three.
    ASSERT_EQ(b.keys(Action::Throttle, Device::Keyboard).size(), 1u);
    EXPECT_EQ(b.keys(Action::Throttle, Device::Keyboard)[0], Key::K);
    // The stored value must equal the encoding of the live binding, so the store and the game
    // agree without the test knowing the format. The -1 is what reads back if nothing was saved.
    EXPECT_EQ(m.prefs().getInt(BindingKey(Action::Throttle, Device::Keyboard), -1),
              b.encode(Action::Throttle, Device::Keyboard));
}

// The key being bound does only that: Escape bound to an action does not also go back.
TEST_F(ControlsScreen, TheKeyBeingBoundDoesNotAlsoAct) {
    ASSERT_TRUE(m.tap("Button_BindHornKeyboard"));
    PressKey(w(), Key::Escape);
    EXPECT_EQ(m.screen(), ZQScreenName::Controls) << "the bound Escape went back too";
    EXPECT_EQ(Cell(w(), "Button_BindHornKeyboard"), "ESC");
    // Now the Back row and the horn share Escape.
    EXPECT_TRUE(Marked(w(), "Horn"));
    EXPECT_TRUE(Marked(w(), "Back"));
}

TEST_F(ControlsScreen, AGamepadCellTakesOnlyAPadButton) {
    ASSERT_TRUE(m.tap("Button_BindGearGamepad"));
    PressKey(w(), Key::G);  // a key: still waiting
    EXPECT_EQ(Cell(w(), "Button_BindGearGamepad"), "PRESS A BUTTON");
    // Pad buttons and keyboard keys share the Key type, so the waiting cell has to tell them apart
    // itself. G left it waiting, and this press ends the wait.
    PressKey(w(), Key::PadLeftStick);
    EXPECT_EQ(Cell(w(), "Button_BindGearGamepad"), "PAD L3");
    EXPECT_EQ(Cell(w(), "Button_BindGearKeyboard"), "R") << "the keyboard's key went with it";
}

TEST_F(ControlsScreen, ASharedKeyMarksBothRowsAndResetClearsIt) {
    EXPECT_FALSE(Marked(w(), "Horn"));
    ASSERT_TRUE(m.tap("Button_BindHornKeyboard"));
    // W is just one of the throttle's two keys, and sharing one is enough to mark both rows.
    PressKey(w(), Key::W);
    EXPECT_TRUE(Marked(w(), "Horn"));
    EXPECT_TRUE(Marked(w(), "Throttle"));
    // The brake shares nothing, so a mark here would mean that rows are marked too freely.
    EXPECT_FALSE(Marked(w(), "Brake"));
    EXPECT_EQ(Cell(w(), "Button_BindThrottleKeyboard"), "UP / W") << "the throttle lost W without a word";
    auto* cell = engine::ui::findActiveControl(w(), "Button_BindThrottleKeyboard")->getComponent<engine::ui::Image>();
    EXPECT_EQ(cell->color, game::palette::kDanger);

    ASSERT_TRUE(m.tap("Button_ResetBindings"));
    EXPECT_FALSE(Marked(w(), "Horn"));
    EXPECT_FALSE(Marked(w(), "Throttle"));
    EXPECT_EQ(Cell(w(), "Button_BindHornKeyboard"), "H");
    // Compares the whole layout, not just the horn's row, so a reset that missed another action
    // would show.
    EXPECT_TRUE(engine::InputBindings::of(w()) == engine::InputBindings::defaults());
    // RESET must reach the store too; if the horn's W stayed there, it would come back at the next
    // start.
    EXPECT_EQ(m.prefs().getInt(BindingKey(Action::Horn, Device::Keyboard), -1),
              engine::InputBindings::defaults().encode(Action::Horn, Device::Keyboard));
}

TEST(ControlsBindings, ABindingSurvivesARestart) {
    testsupport::TempDir dir;
    const LaunchOptions o = menutest::HeadlessIn(dir);
    {
        // The first game lives in its own block, so it is gone before the second one opens the
        // same folder.
        GameApp app(o);
        app.start();
        engine::InputBindings::install(app.world()).bind(Action::SteerLeft, Device::Keyboard, Key::J);
        // Binding changes the live layout and saving is a separate call, so both are needed for
        // the key to last.
        SaveBinding(app.world(), Action::SteerLeft, Device::Keyboard);
        app.world().step(1.0f / 60.0f);
    }
    // The second game is built but not started: the bindings are already read back once it has
    // been constructed.
    GameApp again(o);
    const engine::InputBindings& b = engine::InputBindings::of(again.world());
    ASSERT_EQ(b.keys(Action::SteerLeft, Device::Keyboard).size(), 1u);
    EXPECT_EQ(b.keys(Action::SteerLeft, Device::Keyboard)[0], Key::J);
    // Saving one action must leave the rest alone, so steering right still has its two keys.
    EXPECT_TRUE(b.keys(Action::SteerRight, Device::Keyboard).size() == 2) << "the others kept the layout";
}

// In a level, through the level's own controls screen: once the throttle is on K, W drives no more.
TEST(ControlsBindings, TheNewKeyDrivesAndTheOldOneNoLonger) {
    testsupport::TempDir dir;
    const LaunchOptions o = menutest::HeadlessIn(dir);
    GameApp app(o);
    app.start();
    engine::World& w = app.world();
    Prefs(w).setInt("Drag", 0);
    auto* levels = LevelsManager::Instance(w);
    // The mode and the level are chosen before the scene is loaded, as the level screens would
    // have done for the player.
    AppDataManager::Instance(w)->currentGameMode = LevelType::EASY;
    levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
    w.loadSceneNow("GamePlay");
    // Runs until the throttle button can be pressed, with 1200 as the limit so that a level that
    // does not come up cannot hang the test.
    app.runHeadless(1200, [&] { return engine::ui::wouldReach(w, "Button_Throttle"); });
    GameManager& run = *GameManager::Instance(w);
    ASSERT_NE(run.controls(), nullptr);

    GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::Controls);
    w.step(1.0f / 60.0f);
    ASSERT_TRUE(engine::ui::tap(w, "Button_BindThrottleKeyboard"));
    for (int i = 0; i < 2; ++i) w.step(1.0f / 60.0f);
    PressKey(w, Key::K);
    ASSERT_TRUE(engine::ui::tap(w, "Button_Close"));
    // Closing the screen takes some frames. The keys are tried once the HUD can be reached again,
    // because a zero throttle under a screen would say nothing about W.
    app.runHeadless(120, [&] { return engine::ui::wouldReach(w, "Button_Throttle"); });
    ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle")) << "the HUD did not come back";

    // The throttle is read while the key is still down. The key is then released and three more
    // steps are run, so one key's input does not carry into the next call.
    const auto hold = [&](Key k) {
        w.input().setKey(k, true);
        for (int i = 0; i < 10; ++i) w.step(1.0f / 60.0f);
        const float throttle = run.controls()->output().throttle;
        w.input().setKey(k, false);
        for (int i = 0; i < 3; ++i) w.step(1.0f / 60.0f);
        return throttle;
    };
    EXPECT_FLOAT_EQ(hold(Key::W), 0.0f) << "the old key still drives";
    // K reaching full throttle also gives the zero for W its meaning: the controls were working
    // and it was the key that had no effect.
    EXPECT_FLOAT_EQ(hold(Key::K), 1.0f);
}
