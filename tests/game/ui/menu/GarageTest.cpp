// The garage in the real menu scene: browsing with wrap-around, the value bars, buying and
// choosing, and the showcase that turns under a drag.

#include "engine/ui/Image.h"
#include "game/data/VehiclesManager.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/ui/framework/BottomBar.h"
#include "game/ui/menu/GarageTurntable.h"
#include "game/ui/menu/Screen_Garage.h"
#include "tests/game/ui/menu/MenuWorld.h"

#include <glm/gtc/quaternion.hpp>

using namespace game;
using menutest::MenuWorld;

namespace {

// The tap is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. The result is dereferenced at once, so the garage must be the current screen after the
// tap.
Screen_Garage& OpenGarage(MenuWorld& m) {
    EXPECT_TRUE(m.tap("Button_Play"));
    return *m.gui().currentScreenAs<Screen_Garage>();
}

// The place in the vehicle list counts from 0, while the names on screen count from 1: index 3 is
// "4. Diesel King".
int Shown(const Screen_Garage& g) {
    return VehiclesManager::Instance(g.world())->vehicleList.indexOf(g.displayedVehicle());
}

// A bar that is not active gives -1, which equals none of the expected ratios, so a missing bar
// fails the equality checks instead of crashing them. A control that is found must carry an Image.
float Fill(const char* bar, MenuWorld& m) {
    engine::SceneObject* o = engine::ui::findActiveControl(m.world(), bar);
    return o ? o->getComponent<engine::ui::Image>()->fillAmount() : -1.0f;
}

}  // namespace

TEST(Garage, OpensOnTheChosenTruckWithoutTheBottomBarOrTheBackground) {
    // The choice is stored through the constructor's hook, so it is there before the garage opens
    // and picks its first truck.
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("currentSelectedVehicle", 3); });
    Screen_Garage& g = OpenGarage(m);
    EXPECT_EQ(Shown(g), 3);
    EXPECT_EQ(m.text("Text_VehicleName"), "4. Diesel King");
    EXPECT_EQ(m.text("Text_VehicleCategory"), "FUEL TANKER");
    EXPECT_EQ(m.text("Text_VehiclePrice"), "12000");
    EXPECT_TRUE(g.displayedModel()->activeSelf());
    EXPECT_FALSE(m.shown("BottomBar"));
    EXPECT_FALSE(m.shown("Image_MenuBackground"));
    EXPECT_TRUE(m.shown("Button_Back"));
    // Leaving has to bring back both things the garage hid, so they are checked again after the
    // tap.
    ASSERT_TRUE(m.tap("Button_Back"));
    EXPECT_TRUE(m.shown("BottomBar"));
    EXPECT_TRUE(m.shown("Image_MenuBackground"));
}

TEST(Garage, BrowsingWrapsRoundAtBothEndsAndShowsOneModel) {
    MenuWorld m;
    Screen_Garage& g = OpenGarage(m);
    // The end is taken from the list, so the test still holds when trucks are added.
    const int last = VehiclesManager::Instance(m.world())->vehicleList.count() - 1;
    // With no stored choice the garage opens on truck 0. One step left therefore crosses the lower
    // end, and the step right after it crosses the upper end back to 0.
    ASSERT_TRUE(m.tap("Button_Left"));
    EXPECT_EQ(Shown(g), last);
    ASSERT_TRUE(m.tap("Button_Right"));
    EXPECT_EQ(Shown(g), 0);
    ASSERT_TRUE(m.tap("Button_Right"));
    EXPECT_EQ(Shown(g), 1);
    // Four trucks have been on show by now, counting the first one twice. A model left active by
    // any of those steps would raise the count above 1.
    int visible = 0;
    for (auto& model : g.garageVehicles) visible += model->activeSelf() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(Prefs(m.world()).getInt("currentSelectedVehicle"), 0) << "browsing chooses nothing";
}

