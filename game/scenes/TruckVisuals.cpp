#include "game/scenes/TruckVisuals.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Names.h"
#include "game/scenes/TruckTemplates.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <numbers>

namespace game {
namespace {

// One cab colour per truck, in catalogue order.
constexpr std::array<glm::vec4, 6> kCabColours{{
    {0.85f, 0.2f, 0.15f, 1},
    {0.15f, 0.4f, 0.85f, 1},
    {0.95f, 0.75f, 0.1f, 1},
    {0.2f, 0.65f, 0.3f, 1},
    {0.95f, 0.5f, 0.1f, 1},
    {0.92f, 0.92f, 0.95f, 1},
}};

engine::MeshRenderer& shapeOn(engine::SceneObject& parent, const char* name, std::shared_ptr<const engine::MeshData> mesh,
                              glm::vec4 colour, glm::vec3 at) {
    engine::SceneObject& o = parent.world().createObject(name, &parent);
    o.transform().position = at;
    return o.addComponent<engine::MeshRenderer>(std::move(mesh), colour);
}

std::shared_ptr<const engine::MeshData> wheelMesh(float radius, float width) {
    // A cylinder standing on Y, turned to roll about the X axis.
    auto upright = engine::meshes::cylinder(radius, width, 20);
    auto m = std::make_shared<engine::MeshData>();
    m->name = "wheel";
    m->append(*upright, glm::rotate(glm::mat4(1.0f), std::numbers::pi_v<float> / 2, glm::vec3(0, 0, 1)));
    return m;
}

}  // namespace

void AddTruckVisuals(engine::SceneObject& truck, const TruckTemplate& t, const TruckShape& s, int index) {
    const glm::vec4 cabColour = kCabColours[static_cast<std::size_t>(index) % kCabColours.size()];
    const float half = t.length * 0.5f;
    const float deck = s.clearance + s.chassisHeight;
    const float cabHeight = t.height - deck;

    // The frame the tank rests on reaches down to just inside the tops of the wheels, so the
    // wheels sit under the truck rather than hanging beneath a deck with daylight between.
    const float frameBottom = 2.0f * t.wheelRadius - 0.12f;
    const float frame = std::max(0.4f, deck - frameBottom);
    if (auto* body = truck.findChild(names::kCarBody))
        shapeOn(*body, "ChassisMesh", engine::meshes::box({t.width - 0.5f, frame, t.length}), {0.2f, 0.2f, 0.22f, 1},
                {0, deck - frame * 0.5f, 0});
    if (auto* cab = truck.findChild("Cab")) {
        const glm::vec3 centre{0, deck + cabHeight * 0.5f, -(half - s.cabLength * 0.5f)};
        shapeOn(*cab, "CabMesh", engine::meshes::box({t.width, cabHeight, s.cabLength}), cabColour, centre);
        // The windscreen sits on the front face, the upper half of the cab.
        shapeOn(*cab, "WindscreenMesh", engine::meshes::box({t.width * 0.86f, cabHeight * 0.38f, 0.06f}),
                {0.12f, 0.2f, 0.28f, 1}, centre + glm::vec3(0, cabHeight * 0.18f, -s.cabLength * 0.5f - 0.02f));
        shapeOn(*cab, "BumperMesh", engine::meshes::box({t.width + 0.05f, 0.25f, 0.2f}), {0.7f, 0.7f, 0.72f, 1},
                {0, s.clearance + 0.2f, -half - 0.05f});
        // Headlights above the bumper, lit whatever the sun does.
        auto lamp = engine::meshes::box({0.42f, 0.22f, 0.06f});
        for (float side : {-1.0f, 1.0f}) {
            auto& light = shapeOn(*cab, "HeadlightMesh", lamp, {1.0f, 0.96f, 0.78f, 1},
                                  {side * (t.width * 0.5f - 0.35f), deck + 0.35f, -half - 0.02f});
            light.unlit = true;
            light.castsShadow = false;
        }
    }
    if (auto* body = truck.findChild(names::kCarBody)) {
        // Red tail lights on the rear of the frame.
        auto lamp = engine::meshes::box({0.3f, 0.18f, 0.06f});
        for (float side : {-1.0f, 1.0f}) {
            auto& light = shapeOn(*body, "TaillightMesh", lamp, {0.85f, 0.08f, 0.06f, 1},
                                  {side * (t.width * 0.5f - 0.3f), deck - 0.2f, half + 0.03f});
            light.unlit = true;
            light.castsShadow = false;
        }
    }
    if (auto* tank = truck.findChild("Tank")) {
        const float radius = std::min(t.width * 0.5f - 0.1f, cabHeight * 0.5f + 0.1f);
        const float tankLength = t.length - s.cabLength - 0.3f;
        auto& r = tank->addComponent<engine::MeshRenderer>(engine::meshes::cylinder(radius, tankLength, 28),
                                                           glm::vec4(0.78f, 0.8f, 0.84f, 1));
        r.pattern = engine::SurfacePattern::Stripes;  // the tank's ribs
        r.patternColor = {0.68f, 0.7f, 0.75f, 1};
    }
    if (auto* wheels = truck.findChild("Wheels")) {
        auto mesh = wheelMesh(t.wheelRadius, 0.45f);
        for (engine::SceneObject* wheel : wheels->children())
            wheel->addComponent<engine::MeshRenderer>(mesh, glm::vec4(0.08f, 0.08f, 0.09f, 1));
    }
}

}  // namespace game
