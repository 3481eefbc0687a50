#include "game/ui/level/RouteMap.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Sketch.h"
#include "game/data/GameContext.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/RoadNetwork.h"
#include "game/ui/level/LevelStyle.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr glm::vec4 kRoadColour{0.62f, 0.64f, 0.68f, 1.0f};

// A point beyond the map is pulled back along the line from the truck to the map's edge.
glm::vec2 HoldInside(glm::vec2 from, glm::vec2 p, float inset) {
    const float lo = inset, hi = 1.0f - inset;
    if (p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi) return p;
    const glm::vec2 d = p - from;
    float t = 1.0f;
    if (d.x > 1e-6f) t = std::min(t, (hi - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo - from.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (lo - from.y) / d.y);
    return from + d * std::max(0.0f, t);
}

}  // namespace

bool RouteMap::Shown(engine::World& world) { return Prefs(world).getInt(kShownKey, 1) != 0; }

void RouteMap::SetShown(engine::World& world, bool shown) {
    Prefs(world).setInt(kShownKey, shown ? 1 : 0);
    // A level's map follows at once; the menus have none.
    if (auto* map = world.findComponent<RouteMap>(true)) map->object().setActive(shown);
}

glm::vec2 RouteMap::mapPoint(glm::vec2 worldXZ) const {
    const glm::vec2 d = worldXZ - truckXZ_;
    const glm::vec2 right(-ahead_.y, ahead_.x);  // forward (0,-1) in (x, z) has +X on its right
    const float across = std::max(1.0f, metresAcross);
    return {truckAt.x + glm::dot(d, right) / across, truckAt.y - glm::dot(d, ahead_) / across};
}

void RouteMap::onEnable() { signals_ = &Signals(world()); }

void RouteMap::onUpdate() {
    if (!world().watched()) return;  // a picture only
    GameManager* run = GameManager::Instance(world());
    engine::SceneObject* truck = run ? run->vehicle.get() : nullptr;
    if (truck) {
        const glm::vec3 p = truck->worldPosition(), f = truck->forward();
        truckXZ_ = {p.x, p.z};
        // Standing on its nose (a crash, a ramp), the last heading on the ground holds.
        if (const glm::vec2 flat(f.x, f.z); glm::length(flat) > 0.2f) ahead_ = glm::normalize(flat);
    }
    Draw();
}

void RouteMap::Draw() {
    engine::ui::Sketch* s = sketch.get();
    if (!s) return;
    LevelHandler* route = LevelHandler::Instance(world());
    const RoadNetwork* network = route ? route->object().getComponent<RoadNetwork>() : nullptr;
    const std::size_t roads = network ? network->roads.size() : 0;
    const float across = std::max(1.0f, metresAcross);

    // Entries are updated in place, so a steady frame allocates nothing.
    s->lines.resize(roads);
    for (std::size_t i = 0; i < roads; ++i) {
        const LevelRoad& road = network->roads[i];
        engine::ui::Sketch::Line& line = s->lines[i];
        line.points.resize(2);
        line.points[0] = mapPoint(road.from);
        line.points[1] = mapPoint(road.to);
        line.width = road.width / across;
        line.color = kRoadColour;
    }

    // The truck: an arrow pointing up, drawn over the dots.
    s->shapes.resize(1);
    auto& arrow = s->shapes[0];
    const float k = 0.065f;  // the arrow's half length, a share of the map's width
    arrow.points.resize(4);
    arrow.points[0] = truckAt + glm::vec2(0.0f, -k);
    arrow.points[1] = truckAt + glm::vec2(0.55f * k, 0.6f * k);
    arrow.points[2] = truckAt + glm::vec2(0.0f, 0.3f * k);
    arrow.points[3] = truckAt + glm::vec2(-0.55f * k, 0.6f * k);
    arrow.color = glm::vec4(1.0f);  // white stands out on the grey roads and the gold dot

    // The route still to go: the point being approached, then the ones after it, drawn last first
    // so the next one lies on top.
    s->dots.clear();  // dots hold no heap memory of their own
    const int shown = route ? route->shownStep() : -1;
    const int steps = route ? std::min<int>(route->totalPathNumber, static_cast<int>(route->points.size())) : 0;
    for (int i = steps - 1; i >= std::max(0, shown); --i) {
        engine::SceneObject* point = route->points[static_cast<std::size_t>(i)].get();
        if (!point) continue;
        const glm::vec3 at = point->worldPosition();
        const bool next = i == shown;
        const glm::vec2 onMap = mapPoint({at.x, at.z});
        if (next)
            s->dots.push_back({HoldInside(truckAt, onMap, edgeInset), 0.045f, signals_->nextPoint});
        else if (onMap.x >= 0.0f && onMap.x <= 1.0f && onMap.y >= 0.0f && onMap.y <= 1.0f)
            s->dots.push_back({onMap, 0.025f, signals_->laterPoint});
    }
}

}  // namespace game
