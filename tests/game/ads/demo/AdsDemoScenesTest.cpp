// The ads demo scenes, loaded in the real game: delayed phases, the staggered test buttons, the
// rectangle screen and the scene change between the two demo scenes.

#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/platform/ads/StripLayout.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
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
    GUIManager& gui() { return *GUIManager::Instance(app.world()); }
    std::size_t rectangles() {
        std::size_t n = 0;
        for (engine::ads::AdSandbox* kit :
             {static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::AdMobSandbox>()),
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
    // Back keeps clear of the rectangle, at every window shape.
    for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(800, 600), glm::vec2(1260, 540)}) {
        d.world().input().setScreenSize(window);
        d.frames(2);
        std::vector<engine::ads::AdSandbox*> kits{d.world().service<engine::ads::AdMobSandbox>(),
                                                  d.world().service<engine::ads::IronSourceSandbox>()};
        engine::ui::Rect advert;
        for (const auto& p : engine::ads::placeStrips(kits, window))
            if (p.strip.format == engine::ads::AdFormat::Rectangle) advert = {p.at, p.size};
        ASSERT_GT(advert.size.x, 0.0f);
        engine::SceneObject* back = engine::ui::findActiveControl(d.world(), "Button_Back");
        ASSERT_NE(back, nullptr);
        const engine::ui::Rect r = engine::ui::screenRectOf(*back);
        EXPECT_TRUE(r.max().x <= advert.min.x || r.min.x >= advert.max().x || r.max().y <= advert.min.y ||
                    r.min.y >= advert.max().y)
            << "Back lies under the rectangle at " << window.x << "x" << window.y;
        EXPECT_TRUE(engine::ui::wouldReach(d.world(), "Button_Back"));
    }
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

// A banner that comes up while the finger is on the list of tests leaves every test button where
// it was on screen (the title and Back make room for it), and none of them lies under the strip.
TEST(AdsDemo, TheTestListStaysUnderTheFingerWhenABannerArrives) {
    Demo d;
    d.frames(40);
    ASSERT_TRUE(engine::ui::tap(d.world(), "Button_AdsManager"));
    d.frames(40);
    ASSERT_EQ(d.gui().currentScreenName(), ZQScreenName::AdsDemo);
    auto* demo = d.gui().currentScreenAs<Screen_AdsDemo>();
    ASSERT_NE(demo, nullptr);
    auto places = [&] {
        std::vector<engine::ui::Rect> out;
        for (auto& b : demo->buttons) out.push_back(engine::ui::screenRectOf(*b.get()));
        return out;
    };
    EXPECT_EQ(d.world().input().reservedBottom(), 0.0f);
    const std::vector<engine::ui::Rect> before = places();
    // The banner is asked for (and loads) while the list is on show.
    for (int i = 0; i < 600 && d.world().input().reservedBottom() <= 0.0f; ++i) {
        if (i % 30 == 0) {
            ASSERT_TRUE(engine::ui::tap(d.world(), "Button_ShowBanner"));
        }
        d.frames(1);
    }
    const float band = d.world().input().reservedBottom();
    ASSERT_GT(band, 0.0f) << "no banner came";
    const std::vector<engine::ui::Rect> after = places();
    const float stripTop = d.world().input().screenSize().y - band;
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(demo->buttons[i]->name());
        EXPECT_NEAR(after[i].min.x, before[i].min.x, 0.5f);
        EXPECT_NEAR(after[i].min.y, before[i].min.y, 0.5f);
        EXPECT_NEAR(after[i].size.x, before[i].size.x, 0.5f);
        EXPECT_NEAR(after[i].size.y, before[i].size.y, 0.5f);
        EXPECT_LE(after[i].max().y, stripTop);
    }
    // Taps reach the buttons where they are drawn, and Back keeps above the strip and clear of the list.
    EXPECT_TRUE(engine::ui::wouldReach(d.world(), "Button_HideBanner"));
    engine::SceneObject* back = engine::ui::findActiveControl(d.world(), "Button_Back");
    ASSERT_NE(back, nullptr);
    const engine::ui::Rect b = engine::ui::screenRectOf(*back);
    EXPECT_LE(b.max().y, stripTop + 0.5f);
    EXPECT_GE(b.min.y, after.back().max().y);
}
