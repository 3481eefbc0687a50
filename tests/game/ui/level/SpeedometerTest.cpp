// The HUD's speedometer and gear while the player drives forward and backs up, and the R key that
// works the gear lever beside the D/R button.

#include "engine/core/Input.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace game;
using engine::Key;
using leveltest::LevelRun;

namespace {

std::string Shown(LevelRun& r, const char* name) {
    engine::SceneObject* o = engine::ui::findActiveControl(r.world(), name);
    if (!o) return "(not shown)";
    auto* t = o->getComponent<engine::ui::Text>();
    return t ? t->text : "(no text)";
}

void Key_(LevelRun& r, Key k, bool down) { r.world().input().setKey(k, down); }

void PressKey(LevelRun& r, Key k) {
    Key_(r, k, true);
    r.frames(1);
    Key_(r, k, false);
    r.frames(2);
}

}  // namespace

TEST(Speedometer, ShowsTheSpeedInKmhAndTheGearDrivingForwardAndInReverse) {
    LevelRun r;
    r.toHud();
    engine::VehiclePhysics& truck = *r.run().truckPhysics();
    EXPECT_EQ(Shown(r, "Text_Speed"), "0");
    EXPECT_EQ(Shown(r, "Text_SpeedUnit"), "km/h");
    EXPECT_EQ(Shown(r, "Text_Gear"), "D");

    // Forward: the speed as the truck goes, in whole km/h.
    Key_(r, Key::Up, true);
    r.seconds(4.0f);
    const float forward = truck.speedKmh();
    ASSERT_GT(forward, 15.0f);
    EXPECT_EQ(Shown(r, "Text_Speed"), std::to_string(static_cast<int>(std::lround(forward))));
    EXPECT_EQ(Shown(r, "Text_Gear"), "D");
    Key_(r, Key::Up, false);
    Key_(r, Key::Down, true);
    r.seconds(4.0f);
    Key_(r, Key::Down, false);
    EXPECT_EQ(Shown(r, "Text_Speed"), "0");

    // R puts the lever in reverse as the D/R button does; backing up shows a speed too.
    PressKey(r, Key::R);
    ASSERT_TRUE(truck.inReverse());
    EXPECT_EQ(Shown(r, "Text_Gear"), "R");
    Key_(r, Key::Up, true);
    r.seconds(3.0f);
    ASSERT_LT(truck.forwardSpeedKmh(), -3.0f);
    EXPECT_EQ(Shown(r, "Text_Speed"), std::to_string(static_cast<int>(std::lround(truck.speedKmh()))));
    EXPECT_EQ(Shown(r, "Text_Gear"), "R");
    Key_(r, Key::Up, false);
    Key_(r, Key::Down, true);
    r.seconds(2.0f);
    Key_(r, Key::Down, false);

    // R again: back into drive, and the button says so too.
    PressKey(r, Key::R);
    EXPECT_FALSE(truck.inReverse());
    EXPECT_EQ(Shown(r, "Text_Gear"), "D");
    engine::SceneObject* lever = engine::ui::findActiveControl(r.world(), "Button_Gear");
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->findChild("Label")->getComponent<engine::ui::Text>()->text, "D");
}

TEST(Speedometer, TheRKeyDoesNothingUnderAScreenOrWhileMovingForward) {
    LevelRun r;
    r.toHud();
    engine::VehiclePhysics& truck = *r.run().truckPhysics();
    r.tap("Button_Pause");
    ASSERT_EQ(r.screen(), ZQScreenName::Pause);
    PressKey(r, Key::R);
    EXPECT_FALSE(truck.inReverse()) << "the lever moved under the pause screen";
    if (r.advertOnScreen()) r.closeAdverts();  // the pause screen may ask for an interstitial
    r.tap("Button_Resume");
    // Rolling forward, the gearbox keeps it in drive, as the button would.
    Key_(r, Key::Up, true);
    r.seconds(3.0f);
    PressKey(r, Key::R);
    Key_(r, Key::Up, false);
    EXPECT_FALSE(truck.inReverse());
    EXPECT_EQ(Shown(r, "Text_Gear"), "D");
}

TEST(Speedometer, RWorksTheLeverWithoutLettingGoOfAPedalHeldMeanwhile) {
    LevelRun r;
    r.toHud();
    engine::VehiclePhysics& truck = *r.run().truckPhysics();
    engine::DrivingControls* controls = r.run().controls();
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(engine::ui::press(r.world(), "Button_Throttle"));  // the mouse holds the gas
    r.frames(2);
    ASSERT_GT(controls->output().throttle, 0.9f);
    PressKey(r, Key::R);
    EXPECT_TRUE(truck.inReverse());
    EXPECT_GT(controls->output().throttle, 0.9f) << "R let go of the held pedal";
    ASSERT_TRUE(engine::ui::release(r.world(), "Button_Throttle"));
}

TEST(Speedometer, TheTextsAreLargeAndClearOfTheControls) {
    LevelRun r;
    r.toHud();
    for (const char* name : {"Text_Speed", "Text_Gear"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* o = engine::ui::findActiveControl(r.world(), name);
        ASSERT_NE(o, nullptr);
        EXPECT_GE(o->getComponent<engine::ui::Text>()->fontSize, 64.0f);  // a third of that at 1280x720 still reads
    }
    // Nothing the player presses sits under the plate, and the plate takes no touches itself.
    EXPECT_FALSE(engine::ui::wouldReach(r.world(), "Plate_Speed"));
    const engine::ui::Rect plate = engine::ui::screenRectOf(*engine::ui::findActiveControl(r.world(), "Plate_Speed"));
    for (const char* control :
         {"Button_Brake", "Button_Throttle", "Button_Gear", "Button_Handbrake", "SteeringWheel"}) {
        engine::SceneObject* c = engine::ui::findActiveControl(r.world(), control);
        ASSERT_NE(c, nullptr) << control;
        const engine::ui::Rect b = engine::ui::screenRectOf(*c);
        const bool apart = b.min.x >= plate.max().x || plate.min.x >= b.max().x || b.min.y >= plate.max().y ||
                           plate.min.y >= b.max().y;
        EXPECT_TRUE(apart) << control << " is under the speedometer";
    }
}
