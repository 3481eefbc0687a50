#pragma once
// The garage: the truck catalogue one truck at a time on the showcase, with its number and name,
// category, price, four value bars measured against the last (strongest) truck, and for a truck
// not owned a lock and a buy button. Buying takes the price from the coins; choosing stores the
// truck to drive. The bottom bar is hidden while the garage is open, and the menu background too,
// so the showcase shows through.
//
// Sound choices over what the rules leave open: buying a truck already owned does nothing (it
// would charge twice), choosing a truck not owned does nothing, a bar whose last-truck value is 0
// shows full, and a truck whose index is out of the display models' range (or -1) leaves the
// display as it was.

#include "engine/core/Ref.h"
#include "game/data/Vehicle.h"
#include "game/ui/menu/MenuScreen.h"

#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class Screen_Garage : public MenuScreen {
public:
    static constexpr int kMaxDisplayModels = 19;  // indices 0 to 18

    std::vector<engine::Ref<engine::SceneObject>> garageVehicles;  // index i shows truck i
    engine::Ref<engine::ui::Text> vehicleCategory;
    engine::Ref<engine::ui::Text> vehicleName;
    engine::Ref<engine::ui::Text> vehiclePriceText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Image> lockSprite;
    engine::Ref<engine::ui::Image> speedFillBar;
    engine::Ref<engine::ui::Image> handlingFillBar;
    engine::Ref<engine::ui::Image> accelFillBar;
    engine::Ref<engine::ui::Image> nosFillBar;
    engine::Ref<engine::SceneObject> bgImage;
    // Shown instead of the select button while the displayed truck is the one chosen, and the
    // select button itself (offered only for an owned truck).
    engine::Ref<engine::SceneObject> selectedMark;
    engine::Ref<engine::SceneObject> selectButton;

    void Show() override;

    void Button_LeftClicked();
    void Button_RightClicked();
    void Button_BuyVehicleClicked();
    void Button_SelectClicked();

    void onEnable() override;
    void onDisable() override;

    const Vehicle* displayedVehicle() const { return currentVehicle; }
    engine::SceneObject* displayedModel() const { return currentVehicleObject.get(); }

    // A bar's fill: value / the last truck's value; full when that is 0.
    static float BarFill(float value, float lastValue);

private:
    void CreateVehicle(Vehicle* vehicle);
    void SetVehicleOnUI();

    engine::Ref<engine::SceneObject> currentVehicleObject;
    Vehicle* currentVehicle = nullptr;
};

}  // namespace game
