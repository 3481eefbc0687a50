#pragma once
// The driving control scheme. There is no value 0: a stored value outside 1 to 3 selects nothing,
// and the truck keeps the control mode it has.

namespace game {

enum class VehicleControlType : int {
    BUTTONS = 1,   // on-screen touch buttons
    STEERING = 2,  // on-screen steering wheel
    TILT = 3,      // tilting the device (keyboard or stick on a desktop)
};

constexpr bool IsKnownControlType(VehicleControlType type) {
    return type == VehicleControlType::BUTTONS || type == VehicleControlType::STEERING ||
           type == VehicleControlType::TILT;
}

}  // namespace game
