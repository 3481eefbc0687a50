#pragma once
// The truck catalogue, which trucks the player owns and which one is chosen for driving, and
// browsing the list in both directions with wrap-around. App-wide, like AppDataManager.
//
// Trucks are held by identity: every lookup answers a record of vehicleList, never a copy.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"
#include "game/data/Vehicle.h"

#include <string>

namespace engine {
class PreferenceStore;
}

namespace game {

class VehiclesManager : public engine::Component {
public:
    static constexpr const char* kCurrentSelectedVehicleKey = "currentSelectedVehicle";

    static VehiclesManager* Instance(const engine::World& world) { return instance_.get(world); }

    VehicleList vehicleList;       // in garage order
    int currentVehicleNumber = 0;  // index of the truck most recently looked up

    // True exactly when the truck's stored Unlocked value is 1. Records its index.
    bool IsVehicleUnlocked(const Vehicle& vehicle);
    // Marks the truck owned (takes no coins). Records its index.
    void UnlockVehicle(const Vehicle& vehicle);
    // The truck's index in vehicleList, -1 when absent. Records it.
    int GetCurrentVehicleIndex(const Vehicle& vehicle);
    // The truck at the stored selection; the first truck when the stored index no longer fits
    // the list; none only when the list is empty.
    Vehicle* GetCurrentSelectedVehicle() const;
    // Stores the truck's index as the selection (ownership is the garage's concern).
    void SetCurrentSelectedVehicle(const Vehicle& vehicle);
    // The truck before / after it, wrapping round at either end. Records the answer's index.
    Vehicle* GetPreviousVehicle(const Vehicle& vehicle);
    Vehicle* GetNextVehicle(const Vehicle& vehicle);

    static std::string UnlockedKey(int index);  // "Vehicle" + index + "Unlocked"

    void onCreate() override;
    void onDestroy() override;

private:
    int currentSelectedVehicle() const;
    void currentSelectedVehicle(int index);
    engine::PreferenceStore& store() const;

    static constexpr InstanceSlot<VehiclesManager> instance_{};
};

}  // namespace game
