/*
 * Turns the truck's physical contacts into steps of the route and the run, and sets the body's
 * mass and engine values. Creation claims the world's instance slot, applies the chosen record's
 * engine values and stores the empty mass. LoadShare turns a kind of load into a share of that
 * mass, and CarryLoad puts it on the body. Trigger contacts are sorted by tag and passed to
 * LevelHandler or GameManager; a finish or a fail volume also changes the world's time scale,
 * which everything in that world shares.
 */
#include "game/gameplay/TruckController.h"

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Names.h"
#include "game/data/VehiclesManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/RayCastControllerScript.h"
#include "game/services/ZQVibrationsManager.h"

#include <algorithm>
#include <iterator>

namespace game {

void TruckController::onCreate() {
    instance_.claim(this);
    SetVehicleEngineProperties();
    // Stored before a load is on, since CarryLoad works from it. Without a body it stays 0 and
    // CarryLoad does nothing.
    if (auto* body = object().getComponent<engine::RigidBody>()) emptyMass_ = body->mass();
}

float TruckController::LoadShare(LevelHandler::Loaders loader, int variant) {
    using L = LevelHandler::Loaders;
    // Bricks, pipes, a roof, sand; a tank of oil; a car, a police four-by-four, a pick-up.
    static constexpr float kConcrete[] = {0.30f, 0.20f, 0.15f, kHeaviestLoadShare};
    static constexpr float kOil[] = {0.30f};
    static constexpr float kVehicle[] = {0.20f, 0.25f, 0.25f};
    // The table comes in by reference, so std::size sees its real length. A variant outside the
    // table weighs nothing: 3 gives 0.35 for concrete but 0 for vehicles.
    auto pick = [variant](const auto& table) {
        const int n = static_cast<int>(std::size(table));
        return variant >= 0 && variant < n ? table[variant] : 0.0f;
    };
    switch (loader) {
        case L::ConcreteTanker: return pick(kConcrete);
        case L::OilTanker: return pick(kOil);
        case L::VehicleTanker: return pick(kVehicle);
    }
    return 0.0f;
}

float TruckController::LoadShare(const LevelHandler& level) {
    using L = LevelHandler::Loaders;
    switch (level.currentLoader) {
        case L::ConcreteTanker: return LoadShare(level.currentLoader, static_cast<int>(level.currentConcreteObject));
        case L::OilTanker: return LoadShare(level.currentLoader, static_cast<int>(level.currentOilObject));
        case L::VehicleTanker: return LoadShare(level.currentLoader, static_cast<int>(level.currentVehicleObject));
    }
    return 0.0f;
}

void TruckController::CarryLoad(float share) {
    auto* body = object().getComponent<engine::RigidBody>();
    if (!body || emptyMass_ <= 0.0f) return;
    loadShare_ = std::clamp(share, 0.0f, 1.0f);
    // Worked from the empty mass, not the present one, so loads never pile up: at 1000 empty, a
    // share of 0.30 gives 1300 and a later 0.20 gives 1200.
    body->setMass(emptyMass_ * (1.0f + loadShare_));
}

void TruckController::onDestroy() {
    // The tween's completion callback holds this component, so it has to stop before the component
    // goes.
    finishTween_.kill();
    instance_.release(this);
}

void TruckController::SetVehicleEngineProperties() {
    auto* vehicles = VehiclesManager::Instance(world());
    ApplyEngineValues(vehicles ? vehicles->GetCurrentSelectedVehicle() : nullptr, object());
}

void TruckController::ApplyEngineValues(const Vehicle* record, engine::SceneObject& truck) {
    // With no record, or one that forbids the change, the truck keeps the values it was built
    // with.
    if (!record || !record->canEngineBehaviourChange) return;
    if (auto* vp = truck.getComponent<engine::VehiclePhysics>()) {
        vp->maxSpeed = record->engineSpeed;
        vp->engineTorque = record->engineTorque;
    }
}

void TruckController::KillFinishTween() { finishTween_.kill(); }

void TruckController::onTriggerEnter(engine::SceneObject& other) {
    auto* handler = LevelHandler::Instance(world());
    auto* gm = GameManager::Instance(world());
    const std::string& tag = other.tag();
    if (tag == names::kFinishTag) {
        // Read before GoToNextPath, which can complete the level; comparing before and after shows
        // whether this contact did it.
        const bool wasComplete = gm && gm->isLevelComplete;
        if (handler) handler->GoToNextPath();
        // Slow the game to a stand only when this contact really finished the level; on any other
        // step the game would stay frozen.
        if (gm && !wasComplete && gm->isLevelComplete && !gm->isCutSceneLevelCompeleted) {
            finishTween_.kill();
            auto& time = world().time();
            // Time runs down from 1 to 0, and values below 0.1 become 0, so the last crawl is cut
            // short.
            finishTween_ = world()
                               .tweens()
                               .value(1.0f, 0.0f, 0.2f, [&time](float v) { time.timeScale = v < 0.1f ? 0.0f : v; })
                               .target(this)
                               .onComplete([this] { finishTween_.kill(); });
        }
    } else if (tag == names::kFailTag) {
        if (gm) gm->LevelFailed();
        if (auto* vp = object().getComponent<engine::VehiclePhysics>()) vp->stopEngine();
        // Set after LevelFailed, so this value replaces one set during that call. isLevelFailed
        // stays untouched here: hurdleCrashed() tells of hurdles only.
        world().time().timeScale = 0.4f;
    } else if (tag == names::kLoaderTriggerTag) {
        if (handler) handler->SetTanker();
    } else if (tag == names::kLoadTag) {
        if (handler) handler->LoadTanker();
    }
}

void TruckController::onCollisionBegin(engine::SceneObject& other) {
    if (!other.compareTag(names::kHurdleTag)) return;
    auto* gm = GameManager::Instance(world());
    // After the first crash, or once the level is complete, further hurdle contacts change
    // nothing.
    if (isLevelFailed || (gm && gm->isLevelComplete)) return;
    if (auto* v = ZQVibrationsManager::Instance(world())) v->Failure();
    // Each hurdle draws with its own renderer, so only the one hit turns red.
    if (auto* r = other.getComponentInChildren<engine::MeshRenderer>()) r->color = {1, 0, 0, 1};
    // Set before LevelFailed, so code run from there already sees hurdleCrashed() as true.
    isLevelFailed = true;
    if (gm) gm->LevelFailed();
    if (auto* body = object().getComponent<engine::RigidBody>()) body->setDrag(7.0f);
}

}  // namespace game
