// The settings screen in the real menu scene: every change stored and applied at once.

#include "engine/haptics/HapticsBackend.h"
#include "engine/haptics/HeadlessHaptics.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetFactory.h"
#include "game/services/ZQMusicManager.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/menu/MenuKit.h"
#include "game/ui/menu/MenuScreens.h"
#include "game/ui/menu/Screen_Settings.h"
#include "tests/game/ui/menu/MenuWorld.h"

using namespace game;
using menutest::MenuWorld;

namespace {

// Opens the settings from the main menu and checks each change in up to three places: the store,
// the service that uses the value, and the text, picture or highlighter on screen. Taps go through
// the real buttons, while values set directly on a manager need UpdateUI before the screen shows
// them. Stored choices count from 1 and highlighter lists from 0, so the tests subtract one when
// comparing. The last test builds the screen in a bare world to show that it does not need the
// menu scene.
Screen_Settings& OpenSettings(MenuWorld& m) {
    EXPECT_TRUE(m.tap("Button_BottomSettings"));
    return *m.gui().currentScreenAs<Screen_Settings>();
}

// Which highlighter is on: its index, -1 for none, -2 for more than one.
int On(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    // One active entry gives its index. A second turns the result into -2, and further ones leave
    // it there.
    int on = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->activeSelf()) on = on == -1 ? static_cast<int>(i) : -2;
    return on;
}

// The cast to a reference throws if the world has another backend, so a wrong setup fails here and
// not as a misleading count.
engine::HeadlessHaptics& Haptics(MenuWorld& m) {
    return dynamic_cast<engine::HeadlessHaptics&>(engine::hapticsBackend(m.world()));
}

}  // namespace

TEST(Settings, PercentagesAreRoundedWholeNumbersAndZeroReadsZero) {
    const struct {
        float fill;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.004f, "0%"}, {0.05f, "5%"}, {0.5f, "50%"}, {0.999f, "100%"}, {1.0f, "100%"}};
    // 0.004 is 0.4 percent and rounds down to 0%, while 0.999 is 99.9 percent and rounds up to
    // 100%.
    for (const auto& c : cases) EXPECT_EQ(Screen_Settings::Percent(c.fill), c.text) << c.fill;
}

TEST(Settings, PlusAndMinusStopAtTheEndsAndAreHeardAtOnce) {
    MenuWorld m;
    ZQMusicManager::Instance(m.world())->MUSIC_VOLUME(0.95f);
    OpenSettings(m);
    // A step is a tenth: 0.95 would become 1.05 and has to stop at 1.
    ASSERT_TRUE(m.tap("Button_MusicPlus"));
    EXPECT_FLOAT_EQ(m.prefs().getFloat("MUSIC_VOLUME", -1), 1.0f);
    EXPECT_EQ(m.text("Text_MusicPercent"), "100%");
    EXPECT_FLOAT_EQ(ZQMusicManager::Instance(m.world())->audioSource->volume(), 1.0f);
    ZQSoundManager::Instance(m.world())->SOUND_VOLUME(0.15f);
    // The volume was set behind the screen's back, so the screen is refreshed before the next tap
    // works from it.
    m.gui().currentScreenAs<Screen_Settings>()->UpdateUI();
    ASSERT_TRUE(m.tap("Button_SoundMinus"));
    EXPECT_EQ(m.text("Text_SoundPercent"), "5%");
    // From 5%, a full step down would go below zero, so it has to stop at 0.
    ASSERT_TRUE(m.tap("Button_SoundMinus"));
    EXPECT_FLOAT_EQ(m.prefs().getFloat("SOUND_VOLUME", -1), 0.0f);
    EXPECT_FLOAT_EQ(ZQSoundManager::Instance(m.world())->effectsSource()->volume(), 0.0f);
    EXPECT_EQ(m.text("Text_SoundPercent"), "0%");
}

TEST(Settings, TheSoundIndicatorShowsWhetherEffectsAreOn) {
    MenuWorld m;
    Screen_Settings& s = OpenSettings(m);
    EXPECT_EQ(s.button_sound->picture, menu::kSoundOn);
    ZQSoundManager::Instance(m.world())->SOUND_VOLUME(0.0f);
    s.UpdateUI();
    EXPECT_EQ(s.button_sound->picture, menu::kSoundOff);
    // One step up from silence is enough for the picture to change back.
    ASSERT_TRUE(m.tap("Button_SoundPlus"));
    EXPECT_EQ(s.button_sound->picture, menu::kSoundOn);
}

TEST(Settings, DraggingASliderStoresItsValue) {
    MenuWorld m;
    OpenSettings(m);
    // The drag runs in four steps from near the right end to a quarter of the slider's width,
    // halfway up its height.
    ASSERT_TRUE(engine::ui::drag(m.world(), "Slider_Music", {0.9f, 0.5f}, {0.25f, 0.5f}, 4));
    m.frames(2);
    EXPECT_NEAR(m.prefs().getFloat("MUSIC_VOLUME", -1), 0.25f, 0.02f);
    // Compared with the stored value and not with a fixed "25%", because the drag only has to land
    // within 0.02 of a quarter.
    EXPECT_EQ(m.text("Text_MusicPercent"), Screen_Settings::Percent(m.prefs().getFloat("MUSIC_VOLUME", -1)));
}

