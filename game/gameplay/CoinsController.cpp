/*
 * Handles the two kinds of coin. A route coin touched by the truck starts a tween that lifts it,
 * and only when that tween completes are the coins counted and the object hidden. An interface
 * coin starts its flight on being enabled, and on arrival shows its target and switches itself
 * off.
 */
#include "game/gameplay/CoinsController.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/Names.h"
#include "game/gameplay/GameManager.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

void CoinsController::onTriggerEnter(engine::SceneObject& other) {
    // Only the truck's colliders tagged "Vehicle" pick a coin up.
    bool vehicle = other.compareTag(names::kVehicleTag);
    // The object handed in may lack the tag itself, so a tag reported by the current contact
    // counts as well.
    if (auto* physics = world().service<engine::PhysicsWorld>())
        if (const engine::ContactInfo* c = physics->currentContact())
            vehicle = vehicle || c->otherTouchesWithTag(names::kVehicleTag);
    if (!vehicle) return;
    ++flights_;
    if (auto* s = ZQSoundManager::Instance(world())) s->Play(SoundType::Coins);
    if (auto* run = GameManager::Instance(world())) run->Cue(HudCue::Coin);
    engine::SceneObject& coin = object();
    const glm::vec3 start = coin.transform().position;
    // With the default 400, a coin at height 2 climbs 398, so coins laid at different heights end
    // level.
    const float rise = flightHeight - coin.worldPosition().y;
    engine::Ref<engine::SceneObject> ref(&coin);
    world()
        .tweens()
        .value(0.0f, 1.0f, flightSeconds,
               [ref, start, rise](float k) {
                   if (auto* o = ref.get()) o->transform().position = start + glm::vec3(0, rise * k, 0);
               })
        .target(&coin)
        .onComplete([ref, &w = world()] {
            if (auto* gm = GameManager::Instance(w)) gm->CoinsPicked();
            if (auto* o = ref.get()) o->setActive(false);
        });
}

void CoinAnimation::onEnable() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    // The tween outlives this call, and either object may go before it ends, so both are held as
    // references and tested on arrival.
    engine::Ref<engine::SceneObject> self(&object());
    engine::Ref<engine::SceneObject> dest(t);
    world()
        .tweens()
        .moveTo(object(), t->transform().position, 0.6f)
        .ease(easeType)
        .realTime()
        .target(&object())
        .onComplete([self, dest, &w = world()] {
            if (auto* d = dest.get()) {
                d->setActive(true);
                auto& tw = d->world().tweens();
                tw.scaleTo(*d, glm::vec3(1.4f), 0.1f).target(d);
                tw.scaleTo(*d, glm::vec3(1.0f), 0.2f).target(d);
            }
            if (auto* v = ZQVibrationsManager::Instance(w)) v->MediumImpact();
            if (auto* s = self.get()) s->setActive(false);
        });
}

}  // namespace game
