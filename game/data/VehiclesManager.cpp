/*
 * Finds trucks by their place in vehicleList and keeps ownership and the selection in the
 * preference store under that place. Since the stored keys hold an index and not a name,
 * reordering the list would hand a player's stored trucks to other records. Ownership checks,
 * unlocking and browsing also move currentVehicleNumber, while choosing a truck for driving leaves
 * it alone.
 */
#include "game/data/VehiclesManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

std::string VehiclesManager::UnlockedKey(int index) { return "Vehicle" + std::to_string(index) + "Unlocked"; }

void VehiclesManager::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
    // Stored again on every launch, so a fresh install owns and drives the first truck.
    if (const Vehicle* first = vehicleList.first()) UnlockVehicle(*first);
}

void VehiclesManager::onDestroy() { instance_.release(this); }

engine::PreferenceStore& VehiclesManager::store() const { return Prefs(world()); }

int VehiclesManager::GetCurrentVehicleIndex(const Vehicle& vehicle) {
    // An absent truck sets currentVehicleNumber to -1 as well, so that field is not a valid index
    // after a failed lookup.
    currentVehicleNumber = vehicleList.indexOf(vehicle);
    return currentVehicleNumber;
}

bool VehiclesManager::IsVehicleUnlocked(const Vehicle& vehicle) {
    const int index = GetCurrentVehicleIndex(vehicle);
    // The index test comes first, so no key such as "Vehicle-1Unlocked" is read for an absent
    // truck.
    return index >= 0 && store().getInt(UnlockedKey(index), 0) == 1;
}

void VehiclesManager::UnlockVehicle(const Vehicle& vehicle) {
    const int index = GetCurrentVehicleIndex(vehicle);
    if (index < 0) {
        engine::log::warn("Vehicles", "unlock: the truck is not in the list; nothing is stored");
        return;
    }
    store().setInt(UnlockedKey(index), 1);
}

int VehiclesManager::currentSelectedVehicle() const { return store().getInt(kCurrentSelectedVehicleKey, 0); }

void VehiclesManager::currentSelectedVehicle(int index) { store().setInt(kCurrentSelectedVehicleKey, index); }

Vehicle* VehiclesManager::GetCurrentSelectedVehicle() const {
    if (Vehicle* chosen = vehicleList.at(currentSelectedVehicle())) return chosen;
    // The stored index points past a list that has become shorter: drive the first truck, which
    // every install owns.
    return vehicleList.first();
}

void VehiclesManager::SetCurrentSelectedVehicle(const Vehicle& vehicle) {
    // Uses indexOf directly rather than GetCurrentVehicleIndex, so selecting a truck does not
    // change currentVehicleNumber.
    const int index = vehicleList.indexOf(vehicle);
    if (index < 0) {
        engine::log::warn("Vehicles", "select: the truck is not in the list; the selection stays");
        return;
    }
    currentSelectedVehicle(index);
}

Vehicle* VehiclesManager::GetPreviousVehicle(const Vehicle& vehicle) {
    if (vehicleList.empty()) return nullptr;
    int index = vehicleList.indexOf(vehicle) - 1;
    // From index 0 the step gives -1 and wraps to the last truck; an absent truck gives -2 and
    // lands there too.
    if (index < 0) index = vehicleList.count() - 1;
    currentVehicleNumber = index;
    return vehicleList.at(index);
}

Vehicle* VehiclesManager::GetNextVehicle(const Vehicle& vehicle) {
    if (vehicleList.empty()) return nullptr;
    int index = vehicleList.indexOf(vehicle) + 1;
    // With five trucks, index 4 steps to 5 and wraps to 0; an absent truck starts from -1 and so
    // also gives the first.
    if (index >= vehicleList.count()) index = 0;
    currentVehicleNumber = index;
    return vehicleList.at(index);
}

}  // namespace game
