/*
 * Steps through the truck list, showing one truck's model and figures at a time, and lets the
 * player buy or choose it. CreateVehicle handles each change of truck: it swaps the model, records
 * the truck in currentVehicle and has SetVehicleOnUI refill the texts, bars and buttons. The
 * button handlers act on currentVehicle, so until a truck has been shown they only give feedback.
 * onEnable and onDisable form a pair that hides and restores the menu background and the bottom
 * bar.
 */
#include "game/ui/menu/Screen_Garage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/Language.h"
#include "game/data/VehiclesManager.h"
#include "game/ui/framework/BottomBar.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/framework/TopBar.h"

#include <string>

namespace game {

// The result is not clamped here: 150 against 200 gives 0.75, and a truck that beats the last one
// on a value gives more than 1.
float Screen_Garage::BarFill(float value, float lastValue) {
    if (lastValue == 0.0f) return 1.0f;
    return value / lastValue;
}

void Screen_Garage::onEnable() {
    if (engine::SceneObject* bg = bgImage.get()) bg->setActive(false);
    if (VehiclesManager* vehicles = VehiclesManager::Instance(world()))
        CreateVehicle(vehicles->GetCurrentSelectedVehicle());
    PutTitleIntoTopBar();
    if (BottomBar* bar = BottomBar::Instance(world())) bar->Hide();
}

void Screen_Garage::onDisable() {
    if (engine::SceneObject* bg = bgImage.get(); bg && !bg->destroyed()) bg->setActive(true);
    if (BottomBar* bar = BottomBar::Instance(world())) bar->Show();
}

void Screen_Garage::Show() {
    PutTitleIntoTopBar();  // again after a pop-up over the garage closes
    if (TopBar* bar = TopBar::Instance(world())) bar->ShowButtonBack();
}

void Screen_Garage::CreateVehicle(Vehicle* vehicle) {
    VehiclesManager* vehicles = VehiclesManager::Instance(world());
    if (!vehicles || !vehicle) return;
    // The index is the one of this truck, looked up before the range check (the recorded number
    // of an earlier lookup says nothing about it), and -1 for a truck not in the list.
    const int i = vehicles->GetCurrentVehicleIndex(*vehicle);
    // Both upper limits count: with 5 models the last valid index is 4, with 30 it is 18.
    // Returning before anything is changed keeps currentVehicle and the visible model on the same
    // truck.
    if (i < 0 || i >= kMaxDisplayModels || i >= static_cast<int>(garageVehicles.size())) {
        engine::log::warn("Menu",
                          "the garage has no display model for truck " + std::to_string(i) + "; the display stays");
        return;
    }
    // Switch every model off first, so that only the new one is left showing, whichever was on
    // before.
    for (auto& ref : garageVehicles)
        if (engine::SceneObject* o = ref.get()) o->setActive(false);
    currentVehicleObject = garageVehicles[static_cast<std::size_t>(i)];
    if (engine::SceneObject* o = currentVehicleObject.get()) o->setActive(true);
    currentVehicle = vehicle;
    SetVehicleOnUI();
}

void Screen_Garage::SetVehicleOnUI() {
    VehiclesManager* vehicles = VehiclesManager::Instance(world());
    if (!vehicles || !currentVehicle) return;
    const Vehicle& v = *currentVehicle;
    const int index = vehicles->vehicleList.indexOf(v);
    if (engine::ui::Text* t = vehicleName.get())
        t->text = std::to_string(index + 1) + ". " + Tr(world(), v.vehicleName);
    if (engine::ui::Text* t = vehicleCategory.get()) t->text = v.vehicleCategoryName;
    if (engine::ui::Text* t = vehiclePriceText.get()) t->text = std::to_string(v.vehiclePrice);
    // The last truck is the scale for all four bars, and an empty list leaves them as they are.
    // accelFillBar shows the engine torque and nosFillBar the brake value.
    if (const Vehicle* last = vehicles->vehicleList.last()) {
        if (engine::ui::Image* b = speedFillBar.get()) b->setFillAmount(BarFill(v.engineSpeed, last->engineSpeed));
        if (engine::ui::Image* b = accelFillBar.get()) b->setFillAmount(BarFill(v.engineTorque, last->engineTorque));
        if (engine::ui::Image* b = handlingFillBar.get())
            b->setFillAmount(BarFill(v.steeringAngle, last->steeringAngle));
        if (engine::ui::Image* b = nosFillBar.get()) b->setFillAmount(BarFill(v.brake, last->brake));
    }
    const bool owned = vehicles->IsVehicleUnlocked(v);
    if (engine::ui::Button* b = buyButton.get()) b->object().setActive(!owned);
    if (engine::ui::Image* l = lockSprite.get()) l->object().setActive(!owned);
    const Vehicle* selected = vehicles->GetCurrentSelectedVehicle();
    // Trucks are compared by address, so currentVehicle has to point at the manager's own object,
    // not at a copy. An owned truck shows either the select button or the mark, any other truck
    // neither.
    if (engine::SceneObject* s = selectButton.get()) s->setActive(owned && selected != currentVehicle);
    // A stored choice of a truck not owned (an older store) shows the buy button, not "selected".
    if (engine::SceneObject* s = selectedMark.get()) s->setActive(owned && selected == currentVehicle);
}

void Screen_Garage::Button_LeftClicked() {
    if (VehiclesManager* vehicles = VehiclesManager::Instance(world()); vehicles && currentVehicle)
        CreateVehicle(vehicles->GetPreviousVehicle(*currentVehicle));
    PlayButtonFeedback(world());
}

void Screen_Garage::Button_RightClicked() {
    if (VehiclesManager* vehicles = VehiclesManager::Instance(world()); vehicles && currentVehicle)
        CreateVehicle(vehicles->GetNextVehicle(*currentVehicle));
    PlayButtonFeedback(world());
}

// An unowned truck the player can pay for is bought, and coins equal to the price are enough. One
// that costs too much is refused at the buy button. An owned truck only gets the button feedback.
void Screen_Garage::Button_BuyVehicleClicked() {
    VehiclesManager* vehicles = VehiclesManager::Instance(world());
    AppDataManager* app = AppDataManager::Instance(world());
    if (vehicles && app && currentVehicle && !vehicles->IsVehicleUnlocked(*currentVehicle) &&
        app->COINS() >= currentVehicle->vehiclePrice) {
        // The truck and its price are one commit: never a truck owned and not paid, nor paid and
        // not owned.
        Prefs(world()).transaction([&] {
            vehicles->UnlockVehicle(*currentVehicle);
            app->AddCoins(-static_cast<std::int64_t>(currentVehicle->vehiclePrice));
        });
        // Showing the same truck again redraws the buttons, now that it is owned.
        CreateVehicle(currentVehicle);
    } else if (engine::ui::Button* b = buyButton.get();
               b && app && currentVehicle && vehicles && !vehicles->IsVehicleUnlocked(*currentVehicle)) {
        // With a price of 5000 and 3200 coins, the message asks for 1800 more. A refused tap
        // returns before the usual button feedback.
        RefuseTap(b->object(), Fill(world(), N_("Not enough coins: %s more needed"),
                                    {engine::withThousands(currentVehicle->vehiclePrice - app->COINS())}));
        return;
    }
    PlayButtonFeedback(world());
}

void Screen_Garage::Button_SelectClicked() {
    VehiclesManager* vehicles = VehiclesManager::Instance(world());
    if (vehicles && currentVehicle && vehicles->IsVehicleUnlocked(*currentVehicle)) {
        vehicles->SetCurrentSelectedVehicle(*currentVehicle);
        // The model on show stays the same, so refreshing the texts and buttons is enough to swap
        // the select button for the mark.
        SetVehicleOnUI();
    }
    PlayButtonFeedback(world());
}

}  // namespace game
