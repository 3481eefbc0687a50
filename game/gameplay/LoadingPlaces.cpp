// Sets the loading places beside their route points. The models (assets/places.py) have their
// front at +X; a place on the point's left is turned with the point, one on its right half round,
// so either way its front faces the road.

#include "game/gameplay/LoadingPlaces.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// A place's ground in its model's frame (x across the road, front at +x; z along it) and height,
// as modelled in assets/places.py.
struct PlaceKind {
    const char* name;
    const char* model;
    glm::vec2 min, max;
    float height;
};

constexpr PlaceKind kConcretePlant{"ConcretePlant", "concreteplant", {-4.0f, -10.8f}, {3.3f, 6.3f}, 13.8f};
constexpr PlaceKind kOilLoader{"OilLoader", "oilloader", {-6.3f, -8.2f}, {6.6f, 8.2f}, 8.0f};
constexpr PlaceKind kCarYard{"CarYard", "caryard", {-7.1f, -10.1f}, {7.1f, 10.1f}, 1.6f};
constexpr PlaceKind kSandPit{"SandPit", "sandpit", {-6.8f, -7.4f}, {4.0f, 7.4f}, 5.6f};
constexpr PlaceKind kQuay{"Quay", "quay", {-6.5f, -15.0f}, {4.0f, 15.0f}, 1.1f};
constexpr PlaceKind kFuelShop{"FuelShop", "kiosk", {-2.1f, -3.6f}, {2.1f, 3.6f}, 3.7f};

// A little more than the margin, as the level script keeps, so that rounding cannot bring a
// place into it.
constexpr float kClearance = kRoadMargin + 0.5f;

glm::vec2 Rotate(glm::vec2 local, float heading) {
    const glm::vec3 w = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) * glm::vec3(local.x, 0, local.y);
    return {w.x, w.z};
}

// How far `at` stands from a box (centre, size, heading) on the ground; 0 inside it.
float ToBox(glm::vec2 at, glm::vec2 centre, glm::vec2 size, float heading) {
    const glm::vec2 local = Rotate(at - centre, -heading);
    const glm::vec2 out = glm::max(glm::abs(local) - size * 0.5f, glm::vec2(0.0f));
    return glm::length(out);
}

struct Keep {
    glm::vec2 at;
    float radius;
};

// Whether two boxes on the ground overlap (by their corners and centres, enough for boxes of
// like size).
bool BoxesMeet(const LoadingPlace& a, const LoadingPlace& b) {
    for (const LoadingPlace* p : {&a, &b}) {
        const LoadingPlace* q = p == &a ? &b : &a;
        if (ToBox(p->footprintCentre, q->footprintCentre, q->footprintSize, q->heading) <= 0.0f) return true;
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                const glm::vec2 corner = p->footprintCentre + Rotate(p->footprintSize * glm::vec2(sx, sz), p->heading);
                if (ToBox(corner, q->footprintCentre, q->footprintSize, q->heading) <= 0.0f) return true;
            }
    }
    return false;
}

class Placer {
public:
    explicit Placer(const LevelFile& f) : f_(f) {
        // The route's pads and gates, what waits beside them, and the fuel station stay clear.
        for (const LevelPoint& p : f.points) keep_.push_back({{p.pose.position.x, p.pose.position.z}, 8.0f});
        if (f.fuelStation) {
            LoadingPlace station;
            FuelStationFootprint(*f.fuelStation, station.footprintCentre, station.footprintSize);
            station.heading = f.fuelStation->heading;
            placed_.push_back(station);
        }
    }

    // Beside `pose`, on its left first (side -1) or its right, as near its middle as it fits.
    void place(const PlaceKind& kind, const LevelPose& pose, float firstSide) {
        for (float side : {firstSide, -firstSide})
            for (float along : {0.0f, -6.0f, 6.0f, -12.0f, 12.0f})
                for (float gap = 0.0f; gap <= 16.0f; gap += 2.0f)
                    if (tryAt(kind, pose, side, along, gap)) return;
    }

