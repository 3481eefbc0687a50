// The gameplay parts of the player's truck: loader attachments, load models, the hose group, the
// ray probe and the truck's own sounds. The parts sit on the truck template's parts, hidden until
// the route shows them.

#include "engine/core/Animator.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Names.h"
#include "game/gameplay/RayCastControllerScript.h"
#include "game/gameplay/TruckController.h"
#include "game/gameplay/TruckEffects.h"
#include "game/gameplay/TruckSounds.h"

namespace game {

namespace {

struct Part {
    const char* name;
    glm::vec3 size;
    glm::vec3 offset;  // from the truck's root, in its frame
    glm::vec4 color;
};

// Meshes are made once and shared by every truck and every run.
std::shared_ptr<const engine::MeshData> BoxMesh(glm::vec3 size) {
    static std::vector<std::pair<glm::vec3, std::shared_ptr<const engine::MeshData>>> cache;
    for (auto& [s, m] : cache)
        if (s == size) return m;
    cache.emplace_back(size, engine::meshes::box(size));
    return cache.back().second;
}

engine::SceneObject& AddPart(engine::SceneObject& parent, const Part& p, bool shown) {
    engine::World& w = parent.world();
    engine::SceneObject& o = w.createObject(p.name, &parent);
    o.transform().position = p.offset;
    o.addComponent<engine::MeshRenderer>(BoxMesh(p.size), p.color);
    o.setActive(shown);
    return o;
}

}  // namespace

TruckController& EquipPlayerTruck(engine::SceneObject& truck) {
    engine::World& w = truck.world();
    auto& tc = truck.addComponent<TruckController>();
    truck.addComponent<TruckEffects>();
    truck.addComponent<TruckSounds>();
    // On top of the tank, towards the rear: where loads and loaders go.
    const float top = 3.35f;
    const glm::vec4 steel{0.55f, 0.57f, 0.6f, 1};

    engine::SceneObject& loaders = w.createObject("Loaders", &truck);
    for (const Part& p : {Part{"Loader_Concrete", {2.2f, 0.25f, 3.6f}, {0, top, 1.2f}, steel},
                          Part{"Loader_Oil", {0.5f, 0.9f, 3.2f}, {0, top + 0.2f, 1.2f}, {0.2f, 0.2f, 0.22f, 1}},
                          Part{"Loader_Vehicle", {2.3f, 0.15f, 4.2f}, {0, top, 1.0f}, {0.35f, 0.36f, 0.4f, 1}}})
        tc.truckLoader.emplace_back(&AddPart(loaders, p, false));

    engine::SceneObject& loads = w.createObject("Loads", &truck);
    for (const Part& p : {Part{"Load_Bricks", {1.9f, 0.9f, 2.6f}, {0, top + 0.6f, 1.2f}, {0.72f, 0.3f, 0.22f, 1}},
                          Part{"Load_Pipe", {1.2f, 0.8f, 4.0f}, {0, top + 0.55f, 1.0f}, {0.45f, 0.47f, 0.5f, 1}},
                          Part{"Load_Roof", {2.2f, 0.4f, 3.4f}, {0, top + 0.35f, 1.2f}, {0.3f, 0.35f, 0.55f, 1}},
                          Part{"Load_Sand", {1.9f, 0.7f, 3.0f}, {0, top + 0.5f, 1.2f}, {0.86f, 0.75f, 0.5f, 1}}})
        tc.currentLoadingObject.concreteLoadingObjects.emplace_back(&AddPart(loads, p, false));
    tc.currentLoadingObject.oilLoadingObjects.emplace_back(
        &AddPart(loads, {"Load_Oil", {1.6f, 1.0f, 2.4f}, {0, top + 0.6f, 1.2f}, {0.1f, 0.1f, 0.12f, 1}}, false));
    for (const Part& p :
         {Part{"Load_Cars", {1.8f, 1.3f, 3.8f}, {0, top + 0.8f, 1.0f}, {0.85f, 0.2f, 0.2f, 1}},
          Part{"Load_PolicePradoCar", {1.9f, 1.6f, 4.2f}, {0, top + 0.95f, 1.0f}, {0.92f, 0.92f, 0.95f, 1}},
          Part{"Load_VigoCar", {1.85f, 1.5f, 4.4f}, {0, top + 0.9f, 1.0f}, {0.2f, 0.3f, 0.6f, 1}}})
        tc.currentLoadingObject.vehicleLoadingObjects.emplace_back(&AddPart(loads, p, false));

    // Two hoses, each a holder with an animator and the hose piece as its first grandchild.
    engine::SceneObject& hoses = w.createObject("FuelNull", &truck);
    for (int side : {-1, 1}) {
        engine::SceneObject& holder = w.createObject(side < 0 ? "HoseLeft" : "HoseRight", &hoses);
        holder.transform().position = {static_cast<float>(side) * 1.3f, 1.2f, 0.5f};
        auto& anim = holder.addComponent<engine::Animator>();
        anim.addBool("FuelOut", false);
        anim.addState("Idle");
        engine::SceneObject& reel = w.createObject("Reel", &holder);
        AddPart(reel,
                {"Hose", {0.25f, 0.25f, 3.0f}, {static_cast<float>(side) * 1.5f, -0.8f, 0}, {0.1f, 0.1f, 0.1f, 1}},
                true);
    }
    hoses.setActive(false);
    tc.fuelNull.reset(&hoses);

    // The body dips on its springs when the brake pedal is pressed at speed.
    if (engine::SceneObject* body = truck.findChild(names::kCarBody)) {
        auto dip = std::make_shared<engine::AnimationClip>(0.45f);
        dip->position("", {{0.0f, {0, 0, 0}}, {0.15f, {0, -0.12f, 0}}, {0.45f, {0, 0, 0}}});
        auto& anim = body->addComponent<engine::Animator>();
        anim.addTrigger("Suspension");
        anim.addState("Idle");
        anim.addState("Dip", dip);
        anim.addTransition("Idle", "Dip").when("Suspension");
        anim.addTransition("Dip", "Idle").afterExitTime(1.0f);
    }

    engine::SceneObject* probe = truck.findChild(names::kRayProbe);
    if (!probe) probe = &w.createObject(names::kRayProbe, &truck);
    probe->addComponent<RayCastControllerScript>();
    return tc;
}

}  // namespace game
