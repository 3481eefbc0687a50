// The ads demo scenes, loaded in the real game: delayed phases, the staggered test buttons, the
// rectangle screen and the scene change between the two demo scenes.

#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ads/demo/AdsDemoScreens.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct Demo {
    GameApp app{LaunchOptions{}};
    Demo() {
        app.world().loadSceneNow("Demo_Main");
        frames(3);
    }
    engine::World& world() { return app.world(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world().step(dt);
    }
    GUIManager& gui() { return *GUIManager::Instance(); }
    std::size_t rectangles() {
        std::size_t n = 0;
        for (engine::ads::AdSandbox* kit : {static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::AdMobSandbox>()),
                                            static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::IronSourceSandbox>())})
            if (kit)
                for (const auto& b : kit->banners()) n += b.format == engine::ads::AdFormat::Rectangle ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(AdsDemo, TheTestButtonsComeInOneAfterAnotherAndLeaveLastFirst) {
    Demo d;
    ASSERT_EQ(d.gui().currentScreenName(), ZQScreenName::PackageMain);
    d.frames(40);  // the buttons grow in
    ASSERT_TRUE(engine::ui::tap(d.world(), "Button_AdsManager"));
    d.frames(1, 0.01f);  // the tap; the main screen's exit takes 0.05 s
    d.frames(6, 0.01f);
    ASSERT_EQ(d.gui().currentScreenName(), ZQScreenName::AdsDemo);
    auto* demo = d.gui().currentScreenAs<Screen_AdsDemo>();
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->buttons.size(), 5u);
    // Button i comes on i x 0.05 s after the screen opened: step in 0.01 s and note when.
    std::vector<int> onAt(5, -1);
    for (int step = 0; step < 40; ++step) {
        for (std::size_t i = 0; i < 5; ++i)
            if (onAt[i] < 0 && demo->buttons[i]->activeSelf()) onAt[i] = step;
        d.frames(1, 0.01f);
    }
    for (std::size_t i = 1; i < 5; ++i) EXPECT_NEAR(onAt[i] - onAt[0], static_cast<int>(i) * 5, 1) << i;
    d.gui().Back();
    std::vector<int> offAt(5, -1);
    for (int step = 0; step < 40; ++step) {
        d.frames(1, 0.01f);
        for (std::size_t i = 0; i < 5; ++i)
            if (offAt[i] < 0 && !demo->buttons[i]->activeSelf()) offAt[i] = step;
    }
    EXPECT_LT(offAt[4], offAt[0]) << "the last button leaves first";
    EXPECT_EQ(d.gui().currentScreenName(), ZQScreenName::PackageMain);
}

TEST(AdsDemo, TheRectangleShowsWhileItsScreenIsOpen) {
    Demo d;
    d.frames(120);  // the first adverts are asked for a second after start
    d.gui().OpenScreenExplicitly(ZQScreenName::AdsDemo);
    d.frames(30);
    d.gui().OpenScreenExplicitly(ZQScreenName::RectangleDemo);
    d.frames(30);
    ASSERT_EQ(d.gui().currentScreenName(), ZQScreenName::RectangleDemo);
    EXPECT_EQ(d.rectangles(), 1u);
    ASSERT_TRUE(engine::ui::tap(d.world(), "Button_Back"));
    d.frames(30);
    EXPECT_EQ(d.rectangles(), 0u);
}

TEST(AdsDemo, TheTwoDemoScenesLeadToEachOther) {
    Demo d;
    d.frames(40);
    ASSERT_TRUE(engine::ui::tap(d.world(), "Button_LoadTempScene"));
    d.frames(80);
    ASSERT_EQ(d.world().sceneName(), "Demo_Temp");
    d.frames(5);
    EXPECT_EQ(d.gui().currentScreenName(), ZQScreenName::Temp);
    ASSERT_TRUE(engine::ui::tap(d.world(), "Button_Back"));
    d.frames(80);
    EXPECT_EQ(d.world().sceneName(), "Demo_Main");
}
