// Every reference the gameplay scene hands the run and its screens is set once the HUD is up: a
// reference left empty is a bar that never fills or a text that never changes, with nothing else
// to tell.

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/TruckController.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/level/DrivingPad.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "game/ui/level/Screen_HudStart.h"
#include "game/ui/level/Screen_LevelWin.h"
#include "game/ui/level/Screen_Revive.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace game;
using leveltest::LevelRun;

namespace {

// Reduces a reference to its name and whether it is set. This lets references to different
// component types stand in one list, which their own types would not allow.
struct Named {
    std::string name;
    bool set;
};

// The state is read when Set is called and not when the list is checked, so the lists must be
// built after toHud; a reference filled in later would still be reported as missing.
template <typename T>
Named Set(std::string name, const engine::Ref<T>& ref) {
    return {std::move(name), static_cast<bool>(ref)};
}

// An empty list counts as not set, since it would otherwise pass with nothing in it to check. One
// empty entry is enough to fail the whole list: two set references and one empty one give false.
template <typename T>
Named AllSet(std::string name, const std::vector<engine::Ref<T>>& refs) {
    bool all = !refs.empty();
    for (const auto& r : refs) all = all && static_cast<bool>(r);
    return {std::move(name), all};
}

// Uses EXPECT and not ASSERT, so one run reports all the missing references of an owner, each as
// owner::name, instead of stopping at the first.
void ExpectAllSet(const std::vector<Named>& refs, const std::string& owner) {
    for (const Named& n : refs) EXPECT_TRUE(n.set) << owner << "::" << n.name << " is not set";
}

// The first EASY level, and the fifth, whose loading is a cut scene with trucks of its own.
class GamePlayReferences : public ::testing::TestWithParam<int> {};

// Runs once for each level index given at the end of the file. Each component is looked up and
// asserted before its fields are read, because a null one would crash the test and lose the
// reports that follow.
TEST_P(GamePlayReferences, TheRunAndEveryLevelScreenHaveAllTheirReferences) {
    LevelRun r(LevelType::EASY, GetParam());
    r.toHud();
    GameManager& gm = r.run();
    LevelHandler* handler = LevelHandler::Instance(r.world());
    ASSERT_NE(handler, nullptr);
    // Indexes count from zero, so 4 is the fifth level, the one of the two with a cut scene. This
    // is an ASSERT because the choice of branch for the cut scene trucks depends on it.
    ASSERT_EQ(handler->canCutSceneShow, GetParam() == 4);
    ExpectAllSet({Set("drivingCamera", gm.drivingCamera),
                  Set("winingParticles", gm.winingParticles),
                  Set("vehicle", gm.vehicle),
                  Set("currentPosition", gm.currentPosition),
                  Set("transform_MobileEnable", gm.transform_MobileEnable),
                  Set("transform_MobileDisable", gm.transform_MobileDisable),
                  Set("pickFillBar", gm.pickFillBar),
                  Set("dragHand", gm.dragHand),
                  Set("text_instructionText", gm.text_instructionText),
                  Set("image_MobileScreen", gm.image_MobileScreen),
                  Set("mobileDrag", gm.mobileDrag),
                  Set("drivingControls", gm.drivingControls),
                  Set("finishCamera", gm.finishCamera),
                  Set("fuelPanel", gm.fuelPanel),
                  Set("gearDownButton", gm.gearDownButton),
                  Set("text_FuelProgress", gm.text_FuelProgress),
                  Set("fuelProgressBar", gm.fuelProgressBar),
                  Set("fuelTankPanel", gm.fuelTankPanel),
                  Set("reverseSoundEffect", gm.reverseSoundEffect),
                  Set("fuelRefusedSign", gm.fuelRefusedSign)},
                 "GameManager");
    EXPECT_NE(gm.currentLevel, nullptr);
    // One stand-in truck per truck record, made only for a level with a cut scene.
    if (handler->canCutSceneShow) {
        // AllSet also demands that the list is not empty, so this proves that the trucks were made
        // as well as that each reference holds one.
        ExpectAllSet({AllSet("cutSceneTrucks", gm.cutSceneTrucks)}, "GameManager");
    } else {
        // Here the empty list is the right result, so it is checked directly; AllSet would report
        // it as not set.
        EXPECT_TRUE(gm.cutSceneTrucks.empty());
    }

    auto* hud = r.world().findComponent<Screen_GameplayHUD>(true);
    ASSERT_NE(hud, nullptr);
    ExpectAllSet(
        {Set("text_levelNumber", hud->text_levelNumber), Set("text_levelTimer", hud->text_levelTimer),
         Set("text_speed", hud->text_speed), Set("text_gear", hud->text_gear), Set("button_pause", hud->button_pause),
         Set("parkHint", hud->parkHint), Set("audioSource", hud->audioSource)},
        "Screen_GameplayHUD");
    EXPECT_NE(hud->hornSoudClip, nullptr);

    auto* intro = r.world().findComponent<Screen_HudStart>(true);
    ASSERT_NE(intro, nullptr);
    ExpectAllSet({Set("mainCamera", intro->mainCamera), Set("cinematicCamera", intro->cinematicCamera),
                  Set("text_Counter", intro->text_Counter), Set("counterPlate", intro->counterPlate)},
                 "Screen_HudStart");

    const auto wins = r.world().findComponents<Screen_LevelWin>(true);
    // Two objects carry this same component, so all of them are fetched. The exact count matters:
    // with one missing, the loop below would simply check fewer screens and still pass.
    ASSERT_EQ(wins.size(), 2u) << "the win and the stage win";
    for (Screen_LevelWin* win : wins) {
        // Kept in a variable, unlike the other lists, because the star references are added to it
        // one at a time.
        std::vector<Named> refs = {Set("text_currentLevel", win->text_currentLevel),
                                   Set("text_bestTime", win->text_bestTime),
                                   Set("text_currentTime", win->text_currentTime),
                                   Set("text_coinsGained", win->text_coinsGained),
                                   Set("text_coinsDoubled", win->text_coinsDoubled),
                                   Set("buttonNewRecord", win->buttonNewRecord),
                                   Set("buttonDoubleCoins", win->buttonDoubleCoins),
                                   AllSet("image_coinsPrefabList", win->image_coinsPrefabList),
                                   AllSet("image_coinsPrefabListDouble", win->image_coinsPrefabListDouble)};
        // The index goes into the name, so a failure tells which star is empty, for example
        // image_starFill[2].
        for (std::size_t i = 0; i < win->image_starFill.size(); ++i)
            refs.push_back(Set("image_starFill[" + std::to_string(i) + "]", win->image_starFill[i]));
        // The owner is the object's name and not the class name, since both win screens share the
        // class and a report could not tell them apart otherwise.
        ExpectAllSet(refs, win->object().name());
    }

    auto* revive = r.world().findComponent<Screen_Revive>(true);
    ASSERT_NE(revive, nullptr);
    ExpectAllSet(
        {Set("button_noThanks", revive->button_noThanks),
         Set("button_reviveFromCurrency", revive->button_reviveFromCurrency),
         Set("text_reviveCurrencyCost", revive->text_reviveCurrencyCost), Set("text_balance", revive->text_balance)},
        "Screen_Revive");

    auto* fail = r.world().findComponent<Screen_LevelFailed>(true);
    ASSERT_NE(fail, nullptr);
    ExpectAllSet({Set("text_levelNumber", fail->text_levelNumber), Set("text_bestTime", fail->text_bestTime),
                  Set("text_currentTime", fail->text_currentTime), Set("text_coinsGained", fail->text_coinsGained)},
                 "Screen_LevelFailed");

    auto* pad = r.world().findComponent<DrivingPad>(true);
    ASSERT_NE(pad, nullptr);
    ExpectAllSet({Set("steerArea", pad->steerArea), Set("wheel", pad->wheel), Set("wheelKnob", pad->wheelKnob),
                  Set("steerButtons", pad->steerButtons), Set("gearLabel", pad->gearLabel), Set("gear", pad->gear),
                  Set("brakeFeedback", pad->brakeFeedback)},
                 "DrivingPad");

    TopBar* top = TopBar::Instance(r.world());
    ASSERT_NE(top, nullptr);
    ExpectAllSet(
        {Set("text_topBarTitle", top->text_topBarTitle), Set("text_freeCurrencyReward", top->text_freeCurrencyReward),
         Set("Image_AvatarButton", top->Image_AvatarButton), Set("text_coins", top->text_coins),
         Set("buttonBack", top->buttonBack)},
        "TopBar");

    // Both lists must have entries in each of the tested levels, as AllSet fails on an empty one.
    ExpectAllSet({AllSet("points", handler->points), AllSet("pathArrowDirection", handler->pathArrowDirection)},
                 "LevelHandler");
    TruckController* truck = TruckController::Instance(r.world());
    ASSERT_NE(truck, nullptr);
    // truckLoader is a list and needs every entry set, while fuelNull is a single reference; both
    // are reported under the one owner.
    ExpectAllSet({AllSet("truckLoader", truck->truckLoader), Set("fuelNull", truck->fuelNull)}, "TruckController");
}

// The two values cover both branches of the cut scene check: index 0 has no cut scene and index 4
// has one.
INSTANTIATE_TEST_SUITE_P(Levels, GamePlayReferences, ::testing::Values(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Adds one to the index so that the test names count levels from one:
                             // 0 becomes Easy1 and 4 becomes Easy5. GoogleTest needs these names
                             // to be unique and made of letters, digits or underscores.
                             return "Easy" + std::to_string(info.param + 1);
                         });

}  // namespace