    std::vector<LoadingPlace> result() {
        const bool station = f_.fuelStation.has_value();
        return {placed_.begin() + (station ? 1 : 0), placed_.end()};
    }

private:
    bool tryAt(const PlaceKind& kind, const LevelPose& pose, float side, float along, float gap) {
        LoadingPlace p;
        p.name = kind.name;
        p.model = kind.model;
        p.heading = side < 0.0f ? pose.heading : pose.heading + 180.0f;
        const glm::vec2 mid = (kind.min + kind.max) * 0.5f;
        p.footprintSize = kind.max - kind.min;
        p.height = kind.height;
        // The front stands past the widest road's half width and the margin, plus `gap`.
        float halfRoad = 0.0f;
        for (const LevelRoad& r : f_.roads) halfRoad = std::max(halfRoad, r.width * 0.5f);
        const float across = halfRoad + kClearance + gap + kind.max.x;
        const glm::vec2 origin =
            glm::vec2(pose.position.x, pose.position.z) + Rotate({side * across, along}, pose.heading);
        p.position = {origin.x, 0.0f, origin.y};
        p.footprintCentre = origin + Rotate(mid, p.heading);
        for (const LevelRoad& r : f_.roads)
            if (FootprintToRoad(p.footprintCentre, p.heading, p.footprintSize, r) - r.width * 0.5f < kClearance)
                return false;
        for (const Keep& k : keep_)
            if (ToBox(k.at, p.footprintCentre, p.footprintSize, p.heading) < k.radius) return false;
        for (const LoadingPlace& q : placed_)
            if (BoxesMeet(p, q)) return false;
        placed_.push_back(p);
        return true;
    }

    const LevelFile& f_;
    std::vector<Keep> keep_;
    std::vector<LoadingPlace> placed_;
};

}  // namespace

void FuelStationFootprint(const LevelPose& station, glm::vec2& centre, glm::vec2& size) {
    // The canopy (10.5 x 12 m) and the pump island at -6.5 m (assets/places.py).
    const glm::vec2 min{-7.2f, -6.1f}, max{5.4f, 6.1f};
    centre = glm::vec2(station.position.x, station.position.z) + Rotate((min + max) * 0.5f, station.heading);
    size = max - min;
}

std::vector<LoadingPlace> LoadingPlacesOf(const LevelFile& f) {
    Placer placer(f);
    for (const LevelPoint& p : f.points) {
        if (p.action == LevelPoint::Action::Loader) {
            switch (f.currentLoader) {
                case LevelHandler::Loaders::ConcreteTanker: placer.place(kConcretePlant, p.pose, -1.0f); break;
                case LevelHandler::Loaders::OilTanker: placer.place(kOilLoader, p.pose, -1.0f); break;
                case LevelHandler::Loaders::VehicleTanker: placer.place(kCarYard, p.pose, -1.0f); break;
            }
        } else if (p.action == LevelPoint::Action::Load) {
            // The load waits on the pad's right, so its place stands on the left.
            const bool sand = f.currentLoader == LevelHandler::Loaders::ConcreteTanker &&
                              f.currentConcreteObject == LevelHandler::CONCRETE_OBJECTS::Sand;
            if (sand) placer.place(kSandPit, p.pose, -1.0f);
            if (f.place == "port") placer.place(kQuay, p.pose, sand ? 1.0f : -1.0f);
        }
    }
    // The station's shop stands behind its pumps, on the left.
    if (f.fuelStation) placer.place(kFuelShop, *f.fuelStation, -1.0f);
    return placer.result();
}

bool OnPlaceGround(const std::vector<LoadingPlace>& places, glm::vec2 at, float radius) {
    for (const LoadingPlace& p : places)
        if (ToBox(at, p.footprintCentre, p.footprintSize, p.heading) < radius) return true;
    return false;
}

}  // namespace game
