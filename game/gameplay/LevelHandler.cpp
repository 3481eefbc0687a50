/*
 * Steps a level's route forward with two cursors, one for points and one for arrows, each moved on
 * just after its item is shown. onStart shows step 0; after that SetTanker and LoadTanker change
 * the truck and call GoToNextPath, which shows the next step or reports the level complete. Points
 * stay visible until RetirePoint hides them, while ArrowShow leaves at most one arrow on.
 */
#include "game/gameplay/LevelHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TruckController.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (auto* obj = o.get()) obj->setActive(shown);
}

// An index outside the list gives null, so callers can pass a raw enum value or a cursor minus one
// and need only a null check.
engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

const char* LoaderName(LevelHandler::Loaders loader) {
    switch (loader) {
        case LevelHandler::Loaders::ConcreteTanker: return "ConcreteTanker";
        case LevelHandler::Loaders::OilTanker: return "OilTanker";
        case LevelHandler::Loaders::VehicleTanker: return "VehicleTanker";
    }
    // Reached only by a value outside the enum, such as one cast from a stray integer.
    return "ConcreteTanker";
}

void LevelHandler::onCreate() { instance_.claim(this); }

void LevelHandler::onDestroy() { instance_.release(this); }

void LevelHandler::onStart() {
    instance_.claim(this);
    WriteInstruction(0);
    for (auto& t : jointLoaderTrigger) SetShown(t, false);
    // The enum value is the list index: OilTanker is 1 and shows jointLoaderTrigger[1], so the
    // list must keep the enum's order.
    if (auto* loader = At(jointLoaderTrigger, static_cast<int>(currentLoader))) loader->setActive(true);
    for (auto& p : points) SetShown(p, false);
    if (auto* first = At(points, 0)) first->setActive(true);
    ArrowShow();
    currentPointIndex = 1;
    if (1 >= totalPathNumber) canGoToNextPoint = false;
}

void LevelHandler::WriteInstruction(int index) {
    if (index < 0 || index >= static_cast<int>(instructionText.size())) return;
    if (auto* gm = GameManager::Instance(world()))
        if (auto* label = gm->text_instructionText.get())
            label->text = instructionText[static_cast<std::size_t>(index)];
}

// With no arrows the cursor stays at 0. Once the cursor passes the list's end, every arrow is
// hidden.
void LevelHandler::ArrowShow() {
    if (pathArrowDirection.empty()) return;
    for (auto& a : pathArrowDirection) SetShown(a, false);
    if (auto* arrow = At(pathArrowDirection, currentArrowPathIndex)) arrow->setActive(true);
    ++currentArrowPathIndex;
}

void LevelHandler::GoToNextPath() {
    // With totalPathNumber 3, the start shows step 0, two calls show steps 1 and 2, and the third
    // completes the level. The cursor then stays at 3, so shownPoint still gives the last point.
    if (currentPointIndex >= totalPathNumber) {
        canGoToNextPoint = false;
        if (auto* gm = GameManager::Instance(world())) gm->LevelCompleted();
        return;
    }
    if (auto* p = At(points, currentPointIndex)) p->setActive(true);
    WriteInstruction(currentPointIndex);
    isNexPointCalled = false;
    ArrowShow();
    ++currentPointIndex;
}

void LevelHandler::SetTanker() {
    if (isNexPointCalled) return;
    if (auto* truck = TruckController::Instance(world()))
        if (auto* loader = At(truck->truckLoader, static_cast<int>(currentLoader))) loader->setActive(true);
    // Set before GoToNextPath, which clears it when it shows another step; set afterwards, it
    // would block the next action. After the last step it stays set.
    isNexPointCalled = true;
    GoToNextPath();
    if (auto* gm = GameManager::Instance(world())) gm->PressGear(true);
}

void LevelHandler::LoadTanker() {
    if (isNexPointCalled) return;
    auto* gm = GameManager::Instance(world());
    engine::SceneObject* truck = gm ? gm->vehicle.get() : nullptr;
    engine::RigidBody* body = truck ? truck->getComponent<engine::RigidBody>() : nullptr;
    if (body) body->setKinematic(true);
    if (!canCutSceneShow && truck && pickPoint) {
        truckPosition = pickPoint->worldPosition();
        glm::vec3 p = truck->worldPosition();
        // Only x and z come from the pick point: a truck at height 1.2 keeps 1.2.
        truck->setWorldPosition({truckPosition.x, p.y, truckPosition.z});
    }
    if (auto* tc = TruckController::Instance(world())) {
        const Loading_Objects& loads = tc->currentLoadingObject;
        engine::SceneObject* shown = nullptr;
        // The loader picks the list and its own cargo field the entry: VehicleTanker with VigoCar
        // shows vehicleLoadingObjects[2].
        switch (currentLoader) {
            case Loaders::ConcreteTanker:
                shown = At(loads.concreteLoadingObjects, static_cast<int>(currentConcreteObject));
                break;
            case Loaders::OilTanker: shown = At(loads.oilLoadingObjects, static_cast<int>(currentOilObject)); break;
            case Loaders::VehicleTanker:
                shown = At(loads.vehicleLoadingObjects, static_cast<int>(currentVehicleObject));
                break;
        }
        if (shown) shown->setActive(true);
        // The load weighs on the truck from here on.
        tc->CarryLoad(TruckController::LoadShare(*this));
    }
    SetShown(loadedObject, false);
    if (body) body->setKinematic(false);
    isNexPointCalled = true;
    GoToNextPath();
}

void LevelHandler::RetirePoint(const engine::SceneObject& marker) {
    for (auto& p : points) {
        engine::SceneObject* point = p.get();
        if (!point) continue;
        // Climbs from the marker through its parents, so a marker nested at any depth finds its
        // point.
        for (const engine::SceneObject* o = &marker; o; o = o->parent())
            if (o == point) {
                point->setActive(false);
                return;
            }
    }
}

engine::SceneObject* LevelHandler::shownPoint() const { return At(points, currentPointIndex - 1); }

engine::SceneObject* LevelHandler::shownArrow() const { return At(pathArrowDirection, currentArrowPathIndex - 1); }

}  // namespace game
