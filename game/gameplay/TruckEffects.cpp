/*
 * Builds four particle emitters as children of the truck and steers them each frame from the state
 * of the vehicle and the run. onCreate fixes their look and place and keeps a reference to each;
 * onUpdate then changes only whether they emit, how fast, and when the celebration bursts. It
 * reads the vehicle's engine, throttle and speed, and GameManager's panels and completion flags,
 * without writing to either.
 */
#include "game/gameplay/TruckEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/ParticleEmitter.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>

namespace game {
namespace {

// The emitter sits on a new child object, so the position is in the truck's frame and the effect
// moves along with it.
engine::ParticleEmitter& Emitter(engine::SceneObject& truck, const char* name, glm::vec3 at) {
    engine::SceneObject& o = truck.world().createObject(name, &truck);
    o.transform().position = at;
    return o.addComponent<engine::ParticleEmitter>();
}

// Asks for the whole hierarchy, so a panel that is switched on under a hidden parent does not
// count as showing.
bool Showing(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void TruckEffects::onCreate() {
    engine::SceneObject& truck = object();
    // The truck's own frame: Y up, -Z towards the cab.
    auto& smoke = Emitter(truck, "Effect_Exhaust", {0.9f, 3.7f, -1.4f});
    smoke.rate = 6.0f;
    smoke.lifetime = 1.4f;
    smoke.velocity = {0.0f, 2.2f, 0.6f};
    smoke.spread = 0.35f;
    smoke.startSize = 0.25f;
    smoke.endSize = 1.1f;
    smoke.startColor = {0.35f, 0.35f, 0.37f, 0.55f};
    smoke.endColor = {0.7f, 0.7f, 0.72f, 0.0f};
    smoke.maxParticles = 64;
    exhaust.reset(&smoke);

    // Positive Z is away from the cab, so this sits low at the rear. The rate starts at 0 and
    // onUpdate raises it with speed.
    auto& road = Emitter(truck, "Effect_Dust", {0.0f, 0.35f, 3.6f});
    road.rate = 0.0f;
    road.lifetime = 1.2f;
    road.velocity = {0.0f, 1.0f, 2.0f};
    road.spread = 1.2f;
    road.gravity = {0.0f, -1.5f, 0.0f};
    road.startSize = 0.4f;
    road.endSize = 1.6f;
    road.startColor = {0.62f, 0.55f, 0.42f, 0.45f};
    road.endColor = {0.7f, 0.64f, 0.52f, 0.0f};
    road.maxParticles = 96;
    dust.reset(&road);

    auto& flow = Emitter(truck, "Effect_Fuel", {1.5f, 1.6f, 0.5f});
    flow.emitting = false;
    flow.rate = 30.0f;
    flow.lifetime = 0.7f;
    flow.velocity = {1.2f, 0.6f, 0.0f};
    flow.spread = 0.25f;
    flow.gravity = {0.0f, -6.0f, 0.0f};
    flow.startSize = 0.18f;
    flow.endSize = 0.08f;
    flow.startColor = {0.95f, 0.72f, 0.15f, 0.9f};
    flow.endColor = {0.9f, 0.55f, 0.1f, 0.0f};
    flow.maxParticles = 64;
    fuel.reset(&flow);

    auto& sparks = Emitter(truck, "Effect_Celebration", {0.0f, 4.5f, 0.0f});
    // Continuous emission stays off; the sparks come from the single burst in onUpdate.
    sparks.emitting = false;
    sparks.lifetime = 2.0f;
    sparks.velocity = {0.0f, 6.0f, 0.0f};
    sparks.spread = 4.0f;
    sparks.gravity = {0.0f, -5.0f, 0.0f};
    sparks.startSize = 0.35f;
    sparks.endSize = 0.15f;
    sparks.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    sparks.endColor = {1.0f, 0.3f, 0.6f, 0.0f};
    sparks.maxParticles = 160;
    celebration.reset(&sparks);
}

void TruckEffects::onUpdate() {
    if (!world().watched()) return;  // it only sets the particles going
    const auto* vehicle = object().getComponent<engine::VehiclePhysics>();
    // The pedal counts only while the engine runs; a missing vehicle reads as no throttle and no
    // speed.
    const float throttle = vehicle && vehicle->engineRunning() ? vehicle->input().throttle : 0.0f;
    const float speed = vehicle ? vehicle->speedKmh() : 0.0f;
    if (auto* e = exhaust.get()) {
        e->emitting = !vehicle || vehicle->engineRunning();
        // Idle gives 6, half throttle 21 and full throttle 36. A truck without vehicle physics
        // keeps smoking at the idle rate.
        e->rate = 6.0f + 30.0f * throttle;
    }
    // Dust only once the truck really moves, thicker the faster it goes.
    if (auto* e = dust.get()) e->rate = speed > 15.0f ? std::min(40.0f, (speed - 15.0f) * 0.8f) : 0.0f;

    GameManager* run = GameManager::Instance(world());
    // Set afresh each watched frame, so the flow stops once both panels are hidden or there is no
    // run.
    if (auto* e = fuel.get()) e->emitting = run && (Showing(run->fuelPanel) || Showing(run->fuelTankPanel));
    if (auto* e = celebration.get();
        e && run && run->isLevelComplete && !run->isCutSceneLevelCompeleted && !celebrated_) {
        // Completion stays true over many frames; this flag keeps the burst to one for the life of
        // the component.
        celebrated_ = true;
        e->burst(140);
    }
}

}  // namespace game
