/*
 * Replays a stored run as a moving copy of the player's truck. MaybeAddGhost reads the level's
 * best run file and hands its poses to a new GhostTruck. On its updates the component first builds
 * its parts from the truck GameManager holds, then places its own object by the step count of the
 * RunRecorder. The parts are children of that object, so moving it moves them together.
 */
#include "game/gameplay/GhostTruck.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunRecorder.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

// Without a preference store the ghost counts as shown, the same as when nothing has been stored
// yet.
bool GhostTruck::Shown(engine::World& world) {
    auto* store = world.service<engine::PreferenceStore>();
    return !store || store->getInt(kShownKey, 1) != 0;
}

// Only switches a ghost that already exists: if the level began without one, turning it on creates
// none here.
void GhostTruck::SetShown(engine::World& world, bool shown) {
    if (auto* store = world.service<engine::PreferenceStore>()) store->setInt(kShownKey, shown ? 1 : 0);
    if (auto* ghost = world.findComponent<GhostTruck>(true)) ghost->object().setActive(shown);
}

void GhostTruck::dress() {
    // Copies the looks of the player's truck as it stands at the start: each drawn part, placed
    // against the truck's root, see-through and casting no shadow.
    auto* gm = GameManager::Instance(world());
    engine::SceneObject* truck = gm ? gm->vehicle.get() : nullptr;
    // With no truck yet, dressed_ stays false, so onUpdate tries again on its next call.
    if (!truck) return;
    dressed_ = true;
    const glm::mat4 toTruck = glm::inverse(truck->worldMatrix());
    std::vector<engine::SceneObject*> open{truck};
    int part = 0;
    while (!open.empty()) {
        engine::SceneObject* o = open.back();
        open.pop_back();
        for (engine::SceneObject* c : o->children()) open.push_back(c);
        if (!o->activeInHierarchy()) continue;
        for (engine::MeshRenderer* r : o->getComponents<engine::MeshRenderer>()) {
            if (!r->enabled() || !r->mesh) continue;
            engine::SceneObject& copy = world().createObject("GhostPart" + std::to_string(part++), &object());
            const glm::mat4 m = toTruck * o->worldMatrix();
            engine::Transform& t = copy.transform();
            t.position = glm::vec3(m[3]);
            // The matrix columns carry rotation times scale: their lengths give the scale, and
            // dividing by them leaves the pure rotation that quat_cast needs.
            t.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
            const glm::mat3 rot{glm::vec3(m[0]) / t.scale.x, glm::vec3(m[1]) / t.scale.y, glm::vec3(m[2]) / t.scale.z};
            t.rotation = glm::quat_cast(rot);
            glm::vec4 colour = r->color;
            colour.a = alpha;
            auto& look = copy.addComponent<engine::MeshRenderer>(r->mesh, colour);
            look.castsShadow = false;
        }
    }
}

void GhostTruck::onUpdate() {
    if (!dressed_) dress();
    RunRecorder* recorder = RunRecorder::Of(world());
    if (!dressed_ || !recorder || poses.empty()) return;
    // Between the two poses the step count falls between.
    const double at = static_cast<double>(recorder->stepsOfRun()) / RunRecord::kPoseEvery;
    // At 7.25 this blends pose 7 with pose 8 by 0.25. Past the end both indices clamp to the last
    // pose, so the ghost stops there. The empty check above keeps size() - 1 from wrapping.
    const std::size_t i = std::min(static_cast<std::size_t>(at), poses.size() - 1);
    const std::size_t j = std::min(i + 1, poses.size() - 1);
    const float f = static_cast<float>(std::clamp(at - static_cast<double>(i), 0.0, 1.0));
    engine::Transform& t = object().transform();
    t.position = glm::mix(poses[i].position, poses[j].position, f);
    t.rotation = glm::slerp(poses[i].rotation, poses[j].rotation, f);
}

void MaybeAddGhost(engine::World& world, LevelType mode, int index) {
    auto* ctx = world.service<GameContext>();
    if (!ctx || ctx->dataDir.empty() || !GhostTruck::Shown(world)) return;
    const auto file = BestRunFile(ctx->dataDir, mode, index);
    // With an error code, exists reports a failed lookup as false instead of throwing, so the
    // level simply runs without a ghost.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    RunRecord best;
    if (std::string problem = ReadRunRecord(file, best); !problem.empty()) {
        engine::log::warn("Replay", "the best run " + file.string() + " " + problem + "; no ghost this time");
        return;
    }
    if (best.poses.empty()) return;
    engine::SceneObject& ghost = world.createObject(GhostTruck::kObjectName);
    ghost.addComponent<GhostTruck>().poses = std::move(best.poses);
}

}  // namespace game
