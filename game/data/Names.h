#pragma once
// The tags and object names the game's parts find each other by. The level builder and the truck
// templates give them; the run, the gauge, the coins, the cameras and the autopilot look for
// them. A name written out twice drifts; written here once, a typo does not compile.

namespace game::names {

// Tags of the route's markers: what the truck's contacts and the gauge's ray answer to.
inline constexpr const char* kLoaderTriggerTag = "LoaderTrigger";  // fits the loader
inline constexpr const char* kLoadTag = "Load";                    // takes the load on
inline constexpr const char* kFuelTag = "Fuel";                    // buys fuel at a station
inline constexpr const char* kFuelTankTag = "FuelTank";            // delivers fuel into a tank
inline constexpr const char* kFinishTag = "Finish";
inline constexpr const char* kFailTag = "Fail";      // a volume that fails the run
inline constexpr const char* kHurdleTag = "Hurdle";  // a barrier that fails the run when hit

// Tags of the truck's parts.
inline constexpr const char* kPlayerTag = "Player";    // the truck's root
inline constexpr const char* kVehicleTag = "Vehicle";  // the cab and the tank: they pick coins up
inline constexpr const char* kCarBodyTag = "CarBody";  // the chassis, whose springs dip on braking

// Object names inside a truck.
inline constexpr const char* kCarBody = "CarBody";    // the chassis box
inline constexpr const char* kRayProbe = "RayProbe";  // where the gauge's ray starts
// The tank a level's tank point stands beside.
inline constexpr const char* kFuelTank = "FuelTank";

}  // namespace game::names
