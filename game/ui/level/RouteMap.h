#pragma once
// The HUD's route map: a small plan in a corner of the level's roads around the truck, turned so
// that the truck always points up, with the route point being approached (a gold dot, held at the
// map's edge on its side while it lies beyond) and the points after it (small pale blue dots). The
// truck sits a little below the middle, so more of the road ahead shows than behind.
//
// It is drawn from what the level already has: its roads (RoadNetwork on the level's root) and
// its route (LevelHandler). The player can hide it in Settings; the choice is stored.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/SignalColours.h"

#include <glm/glm.hpp>

namespace engine {
class World;
namespace ui {
class Sketch;
}
}  // namespace engine

namespace game {

class RouteMap : public engine::Component {
public:
    static constexpr const char* kShownKey = "RouteMap";  // 1 shown (the default), 0 hidden
    static bool Shown(engine::World& world);
    static void SetShown(engine::World& world, bool shown);

    engine::Ref<engine::ui::Sketch> sketch;
    float metresAcross = 170.0f;     // how much of the world the map's width holds
    glm::vec2 truckAt{0.5f, 0.62f};  // the truck's place on the map (0..1, y down)
    float edgeInset = 0.06f;         // a point beyond the map waits this far inside its edge

    // Where a point of the world (x, z) lies on the map now, unclamped.
    glm::vec2 mapPoint(glm::vec2 worldXZ) const;

    void onEnable() override;
    void onUpdate() override;

private:
    void Draw();
    const SignalColours* signals_ = &kStandardSignals;  // the player's set, read as the map comes on
    glm::vec2 truckXZ_{0.0f};
    glm::vec2 ahead_{0.0f, -1.0f};  // the truck's forward on the ground, normalised
};

}  // namespace game
