/*
 * Turns the truck standing on a marker into progress of the level. In each update the probe casts
 * a ray down, takes the tag of what it hit, looks up that tag's gain and, when the truck faces the
 * marker's way, adds the gain to the gauge. A full gauge is emptied and handed to the action for
 * that tag, which goes through the GameManager and the LevelHandler of the same world. The
 * on-screen bar mirrors the gauge, and everything still runs when there is no bar.
 */
#include "game/gameplay/RayCastControllerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/data/Names.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"

#include <cmath>

namespace game {

float RayCastControllerScript::GainFor(const std::string& tag) {
    if (tag == names::kLoaderTriggerTag) return 0.012f;
    if (tag == names::kLoadTag) return 0.01f;
    if (tag == names::kFinishTag || tag == names::kFuelTag || tag == names::kFuelTankTag) return 0.014f;
    return 0.0f;
}

// Repeats the gauge's own additions instead of dividing, so rounding counts as it does in play. A
// gain of 0.012 gives 84: 83 additions reach about 0.996, the next passes 1.
int RayCastControllerScript::FramesToFill(float gain) {
    // A tag that is no marker has gain 0, with which the loop below would never end.
    if (gain <= 0.0f) return -1;
    float sum = 0.0f;
    int n = 0;
    while (sum < 1.0f) {
        sum += gain;
        ++n;
    }
    return n;
}

void RayCastControllerScript::onCreate() {
    // The newest probe is the one that counts.
    if (auto* old = instance_.get(world()); old && old != this) instance_.release(old);
    instance_.claim(this);
}

void RayCastControllerScript::onDestroy() { instance_.release(this); }

void RayCastControllerScript::onUpdate() {
    auto* gm = GameManager::Instance(world());
    // Behind the pause, revive or win screens a parked truck neither wins nor pays.
    if (gm && (gm->isPaused || gm->isLevelFailedNow() || gm->isLevelComplete)) return;
    auto* physics = world().service<engine::PhysicsWorld>();
    if (!physics) return;
    const std::optional<engine::RayHit> hit =
        physics->raycastDown(object().worldPosition(), engine::PhysicsWorld::kDefaultRayLength, object().root());
    // Hitting nothing leaves the gauge as it was; only a hit on something that is no marker
    // empties it.
    if (!hit || !hit->object) return;
    engine::ui::Image* bar = gm ? gm->pickFillBar.get() : nullptr;
    const float gain = GainFor(hit->tag);
    if (gain <= 0.0f) {
        if (bar) {
            bar->object().setActive(false);
            bar->setFillAmount(0.0f);
        }
        fillbaramount = 0.0f;
        return;
    }
    glm::vec3 a = hit->object->forward();
    glm::vec3 b = object().forward();
    const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
    // Rounding can push the cosine of two equal directions just past 1, where acos gives NaN. NaN
    // would fail the test below and so count as facing the marker.
    const float angle = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    if (angle >= 20.0f) return;
    fillbaramount += gain;  // 32-bit float, as the frame counts assume
    if (bar) {
        bar->object().setActive(true);
        bar->setFillAmount(fillbaramount);
    }
    if (fillbaramount >= 1.0f) {
        // Emptied before the action, so the next marker starts from zero.
        fillbaramount = 0.0f;
        Act(*hit->object, hit->collider, hit->tag);
    }
}

void RayCastControllerScript::Act(engine::SceneObject& marker, engine::Collider* collider, const std::string& tag) {
    auto* gm = GameManager::Instance(world());
    auto* handler = LevelHandler::Instance(world());
    engine::log::info("GamePlay", "the gauge is full on the '" + tag + "' marker");
    if (gm) {
        ++gm->gaugesFilled;
        gm->Cue(HudCue::GaugeFull);
    }
    // Done with: its route point's beam and pad go before the next step shows.
    if (handler) handler->RetirePoint(marker);
    if (tag == names::kLoaderTriggerTag) {
        if (auto* parent = marker.parent()) parent->setActive(false);
        world().destroy(marker);
        if (handler) handler->SetTanker();
    } else if (tag == names::kLoadTag) {
        // The collider the ray hit: the marker is not hit again.
        if (collider) collider->setEnabled(false);
        if (gm)
            if (auto* bar = gm->pickFillBar.get()) bar->object().setActive(false);
        if (handler && handler->canCutSceneShow) {
            if (gm) gm->ShowCutScene();
        } else if (handler) {
            handler->LoadTanker();
        }
    } else if (tag == names::kFinishTag) {
        world().destroy(marker);
        if (gm) gm->LevelCompleted();
    } else if (tag == names::kFuelTag) {
        world().destroy(marker);
        if (gm) gm->FuelSystemActivate();
    } else if (tag == names::kFuelTankTag) {
        world().destroy(marker);
        if (gm) gm->Add_Fuel_In_Tank();
        if (handler) handler->GoToNextPath();
    }
}

}  // namespace game
