// The HUD's route map in the real gameplay scene: the level's roads and the route still to go,
// placed around the truck and turned with it, and the Settings switch that hides it.

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Sketch.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/RoadNetwork.h"
#include "game/ui/level/RouteMap.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

using namespace game;
using leveltest::LevelRun;

namespace {

RouteMap& Map(LevelRun& r) { return *r.world().findComponent<RouteMap>(true); }

// Where a world point should show, worked out from the truck's own frame (x right, -z ahead)
// rather than from the map's formula.
glm::vec2 Expected(LevelRun& r, glm::vec2 worldXZ) {
    engine::SceneObject& truck = *r.run().vehicle;
    const glm::vec3 local =
        glm::inverse(truck.worldRotation()) * (glm::vec3(worldXZ.x, 0.0f, worldXZ.y) - truck.worldPosition());
    RouteMap& map = Map(r);
    // The map turns with the truck about the vertical only; a tilted truck adds a little height.
    return map.truckAt + glm::vec2(local.x, local.z) / map.metresAcross;
}

void ExpectNear(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

void ExpectMapMatchesTheTruck(LevelRun& r) {
    RouteMap& map = Map(r);
    ASSERT_TRUE(map.object().activeInHierarchy());
    const engine::ui::Sketch& sketch = *map.sketch;
    const auto& roads = LevelHandler::Instance(r.world())->object().getComponent<RoadNetwork>()->roads;
    ASSERT_FALSE(roads.empty());
    ASSERT_EQ(sketch.lines.size(), roads.size()) << "one line a road";
    for (std::size_t i = 0; i < roads.size(); ++i) {
        SCOPED_TRACE("road " + std::to_string(i));
        ExpectNear(sketch.lines[i].points.front(), Expected(r, roads[i].from), "start");
        ExpectNear(sketch.lines[i].points.back(), Expected(r, roads[i].to), "end");
        EXPECT_NEAR(sketch.lines[i].width, roads[i].width / map.metresAcross, 1e-4f);
    }
    // The next point is the last dot drawn (on top), where it lies or held at the map's edge.
    ASSERT_FALSE(sketch.dots.empty());
    const glm::vec3 next = LevelHandler::Instance(r.world())->shownPoint()->worldPosition();
    const glm::vec2 want = Expected(r, {next.x, next.z});
    const glm::vec2 got = sketch.dots.back().at;
    const bool inside =
        want.x > map.edgeInset && want.x < 1 - map.edgeInset && want.y > map.edgeInset && want.y < 1 - map.edgeInset;
    if (inside) {
        ExpectNear(got, want, "next point");
    } else {
        // On the line from the truck towards it, at the edge.
        const glm::vec2 a = glm::normalize(want - map.truckAt), b = glm::normalize(got - map.truckAt);
        EXPECT_GT(glm::dot(a, b), 0.999f) << "the held dot points the way to the next point";
        EXPECT_NEAR(std::max({map.edgeInset - got.x, got.x - (1 - map.edgeInset), map.edgeInset - got.y,
                              got.y - (1 - map.edgeInset)}),
                    0.0f, 1e-3f);
    }
}

}  // namespace

TEST(RouteMap, ShowsTheRoadsAndTheNextPointAroundTheTruckTurningWithIt) {
    LevelRun r;
    r.toHud();
    r.frames(2);
    {
        SCOPED_TRACE("at the start");
        ExpectMapMatchesTheTruck(r);
    }
    // The first point lies ahead of the start: up the map.
    const glm::vec2 first = Map(r).sketch->dots.back().at;
    EXPECT_LT(first.y, Map(r).truckAt.y);
    // Driving and steering hard turns the truck; the map turns with it.
    const glm::quat before = r.run().vehicle->worldRotation();
    r.world().input().setKey(engine::Key::Up, true);
    r.world().input().setKey(engine::Key::Right, true);
    r.seconds(4.0f);
    r.world().input().setKey(engine::Key::Up, false);
    r.world().input().setKey(engine::Key::Right, false);
    r.frames(1);
    ASSERT_GT(glm::degrees(glm::angle(glm::inverse(before) * r.run().vehicle->worldRotation())), 20.0f)
        << "the truck did not turn, so the test shows nothing";
    SCOPED_TRACE("after a right turn");
    ExpectMapMatchesTheTruck(r);
}

TEST(RouteMap, TheSettingsSwitchHidesItAtOnceAndForTheNextLevel) {
    LevelRun r;
    r.toHud();
    ASSERT_TRUE(Map(r).object().activeSelf()) << "shown unless the player hides it";
    r.open(ZQScreenName::Settings);
    r.frames(3);
    r.closeAdverts();  // the rectangle advert that comes with Settings
    ASSERT_EQ(r.screen(), ZQScreenName::Settings);
    r.tap("Button_RouteMap");
    EXPECT_EQ(r.prefs().getInt(RouteMap::kShownKey, 1), 0);
    EXPECT_FALSE(Map(r).object().activeSelf()) << "the running level's map follows at once";
    r.tap("Button_RouteMap");
    EXPECT_EQ(r.prefs().getInt(RouteMap::kShownKey, 0), 1);
    EXPECT_TRUE(Map(r).object().activeSelf());
    r.tap("Button_RouteMap");
    r.tap("Button_Close");
    ASSERT_EQ(r.screen(), ZQScreenName::Hud);

    // The next level starts with it hidden.
    r.world().loadScene("GamePlay");
    r.frames(2);
    r.toHud();
    EXPECT_FALSE(Map(r).object().activeSelf());
}