TEST(Garage, BarsCompareWithTheLastTruckAndAZeroDivisorReadsFull) {
    MenuWorld m;
    OpenGarage(m);
    ASSERT_TRUE(m.tap("Button_Left"));  // the last truck
    for (const char* bar : {"Image_SpeedFill", "Image_AccelFill", "Image_HandlingFill", "Image_BrakeFill"})
        EXPECT_FLOAT_EQ(Fill(bar, m), 1.0f) << bar;
    // Each bar shows its own value of the truck on show against the last truck's.
    auto& list = VehiclesManager::Instance(m.world())->vehicleList;
    // This refers to the list's own entry, not a copy, so the expected ratios use the values the
    // garage divides by.
    const Vehicle& last = *list.last();
    // The taps set the order here: from the last truck the first step right wraps to 0 and the
    // second reaches 1. Changing the numbers without the taps would compare the wrong truck.
    for (int truck : {0, 1}) {
        SCOPED_TRACE(truck);
        ASSERT_TRUE(m.tap("Button_Right"));
        const Vehicle& v = list[static_cast<std::size_t>(truck)];
        EXPECT_FLOAT_EQ(Fill("Image_SpeedFill", m), v.engineSpeed / last.engineSpeed);
        EXPECT_FLOAT_EQ(Fill("Image_AccelFill", m), v.engineTorque / last.engineTorque);
        EXPECT_FLOAT_EQ(Fill("Image_HandlingFill", m), v.steeringAngle / last.steeringAngle);
        EXPECT_FLOAT_EQ(Fill("Image_BrakeFill", m), v.brake / last.brake);
    }
    // The four ratios differ for the first truck, so a bar showing another's value is seen.
    const Vehicle& first = list[0];
    // The loops below compare the six pairs of these four ratios. If new truck data made two of
    // them equal, the bar checks above could no longer tell those two bars apart, and this part
    // would fail to say so.
    const float ratios[] = {first.engineSpeed / last.engineSpeed, first.engineTorque / last.engineTorque,
                            first.steeringAngle / last.steeringAngle, first.brake / last.brake};
    for (std::size_t i = 0; i < std::size(ratios); ++i)
        for (std::size_t j = i + 1; j < std::size(ratios); ++j) EXPECT_NE(ratios[i], ratios[j]) << i << " " << j;
    // A last truck without brakes (a zero divisor) reads full.
    list.last()->brake = 0.0f;
    // Truck 1 is on show, so this step goes to truck 0 and works the bars out again with the
    // changed brake value. The speed bar must stay below full, which shows that only the bar with
    // the zero divisor is filled.
    ASSERT_TRUE(m.tap("Button_Left"));
    EXPECT_FLOAT_EQ(Fill("Image_BrakeFill", m), 1.0f);
    EXPECT_LT(Fill("Image_SpeedFill", m), 1.0f);
}

TEST(Garage, BuyingTakesThePriceOnlyWhenTheCoinsSufficeAndNeverTwice) {
    // The price is 2500: one coin short buys nothing, the exact sum leaves 0, and 10000 leaves
    // 7500.
    const struct {
        int coins;
        bool bought;
        int left;
    } cases[] = {{2499, false, 2499}, {2500, true, 0}, {10000, true, 7500}};
    for (const auto& c : cases) {
        // A new world for each case keeps a purchase from carrying over, as the lock must show
        // again at the start of the next one.
        MenuWorld m(false, {}, [&](engine::PreferenceStore& p) { p.setInt("COINS", c.coins); });
        OpenGarage(m);
        ASSERT_TRUE(m.tap("Button_Right"));  // truck 2, 2500 coins
        EXPECT_TRUE(m.shown("Image_Lock"));
        // The button takes the tap even when the coins are short, so it is the handler that has to
        // refuse.
        ASSERT_TRUE(m.tap("Button_BuyVehicle"));
        // The key uses the index from 0, so the second truck is Vehicle1.
        EXPECT_EQ(m.prefs().getInt("Vehicle1Unlocked"), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(m.coins(), c.left) << c.coins;
        EXPECT_EQ(m.shown("Button_BuyVehicle"), !c.bought);
        EXPECT_EQ(m.shown("Image_Lock"), !c.bought);
        EXPECT_EQ(m.text("Text_VehiclePrice"), "2500") << "the price shows, owned or not";
        // Buying again (the handler, as the button is gone) charges nothing.
        m.gui().currentScreenAs<Screen_Garage>()->Button_BuyVehicleClicked();
        // The case with 10000 coins is the telling one: a second charge would be affordable there
        // and would leave 5000.
        EXPECT_EQ(m.coins(), c.left);
        EXPECT_EQ(m.prefs().getInt("currentSelectedVehicle"), 0) << "buying does not choose";
    }
}

TEST(Garage, OnlyAnOwnedTruckCanBeChosen) {
    MenuWorld m;
    Screen_Garage& g = OpenGarage(m);
    ASSERT_TRUE(m.tap("Button_Right"));
    EXPECT_FALSE(m.shown("Button_Select"));
    // With the button hidden the handler is called directly, to show that it checks ownership
    // itself and does not rely on the button being out of reach.
    g.Button_SelectClicked();
    EXPECT_EQ(m.prefs().getInt("currentSelectedVehicle"), 0);
    m.prefs().setInt("Vehicle1Unlocked", 1);
    // Ownership was written straight to the store, behind the screen's back. Stepping away and
    // back shows truck 1 anew, now with its select button.
    ASSERT_TRUE(m.tap("Button_Left"));
    ASSERT_TRUE(m.tap("Button_Right"));
    ASSERT_TRUE(m.tap("Button_Select"));
    EXPECT_EQ(m.prefs().getInt("currentSelectedVehicle"), 1);
    EXPECT_TRUE(m.shown("Image_Selected"));
    EXPECT_EQ(m.screen(), ZQScreenName::Garage) << "choosing does not leave the garage";
}

TEST(Garage, AStoredChoiceOfATruckNotOwnedOffersItForSale) {
    // Only the choice is stored, not Vehicle2Unlocked, so a choice by itself must not count as
    // owning the truck.
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("currentSelectedVehicle", 2); });
    OpenGarage(m);
    EXPECT_TRUE(m.shown("Button_BuyVehicle"));
    EXPECT_TRUE(m.shown("Image_Lock"));
    EXPECT_FALSE(m.shown("Image_Selected"));
    EXPECT_FALSE(m.shown("Button_Select"));
}

