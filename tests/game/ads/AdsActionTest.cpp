// A reward action tied to the screen that asked for it.

#include "game/ads/AdsAction.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// Has no behaviour of its own; it only serves as the owner an action is tied to.
struct Screen : engine::Component {};

TEST(AdsAction, RunsWhileItsOwnerLivesAndNotAfter) {
    engine::World world;
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    int runs = 0;
    game::AdsAction action = game::AdsActionFor(screen, [&] { ++runs; });
    action();
    EXPECT_EQ(runs, 1);
    world.destroy(screen.object());
    // The action outlives its owner and must stay callable: it does nothing instead of reaching
    // for the destroyed screen.
    action();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(game::AdsActionFor(screen, {})) << "an empty action stays empty";
    world.clear();
}

TEST(AdsAction, NotWhileItsObjectIsMarkedForDestruction) {
    engine::World world;
    struct Killer : engine::Component {
        game::AdsAction action;
        engine::SceneObject* victim = nullptr;
        // Destroying and calling within one update hits the moment when the screen still exists
        // but is already marked. A check for existence alone would let the action run.
        void onUpdate() override {
            world().destroy(*victim);  // marked now, freed at the end of the frame
            action();
        }
    };
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    int runs = 0;
    auto& k = world.createObject("Loader").addComponent<Killer>();
    // Both fields must be set before the step, since onUpdate uses them without checking.
    k.victim = &screen.object();
    k.action = game::AdsActionFor(screen, [&] { ++runs; });
    world.step(0.1f);
    EXPECT_EQ(runs, 0);
    world.clear();
}

}  // namespace
