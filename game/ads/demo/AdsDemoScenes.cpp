#include "game/ads/demo/AdsDemoScenes.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ads/CreateAdsManager.h"
#include "game/ads/demo/AdsDemoScreens.h"
#include "game/ui/framework/AdvertRoom.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/menu/MenuKit.h"

#include <functional>
#include <string>

namespace game {
namespace {

using namespace menu;
namespace ui = engine::ui;

// The list of advert tests keeps its place on screen when a banner comes or goes: the banner's
// band shrinks the area the canvas lays out in, which would move and shrink everything under the
// finger that just asked for the banner. The list is drawn where it sits with no band at all (it
// is laid out clear of the bottom 15 %, the most a banner takes); the title and Back move with the
// band as every screen's controls do.
class SteadyAgainstBanners : public engine::Component {
public:
    void Apply() {
        auto* widget = object().getComponent<ui::Widget>();
        if (!widget) return;
        if (!known_) {
            home_ = widget->position();
            known_ = true;
        }
        const engine::Input& in = world().input();
        const glm::vec2 window = in.screenSize();
        const glm::vec2 layout = in.layoutSize();
        if (window.x <= 0.0f || window.y <= 0.0f || layout.x <= 0.0f || layout.y <= 0.0f) return;
        const float k = ui::Canvas::scaleFactorFor(layout), k0 = ui::Canvas::scaleFactorFor(window);
        // The centre on screen without a band, then back into this frame's canvas units.
        const glm::vec2 screenCentre = (window / k0 * 0.5f + home_) * k0;
        widget->setPosition((screenCentre - glm::vec2(0.0f, in.reservedTop())) / k - layout / k * 0.5f);
        object().transform().scale = glm::vec3(k0 / k, k0 / k, 1.0f);
    }

private:
    bool known_ = false;
    glm::vec2 home_{0.0f};
};

// Runs after the banner bands are set for the frame (it is added after them), so the list is
// already in place when the frame is drawn and when the next taps are hit-tested.
class SteadyAgainstBannersSystem : public engine::System {
public:
    void late(engine::World& w) override {
        for (SteadyAgainstBanners* s : w.findComponents<SteadyAgainstBanners>()) s->Apply();
    }
};

engine::SceneObject& DemoCanvas(engine::World& w) {
    CreateAdsManager(w);
    if (!w.service<SteadyAgainstBannersSystem>()) {
        auto steady = std::make_shared<SteadyAgainstBannersSystem>();
        w.setService<SteadyAgainstBannersSystem>(steady);
        w.addSystem(*steady);
    }
    engine::SceneObject& canvas = ui::makeCanvas(w, "ScreensCanvas", kScreensCanvasOrder);
    MakeScreenManager(w);
    MakeSceneTransitioner(w);
    return canvas;
}

void Backdrop(engine::SceneObject& container, const std::string& title) {
    ui::makeBlocker(container, "Image_Backdrop", {0.07f, 0.08f, 0.12f, 1.0f});
    Label(container, "Text_Title", title, {0, -400}, {1400, 90}, kHeading);
}

}  // namespace

void BuildDemoMain(engine::World& w) {
    engine::SceneObject& canvas = DemoCanvas(w);

    auto& main =
        MakeScreen<Screen_PackageMain>(canvas, "Screen_PackageMain", ZQScreenName::PackageMain, {.firstScreen = true});
    engine::SceneObject& m = *main.container.get();
    Backdrop(m, "ADS DEMO");
    main.logo = &Label(m, "Text_Logo", "SCREENS AND ADVERTS", {0, -220}, {1200, 100}, 72.0f).object();
    ui::Button& ads = MenuButton(m, "Button_AdsManager", "ADS MANAGER", {0, 0}, {520, 110}, kSecondary);
    main.adsManagerButton = &ads.object();
    OnClick(ads, main, &Screen_PackageMain::Button_AdsManagerClicked);
    ui::Button& temp = MenuButton(m, "Button_LoadTempScene", "LOAD SECOND SCENE", {0, 150}, {520, 110}, kPrimary);
    main.loadTempSceneButton = &temp.object();
    OnClick(temp, main, &Screen_PackageMain::LoadTempScene);
    OnClick(MenuButton(m, "Button_Back", "BACK", {0, 300}, {320, 90}, kMuted), main,
            &Screen_PackageMain::Button_BackClicked);

    auto& demo = MakeScreen<Screen_AdsDemo>(canvas, "Screen_AdsDemo", ZQScreenName::AdsDemo);
    engine::SceneObject& d = *demo.container.get();
    demo.image_background = &ui::makeBlocker(d, "Image_Background", {0.1f, 0.16f, 0.26f, 1.0f});
    Label(d, "Text_Title", "ADVERT TESTS", {0, -400}, {1400, 90}, kHeading);
    struct Test {
        const char* name;
        const char* label;
        void (Screen_AdsDemo::*handler)();
    };
    const Test tests[] = {{"Button_ShowInterstitial", "SHOW INTERSTITIAL", &Screen_AdsDemo::ShowInterstitialAd},
                          {"Button_ShowRewarded", "SHOW REWARDED VIDEO", &Screen_AdsDemo::ShowRewardedVideo},
                          {"Button_ShowBanner", "SHOW BANNER", &Screen_AdsDemo::ShowBannerAd},
                          {"Button_HideBanner", "HIDE BANNER", &Screen_AdsDemo::HideBannerAd},
                          {"Button_RectangleDemo", "RECTANGLE TEST", &Screen_AdsDemo::Button_RectangleDemoClicked}};
    ui::Widget& list = ui::makeWidget(d, "TestList", {0, 0}, {620, 610});
    list.object().addComponent<SteadyAgainstBanners>();
    float y = -300.0f;
    for (const Test& t : tests) {
        ui::Button& b = MenuButton(list.object(), t.name, t.label, {0, y}, {620, 100}, kSecondary);
        OnClick(b, demo, t.handler);
        demo.buttons.emplace_back(&b.object());
        y += 115.0f;
    }
    // Back down the stack; not one of the staggered test buttons.
    ui::Button& back = MenuButton(d, "Button_Back", "BACK", {0, 420}, {320, 90}, kMuted);
    back.onClick.subscribe([&w] {
        if (auto* gui = GUIManager::Instance(w)) gui->Back();
    });

    auto& rect = MakeScreen<Screen_RectangleDemo>(canvas, "Screen_RectangleDemo", ZQScreenName::RectangleDemo);
    engine::SceneObject& r = *rect.container.get();
    Backdrop(r, "RECTANGLE TEST");
    Label(r, "Text_Info", "The rectangle advert shows while this screen is open", {0, -300}, {1400, 50}, kBody);
    ui::Button& rectBack = MenuButton(r, "Button_Back", "BACK", {0, 400}, {320, 90}, kMuted);
    rectBack.object().addComponent<KeepClearOfRectangleAdvert>();  // the advert is on show here
    OnClick(rectBack, rect, &Screen_RectangleDemo::Button_BackClicked);
}

void BuildDemoTemp(engine::World& w) {
    engine::SceneObject& canvas = DemoCanvas(w);
    auto& temp = MakeScreen<Screen_Temp>(canvas, "Screen_Temp", ZQScreenName::Temp, {.firstScreen = true});
    engine::SceneObject& t = *temp.container.get();
    Backdrop(t, "SECOND DEMO SCENE");
    OnClick(MenuButton(t, "Button_Back", "BACK TO THE DEMO", {0, 200}, {520, 110}, kPrimary), temp,
            &Screen_Temp::Button_BackClicked);
}

void RegisterAdsDemoScenes(engine::World& world) {
    // These names have to match the strings given to LoadThroughTransition in the demo screens.
    world.registerScene("Demo_Main", BuildDemoMain);
    world.registerScene("Demo_Temp", BuildDemoTemp);
}

}  // namespace game