TEST(Garage, ATruckWithoutADisplayModelLeavesTheDisplayAsItWas) {
    MenuWorld m;
    Screen_Garage& g = OpenGarage(m);
    // Models are matched to trucks by index, so index 1 is still in the vehicle list but has no
    // model.
    g.garageVehicles.resize(1);  // only the first truck has a model
    ASSERT_TRUE(m.tap("Button_Right"));
    // The truck and its name are both checked, so a step that is refused must not change one
    // without the other.
    EXPECT_EQ(Shown(g), 0);
    EXPECT_EQ(m.text("Text_VehicleName"), "1. Water Runner");
}

TEST(Garage, DraggingAcrossTheShowcaseTurnsIt) {
    MenuWorld m;
    OpenGarage(m);
    m.frames(30);  // past the turntable's start
    auto* area = engine::ui::findActiveControl(m.world(), "ShowcaseDragArea");
    ASSERT_NE(area, nullptr);
    auto* turntable = area->getComponent<GarageTurntable>();
    EXPECT_FLOAT_EQ(turntable->turn(), -15.0f);
    const auto from = engine::ui::screenPointOf(m.world(), "ShowcaseDragArea");
    // Press, move and release form one drag. Ten pixels to the right add 35 degrees, which is 3.5
    // a pixel, and take the turn from -15 to 20.
    engine::ui::pressAt(m.world(), *from);
    engine::ui::moveTo(m.world(), *from + glm::vec2(10, 0));
    engine::ui::releaseAt(m.world(), *from + glm::vec2(10, 0));
    m.frames(2);
    EXPECT_FLOAT_EQ(turntable->turn(), -15.0f + 35.0f);
    // The turn is a number kept by the turntable, so the target's real rotation is checked too.
    // The angle of a quaternion has no sign, so the direction is covered by the check on the turn
    // alone.
    const glm::quat r = turntable->target->worldRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(r)), 20.0f, 0.01f);
}

// The display models stand on the showcase as a parked truck stands: every wheel where the truck
// was built with it (tucked under the body at its settled height), not where a first physics step
// with nothing under it left it hanging.
TEST(Garage, TheShowcaseTrucksStandOnTheirWheels) {
    MenuWorld m;
    Screen_Garage& g = OpenGarage(m);
    const auto& list = VehiclesManager::Instance(m.world())->vehicleList;
    for (int i = 0; i < list.count(); ++i) {
        // These frames give the physics time to move the wheels, if it is going to, before they
        // are measured.
        m.frames(10);
        engine::SceneObject* model = g.displayedModel();
        ASSERT_NE(model, nullptr);
        // The truck to compare with is built away from the showcase and measured before another
        // frame runs, so its wheels are still where the builder put them.
        engine::SceneObject& built =
            BuildTruck(m.world(), list[static_cast<std::size_t>(i)].vehiclePrefab, {500, 0, 500});
        engine::SceneObject* wheels = model->findInDescendants("Wheels");
        engine::SceneObject* design = built.findInDescendants("Wheels");
        ASSERT_TRUE(wheels && design) << model->name();
        ASSERT_EQ(wheels->children().size(), design->children().size());
        // Wheels are paired by their order under "Wheels". The positions are relative to the
        // parent, so the distance between the two trucks does not matter.
        for (std::size_t k = 0; k < wheels->children().size(); ++k) {
            const glm::vec3 at = wheels->children()[k]->transform().position;
            const glm::vec3 want = design->children()[k]->transform().position;
            EXPECT_NEAR(glm::length(at - want), 0.0f, 1e-3f)
                << model->name() << " wheel " << k << " at y " << at.y << ", built at y " << want.y;
        }
        // The copy goes before the next truck is built on the same spot. The step right then keeps
        // the model on show level with the loop's index.
        m.world().destroy(built);
        ASSERT_TRUE(m.tap("Button_Right"));
    }
}