TEST(Settings, TheVibrationSwitchTogglesAndAnOffSwitchGivesNoHaptic) {
    MenuWorld m;
    Screen_Settings& s = OpenSettings(m);
    EXPECT_TRUE(s.image_vibrationOn->object().activeSelf());
    // Opening the screen was a tap too, so its haptic is cleared before counting.
    Haptics(m).clear();
    ASSERT_TRUE(m.tap("Button_Vibration"));
    EXPECT_EQ(m.prefs().getInt("IsVibrationEnabled", -1), 0);
    EXPECT_FALSE(s.image_vibrationOn->object().activeSelf());
    EXPECT_TRUE(s.image_vibrationOff->object().activeSelf());
    EXPECT_EQ(Haptics(m).count(engine::HapticPattern::MediumImpact), 0) << "switched off before the click's haptic";
    ASSERT_TRUE(m.tap("Button_Vibration"));
    EXPECT_EQ(m.prefs().getInt("IsVibrationEnabled", -1), 1);
    EXPECT_TRUE(s.image_vibrationOn->object().activeSelf());
    // Switching on takes effect before the click's haptic as well, so this tap is felt. The count
    // is 1 in total because the tap before it added none.
    EXPECT_EQ(Haptics(m).count(engine::HapticPattern::MediumImpact), 1);
}

TEST(Settings, QualityAndControlChoicesAreStoredAppliedAndHighlighted) {
    const struct {
        const char* button;
        int quality;  // 0: a control choice
        int control;
        // The engine's quality level for the choice: 1, 3 and 5 for low, medium and high. It is
        // not read for control choices.
        int level;
    } cases[] = {{"Button_QualityLow", 1, 0, 1},       {"Button_QualityMedium", 2, 0, 3},
                 {"Button_QualityHigh", 3, 0, 5},      {"Button_ControlsButtons", 0, 1, 0},
                 {"Button_ControlsSteering", 0, 2, 0}, {"Button_ControlsTilt", 0, 3, 0}};
    MenuWorld m;
    Screen_Settings& s = OpenSettings(m);
    std::vector<VehicleControlType> heard;
    // Takes the place of the callback the menu gave the screen, so the test hears each choice
    // itself.
    s.controlsChanged = [&](VehicleControlType c) { heard.push_back(c); };
    EXPECT_EQ(On(s.graphicsHighlighters), 1) << "MEDIUM on a first launch";
    EXPECT_EQ(On(s.controlHighlighters), 1) << "STEERING on a first launch";
    for (const auto& c : cases) {
        ASSERT_TRUE(m.tap(c.button)) << c.button;
        if (c.quality) {
            EXPECT_EQ(m.prefs().getInt("GRAPHICS_QUALITY", -1), c.quality) << c.button;
            EXPECT_EQ(engine::qualitySettings(m.world()).level(), c.level) << c.button;
            // Medium is stored as 2 and lights highlighter 1.
            EXPECT_EQ(On(s.graphicsHighlighters), c.quality - 1) << c.button;
        } else {
            EXPECT_EQ(m.prefs().getInt("CURRENT_CONTROLS", -1), c.control) << c.button;
            EXPECT_EQ(On(s.controlHighlighters), c.control - 1) << c.button;
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(static_cast<int>(heard.back()), c.control) << "a running level hears of it at once";
        }
    }
}

TEST(Settings, StoredChoicesOutOfRangeHighlightNothing) {
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) {
        // 7 lies above the three schemes, and the 0 below would become index -1, so both ends of
        // the range are tried.
        p.setInt("CURRENT_CONTROLS", 7);
        p.setInt("GRAPHICS_QUALITY", 0);
    });
    Screen_Settings& s = OpenSettings(m);
    EXPECT_EQ(On(s.controlHighlighters), -1);
    EXPECT_EQ(On(s.graphicsHighlighters), -1);
    // No button passes 9, so the handler is called directly; the stored 7 must survive.
    s.Button_VehicleControlsClicked(9);  // not a scheme: nothing stored
    EXPECT_EQ(m.prefs().getInt("CURRENT_CONTROLS", -1), 7);
}

TEST(Settings, ThePrivacyPageAndClosingFromTheMainMenuAndTheGarage) {
    MenuWorld m;
    OpenSettings(m);
    EXPECT_TRUE(m.shown("Button_Back"));
    ASSERT_TRUE(m.tap("Button_Privacy"));
    ASSERT_FALSE(m.opened().empty());
    EXPECT_EQ(m.opened().back(), "https://tankerhaul.example.org/privacy");
    ASSERT_TRUE(m.tap("Button_Close"));
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
    // The main menu hides the back button again when it returns to the top, whereas the garage
    // further down keeps it.
    EXPECT_FALSE(m.shown("Button_Back"));
    ASSERT_TRUE(m.tap("Button_Play"));
    ASSERT_TRUE(m.tap("Button_Settings"));
    ASSERT_TRUE(m.tap("Button_Close"));
    EXPECT_EQ(m.screen(), ZQScreenName::Garage);
    EXPECT_TRUE(m.shown("Button_Back"));
    EXPECT_EQ(m.text("Text_Title"), "GARAGE") << "the screen beneath takes its title back";
}

TEST(Settings, TheScreenBuildsInAnotherSceneToo) {
    // This world has no store, no managers and no screen manager, so building the screen must not
    // depend on them.
    engine::World w;
    Screen_Settings* built = nullptr;
    w.instantiate([&](engine::World& world) {
        engine::SceneObject& canvas = engine::ui::makeCanvas(world, "ScreensCanvas");
        built = &BuildSettingsScreen(canvas, [](VehicleControlType) {});
    });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->screenName, ZQScreenName::Settings);
    EXPECT_FALSE(built->fullScreen);
    EXPECT_EQ(built->controlHighlighters.size(), 3u);
    EXPECT_EQ(built->graphicsHighlighters.size(), 3u);
    // The callback given to the builder must end up on the screen, since an empty one would leave
    // control changes unheard.
    EXPECT_TRUE(static_cast<bool>(built->controlsChanged));
}
