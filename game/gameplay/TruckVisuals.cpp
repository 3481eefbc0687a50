#include "game/gameplay/TruckVisuals.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "game/data/GameContext.h"
#include "game/gameplay/TruckTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include <cctype>
#include <set>

namespace game {
namespace {

// The wheel model's radius: it is scaled to each truck's wheels.
constexpr float kWheelModelRadius = 0.5f;
constexpr float kWheelModelWidth = 0.42f;

// The big parts cast the truck's shadow (the model's materials of these names); trim, glass,
// rails and the rims inside their outline would add draws and triangles to the shadow pass and
// nothing to the shadow.
bool castsShadow(const engine::ModelPart& p) {
    if (p.unlit) return false;
    for (const char* caster : {"cab", "frame", "tank", "tyre", "stand-in"})
        if (p.material == caster) return true;
    return false;
}

// Hangs one group of the model on a part of the truck. The model is drawn in the truck's own
// frame, so the group's holder undoes the part's own placement under the truck.
void hang(engine::SceneObject& part, const engine::Model& model, const std::string& group) {
    const auto parts = model.group(group);
    if (parts.empty()) return;
    engine::SceneObject& holder = part.world().createObject(group + "Model", &part);
    const glm::quat back = glm::conjugate(part.transform().rotation);
    holder.transform().rotation = back;
    holder.transform().position = back * -part.transform().position;
    for (const engine::ModelPart* p : parts) {
        auto& r = holder.addComponent<engine::MeshRenderer>(p->mesh, p->color);
        r.unlit = p->unlit;
        r.castsShadow = castsShadow(*p);
    }
}

std::string modelName(const std::string& templateName) {
    std::string out;
    for (char c : templateName) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + ".glb";
}

}  // namespace

std::filesystem::path TruckModelFile(engine::World& world, const std::string& templateName) {
    return Context(world).contentDir / "models" / modelName(templateName);
}

std::filesystem::path WheelModelFile(engine::World& world) {
    return Context(world).contentDir / "models" / "wheel.glb";
}

void AddTruckVisuals(engine::SceneObject& truck, const TruckTemplate& t, const TruckShape&, int) {
    engine::World& world = truck.world();
    // Meshes only (the truck's colliders and wheels are built without them): nobody sees them.
    if (!world.watched()) return;
    // Read once per run (the loader keeps them); a missing model is a magenta box of the truck.
    const auto model = engine::LoadModel(TruckModelFile(world, t.name),
                                         {{0.0f, t.height * 0.5f, 0.0f}, {t.width, t.height, t.length}, "Body"});
    std::set<std::string> groups;
    for (const engine::ModelPart& p : model->parts) groups.insert(p.group);
    for (const std::string& g : groups) {
        engine::SceneObject* part = g == "Cab" || g == "Tank" ? truck.findChild(g) : nullptr;
        if (!part) part = truck.findChild("CarBody");
        if (!part) part = &truck;
        hang(*part, *model, g);
    }

    const auto wheel = engine::LoadModel(
        WheelModelFile(world),
        {{0.0f, 0.0f, 0.0f}, {kWheelModelWidth, 2 * kWheelModelRadius, 2 * kWheelModelRadius}, "Wheel"});
    if (auto* wheels = truck.findChild("Wheels")) {
        const float scale = t.wheelRadius / kWheelModelRadius;
        for (engine::SceneObject* w : wheels->children()) {
            // The rim faces out on both sides: the left wheels are the model turned round.
            engine::SceneObject& o = world.createObject("WheelModel", w);
            o.transform().scale = glm::vec3(scale);
            if (w->transform().position.x < 0.0f)
                o.transform().rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
            for (const engine::ModelPart& p : wheel->parts) {
                auto& r = o.addComponent<engine::MeshRenderer>(p.mesh, p.color);
                r.unlit = p.unlit;
                r.castsShadow = castsShadow(p);
            }
        }
    }
}

}  // namespace game
