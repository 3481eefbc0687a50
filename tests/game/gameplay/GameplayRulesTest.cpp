// The run's numbers: stars by the clock, the coin reward, the time text, the gauge's frames, and a
// route of n steps walked to its win.

#include "engine/core/NumberedName.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/RayCastControllerScript.h"
#include "game/gameplay/TruckController.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct StarsCase {
    float levelTime, timeLeft;
    int stars;
};

TEST(GameManagerRules, StarsByTimeLeft) {
    const StarsCase cases[] = {
        {123, 62, 3}, {123, 61.5f, 3}, {123, 61.4f, 2}, {123, 50, 2},    {123, 49.2f, 2}, {123, 49, 1},
        {123, 0, 1},  {100, 50, 3},    {100, 40, 2},    {100, 39.9f, 1}, {150, 150, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::StarsFor(c.timeLeft, c.levelTime), c.stars) << c.timeLeft << " of " << c.levelTime;
}

struct CoinCase {
    LevelType type;
    int index, stars, r, coins;
};

// The expected amounts follow stars * r plus a base that grows with the index: 100 * (index + 1)
// for easy and 150 * (index + 1) for hard. Easy index 4 gives 1 * 20 + 500 = 520, and hard index 2
// gives 2 * 30 + 450 = 510. The free rows use a flat 150, as in 2 * 10 + 150 = 170.
TEST(GameManagerRules, CoinsByModeAndIndex) {
    const CoinCase cases[] = {
        {LevelType::EASY, 0, 3, 10, 130}, {LevelType::EASY, 0, 3, 49, 247}, {LevelType::EASY, 4, 1, 20, 520},
        {LevelType::HARD, 0, 1, 10, 160}, {LevelType::HARD, 0, 1, 49, 199}, {LevelType::HARD, 2, 2, 30, 510},
        {LevelType::FREE, 0, 2, 10, 170}, {LevelType::FREE, 0, 2, 49, 248},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::CoinsFor(c.type, c.index, c.stars, c.r), c.coins)
            << LevelTypeName(c.type) << " " << c.index << " stars " << c.stars << " r " << c.r;
}

TEST(GameManagerRules, EarnedCoinsStayInTheDrawnRange) {
    engine::World w;
    Level free(LevelType::FREE, 100.0f);
    auto& gm = w.createObject("GameManager").addComponent<GameManager>();
    gm.currentLevel = &free;
    // 45 of 100 lies between the two star limits, which fixes the stars so that only the random
    // draw varies.
    gm.timer = 45.0f;  // 2 stars
    // The starting values lie outside the possible rewards, so the first draw replaces both.
    int lo = 1 << 30, hi = 0;
    // With forty possible draws, 2000 tries make it practically impossible to miss either end of
    // the range.
    for (int i = 0; i < 2000; ++i) {
        const int c = gm.EarnCoins();
        lo = std::min(lo, c);
        hi = std::max(hi, c);
    }
    EXPECT_EQ(lo, 170);  // r = 10
    EXPECT_EQ(hi, 248);  // r = 49: the draw includes 49 and never reaches 50
}

TEST(GameManagerRules, TimeTextDropsFractionsAndCountsHoursWithinADay) {
    const std::pair<float, const char*> cases[] = {
        {123, "00:02:03"},   {3725, "01:02:05"},  {0, "00:00:00"},
        {59.9f, "00:00:59"}, {90000, "01:00:00"}, {-3, "00:00:00"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(GameManager::FormatToTimeString(s), text) << s;
}

TEST(GaugeRules, FramesToFillInSinglePrecision) {
    const std::tuple<const char*, float, int> cases[] = {
        {"LoaderTrigger", 0.012f, 84}, {"Load", 0.01f, 101},     {"Finish", 0.014f, 72},
        {"Fuel", 0.014f, 72},          {"FuelTank", 0.014f, 72},
    };
    for (const auto& [tag, gain, frames] : cases) {
        EXPECT_FLOAT_EQ(RayCastControllerScript::GainFor(tag), gain) << tag;
        EXPECT_EQ(RayCastControllerScript::FramesToFill(gain), frames) << tag;
    }
    EXPECT_EQ(RayCastControllerScript::GainFor("Road"), 0.0f);
}

// A route of n steps: step 0 at start, each GoToNextPath reveals the next with its arrow and text,
// and the n-th call wins.
TEST(LevelRoute, RouteOfNSteps) {
    for (int n : {1, 2, 3, 5}) {
        for (bool arrows : {true, false}) {
            SCOPED_TRACE("steps " + std::to_string(n) + (arrows ? " with arrows" : " without arrows"));
            engine::World w;
            auto& gmObj = w.createObject("GameManager");
            auto& gm = gmObj.addComponent<GameManager>();
            auto& label = w.createObject("Instruction").addComponent<engine::ui::Text>("");
            gm.text_instructionText.reset(&label);
            engine::SceneObject& root = w.createObject("Level");
            auto& h = root.addComponent<LevelHandler>();
            h.totalPathNumber = n;
            // A truck with its loader and load hidden, as at the start of a run.
            engine::SceneObject& truckObj = w.createObject("Truck");
            auto& truck = truckObj.addComponent<TruckController>();
            engine::SceneObject& loader = w.createObject("Loader", &truckObj);
            engine::SceneObject& load = w.createObject("Load", &truckObj);
            loader.setActive(false);
            load.setActive(false);
            h.currentLoader = LevelHandler::Loaders::OilTanker;
            truck.truckLoader = {engine::Ref<engine::SceneObject>(), engine::Ref<engine::SceneObject>(&loader),
                                 engine::Ref<engine::SceneObject>()};
            truck.currentLoadingObject.oilLoadingObjects = {engine::Ref<engine::SceneObject>(&load)};
            ASSERT_EQ(TruckController::Instance(w), &truck);
            gm.vehicle.reset(&truckObj);
            engine::SceneObject& pad = w.createObject("Pad", &root);
            pad.transform().position = {0, 0, -50};
            h.pickPoint.reset(&pad);
            for (int i = 0; i < n; ++i) {
                h.points.emplace_back(&w.createObject(engine::numberedName("P", i), &root));
                if (arrows) h.pathArrowDirection.emplace_back(&w.createObject(engine::numberedName("A", i), &root));
                h.instructionText.push_back("step " + std::to_string(i));
            }
            w.step(1.0f / 60.0f);
            EXPECT_EQ(label.text, "step 0");
            EXPECT_TRUE(h.points[0]->activeSelf());
            for (int i = 1; i < n; ++i) EXPECT_FALSE(h.points[static_cast<std::size_t>(i)]->activeSelf());
            for (int call = 1; call < n; ++call) {
                h.GoToNextPath();
                EXPECT_TRUE(h.points[static_cast<std::size_t>(call)]->activeSelf());
                EXPECT_TRUE(h.points[0]->activeSelf()) << "earlier points stay shown";
                EXPECT_EQ(label.text, "step " + std::to_string(call));
                if (arrows) {
                    EXPECT_TRUE(h.pathArrowDirection[static_cast<std::size_t>(call)]->activeSelf());
                    EXPECT_FALSE(h.pathArrowDirection[static_cast<std::size_t>(call - 1)]->activeSelf());
                }
                EXPECT_FALSE(gm.isLevelComplete);
            }
            // The last step is a load: it puts the truck on the pad and ends the route.
            h.LoadTanker();
            EXPECT_TRUE(gm.isLevelComplete);
            EXPECT_FALSE(h.canGoToNextPoint);
            EXPECT_TRUE(load.activeSelf());
            EXPECT_EQ(truckObj.worldPosition(), glm::vec3(0, 0, -50)) << "the load puts the truck on its pad";
            // The truck rolls on; a loader or load marker touched again after the route changes
            // nothing: no loader is fitted and the truck is not put back on the pad.
            truckObj.setWorldPosition({10, 0, 10});
            const std::string said = label.text;
            h.SetTanker();
            h.LoadTanker();
            EXPECT_TRUE(gm.isLevelComplete);
            EXPECT_FALSE(loader.activeSelf()) << "a loader was fitted after the route";
            EXPECT_EQ(truckObj.worldPosition(), glm::vec3(10, 0, 10)) << "the truck was put back on the pad";
            EXPECT_EQ(label.text, said);
        }
    }
}

// Win against fail: a failed run cannot be won behind its screen, a won run cannot fail, and a
// second fail starts nothing.
TEST(GameManagerRules, WinAndFailExcludeEachOther) {
    engine::World w;
    auto& gm = w.createObject("GameManager").addComponent<GameManager>();
    w.step(1.0f / 60.0f);
    gm.LevelFailed();
    EXPECT_TRUE(gm.isLevelFailedNow());
    EXPECT_TRUE(gm.isPaused);
    // Both ways of winning are tried after the fail, and each must leave the run unwon.
    gm.LevelCompleted();
    gm.CompleteMidLevel();
    EXPECT_FALSE(gm.isLevelComplete);

    // A second world with its own manager starts from a clean state, so the fail above cannot be
    // what blocks the fail below.
    engine::World w2;
    auto& won = w2.createObject("GameManager").addComponent<GameManager>();
    w2.step(1.0f / 60.0f);
    won.LevelCompleted();
    won.LevelFailed();
    EXPECT_TRUE(won.isLevelComplete);
    EXPECT_FALSE(won.isLevelFailedNow());
}

}  // namespace
