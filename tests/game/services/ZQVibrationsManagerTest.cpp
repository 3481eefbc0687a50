/*
 * Checks that the vibration manager plays the right haptic pattern for each operation and stays
 * silent unless the stored switch is exactly 1. The fixture supplies the store and a haptics back
 * end that lists what was played, and the tests compare the two. The last tests load scenes to
 * show that the manager belongs to its scene, with one live copy at most and no instance once the
 * scene is gone.
 */
#include "game/services/ZQVibrationsManager.h"

#include "DeviceFixture.h"
#include "engine/core/SceneObject.h"

using engine::HapticPattern;
using game::ZQVibrationsManager;

namespace {

struct VibrationsTest : servicetest::DeviceFixture {
    ZQVibrationsManager& make(const char* name = "Haptics") {
        return world.createObject(name).addComponent<ZQVibrationsManager>();
    }
};

using Operation = void (ZQVibrationsManager::*)();

// Both the switched-on and the switched-off test walk this table, so an operation without a row
// here is tested by neither.
const struct {
    Operation op;
    HapticPattern pattern;
} kOperations[] = {
    {&ZQVibrationsManager::LightImpact, HapticPattern::LightImpact},
    {&ZQVibrationsManager::MediumImpact, HapticPattern::MediumImpact},
    {&ZQVibrationsManager::HeavyImpact, HapticPattern::HeavyImpact},
    {&ZQVibrationsManager::SoftImpact, HapticPattern::SoftImpact},
    {&ZQVibrationsManager::RigidImpact, HapticPattern::RigidImpact},
    {&ZQVibrationsManager::Success, HapticPattern::Success},
    {&ZQVibrationsManager::Failure, HapticPattern::Failure},
};

}  // namespace

TEST_F(VibrationsTest, AbsentSwitchMeansOnAndMediumImpactPlays) {
    auto& v = make();
    EXPECT_TRUE(v.IsVibrationEnabled());
    v.MediumImpact();
    // Comparing the whole list also rules out a second pattern or a repeat.
    EXPECT_EQ(haptics->played(), std::vector<HapticPattern>{HapticPattern::MediumImpact});
}

TEST_F(VibrationsTest, OnlyAStoredOneCountsAsOn) {
    auto& v = make();
    const struct {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        // Written straight to the store while the manager lives, so the query has to notice the
        // change by itself.
        store->setInt("IsVibrationEnabled", c.stored);
        EXPECT_EQ(v.IsVibrationEnabled(), c.on) << c.stored;
    }
}

TEST_F(VibrationsTest, EachOperationPlaysItsPatternWhenOn) {
    auto& v = make();
    for (const auto& o : kOperations) {
        // Emptied on each round so that the list holds this operation's pattern alone.
        haptics->clear();
        (v.*o.op)();
        EXPECT_EQ(haptics->played(), std::vector<HapticPattern>{o.pattern}) << engine::hapticName(o.pattern);
    }
}

TEST_F(VibrationsTest, SwitchedOffNoOperationPlays) {
    auto& v = make();
    v.SetVibration(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->getInt("IsVibrationEnabled", -1), 0);
    for (const auto& o : kOperations) (v.*o.op)();
    // A stored 2 must silence the operations as well, so playing follows the same rule as
    // IsVibrationEnabled.
    store->setInt("IsVibrationEnabled", 2);
    v.HeavyImpact();
    EXPECT_TRUE(haptics->played().empty());
    v.SetVibration(true);
    EXPECT_EQ(store->getInt("IsVibrationEnabled", -1), 1);
    v.HeavyImpact();
    EXPECT_EQ(haptics->count(HapticPattern::HeavyImpact), 1);
}

TEST_F(VibrationsTest, EachSceneHasItsOwnSingleLiveCopy) {
    world.registerScene("One", [](engine::World& w) { w.createObject("Haptics").addComponent<ZQVibrationsManager>(); });
    world.registerScene("Two", [](engine::World& w) {
        w.createObject("Haptics").addComponent<ZQVibrationsManager>();
        w.createObject("Haptics copy").addComponent<ZQVibrationsManager>();
    });
    world.loadSceneNow("One");
    ZQVibrationsManager* first = ZQVibrationsManager::Instance(world);
    ASSERT_NE(first, nullptr);
    // Not kept across loads, so the pointer in first is dead after the next load and must not be
    // used again.
    EXPECT_FALSE(first->object().keptAcrossLoads());

    world.loadSceneNow("Two");
    ZQVibrationsManager* second = ZQVibrationsManager::Instance(world);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(world.findComponents<ZQVibrationsManager>().size(), 1u);
    // The later of the two gives way, and its whole object goes with it.
    EXPECT_EQ(world.find("Haptics copy"), nullptr);
    second->MediumImpact();
    EXPECT_EQ(haptics->count(HapticPattern::MediumImpact), 1);
}

TEST_F(VibrationsTest, WithTheSceneGoneInstanceIsEmptyForCallersToCheck) {
    world.registerScene("One", [](engine::World& w) { w.createObject("Haptics").addComponent<ZQVibrationsManager>(); });
    world.registerScene("Bare", [](engine::World&) {});
    world.loadSceneNow("One");
    // Shows that an instance was set, so the null below means it was cleared with its scene and
    // not that it never existed.
    ASSERT_NE(ZQVibrationsManager::Instance(world), nullptr);
    world.loadSceneNow("Bare");
    EXPECT_EQ(ZQVibrationsManager::Instance(world), nullptr);
}
