/*
 * Animates the demo screens and hands their button taps to the ads manager, the screen manager or
 * the scene transitioner. On the two animated screens PreShow sets the starting pose, Show tweens
 * from it to the resting one, and PreHide asks for its completion after a delay. Managers are
 * looked up at each use and checked for null, so without one a tap does nothing. Tween callbacks
 * hold a Ref and test it on each step, since the object may be gone before the tween ends.
 */
#include "game/ads/demo/AdsDemoScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

#include <cmath>
#include <numbers>

namespace game {
namespace {

ZQAdsManager* Ads(const engine::World& world) { return ZQAdsManager::Instance(world); }

void LoadThroughTransition(const engine::World& world, const char* scene) {
    if (ZQSceneTransitioner* t = ZQSceneTransitioner::Instance(world)) t->LoadScene(scene);
}

void GoBack(const engine::World& world) {
    if (GUIManager* gui = GUIManager::Instance(world)) gui->Back();
}

}  // namespace

// --- Screen_PackageMain

void Screen_PackageMain::PreShow(ScreenEvent onComplete) {
    // Show animates from these poses, so they are set again on each opening; otherwise a second
    // visit would start with the buttons full size and the logo already in the middle.
    for (engine::SceneObject* b : {adsManagerButton.get(), loadTempSceneButton.get()})
        if (b) b->transform().scale = glm::vec3(0.0f);
    if (engine::SceneObject* l = logo.get()) l->transform().position.x = 2000.0f;
    CallCompleteEvent(std::move(onComplete), 0.0f);
}

void Screen_PackageMain::Show() {
    engine::Tweener& tweens = world().tweens();
    if (engine::SceneObject* b = adsManagerButton.get())
        tweens.scaleTo(*b, glm::vec3(1.0f), 0.5f).ease(engine::Ease::OutBack);
    if (engine::SceneObject* b = loadTempSceneButton.get()) {
        b->transform().scale = glm::vec3(1.0f);
        // A scale shake that fades out: ten swings over half a second.
        engine::Ref<engine::SceneObject> ref(b);
        // The value t runs from 0 to 1 and the factor (1 - t) damps the sine. At t = 0.025 the
        // sine is at its first peak, so swing is 0.975 and the scale 1.195; at t = 1 it is back to
        // 1.
        tweens
            .value(0.0f, 1.0f, 0.5f,
                   [ref](float t) {
                       if (engine::SceneObject* o = ref.get()) {
                           const float swing = (1.0f - t) * std::sin(t * 10.0f * 2.0f * std::numbers::pi_v<float>);
                           o->transform().scale = glm::vec3(1.0f + 0.2f * swing, 1.0f + 0.2f * swing, 1.0f);
                       }
                   })
            .target(b)
            .onComplete([ref] {
                if (engine::SceneObject* o = ref.get()) o->transform().scale = glm::vec3(1.0f);
            });
    }
    if (engine::SceneObject* l = logo.get()) {
        // Copies the present position so that only x changes and the logo keeps the height and
        // depth it was laid out with.
        glm::vec3 to = l->transform().position;
        to.x = 0.0f;
        tweens.moveTo(*l, to, 0.4f).ease(engine::Ease::OutBack);
    }
}

void Screen_PackageMain::PreHide(ScreenEvent onComplete) { CallCompleteEvent(std::move(onComplete), 0.05f); }

void Screen_PackageMain::Button_AdsManagerClicked() {
    if (GUIManager* gui = GUIManager::Instance(world())) gui->OpenScreenExplicitly(ZQScreenName::AdsDemo);
}

void Screen_PackageMain::LoadTempScene() { LoadThroughTransition(world(), "Demo_Temp"); }

void Screen_PackageMain::Button_BackClicked() { GoBack(world()); }

// --- Screen_AdsDemo

void Screen_AdsDemo::FadeBackground(float to) {
    // Fades from the alpha the image has now, not from a fixed end, so a screen closed half faded
    // in goes out from there without a jump.
    engine::ui::Image* bg = image_background.get();
    if (!bg) return;
    engine::Ref<engine::ui::Image> ref(bg);
    world()
        .tweens()
        .value(bg->color.a, to, kFadeSeconds,
               [ref](float a) {
                   if (engine::ui::Image* i = ref.get()) i->color.a = a;
               })
        .target(&bg->object());
}

void Screen_AdsDemo::PreShow(ScreenEvent onComplete) {
    if (engine::ui::Image* bg = image_background.get()) bg->color.a = 0.0f;
    for (auto& b : buttons)
        if (engine::SceneObject* o = b.get()) o->setActive(false);
    // All buttons are off by now, and each comes on 0.05 s after the one before: the first at
    // once, the fifth at 0.2 s.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        ToggleObject(buttons[i].get(), kStagger * static_cast<float>(i), true);
    CallCompleteEvent(std::move(onComplete), 0.0f);
}

void Screen_AdsDemo::Show() { FadeBackground(1.0f); }

void Screen_AdsDemo::PreHide(ScreenEvent onComplete) {
    FadeBackground(0.0f);
    const std::size_t n = buttons.size();
    // Runs backwards, last button first. With five buttons the top one goes at 0.2 s, inside the
    // 0.3 s given to the fade below; more than seven would outlast it.
    for (std::size_t k = 0; k < n; ++k) ToggleObject(buttons[n - 1 - k].get(), kStagger * static_cast<float>(k), false);
    CallCompleteEvent(std::move(onComplete), kFadeSeconds);
}

void Screen_AdsDemo::ShowInterstitialAd() {
    if (ZQAdsManager* a = Ads(world())) a->ShowInterstitial();
}

void Screen_AdsDemo::ShowRewardedVideo() {
    // No callbacks are passed, so nothing on this screen reacts to how the video ends.
    if (ZQAdsManager* a = Ads(world())) a->ShowRewarded(nullptr, nullptr);
}

void Screen_AdsDemo::ShowBannerAd() {
    if (ZQAdsManager* a = Ads(world())) a->ShowBanner();
}

void Screen_AdsDemo::HideBannerAd() {
    if (ZQAdsManager* a = Ads(world())) a->HideBanner();
}

void Screen_AdsDemo::Button_RectangleDemoClicked() {
    if (GUIManager* gui = GUIManager::Instance(world())) gui->OpenScreenExplicitly(ZQScreenName::RectangleDemo);
}

// --- Screen_RectangleDemo

void Screen_RectangleDemo::onEnable() {
    // Tied to enabling rather than to Show, and paired with onDisable, so the advert goes away
    // however the screen is left, not just through its Back button.
    if (ZQAdsManager* a = Ads(world())) a->ShowRectangle();
}

void Screen_RectangleDemo::onDisable() {
    if (ZQAdsManager* a = Ads(world())) a->HideRectangle();
}

void Screen_RectangleDemo::Button_BackClicked() { GoBack(world()); }

// --- Screen_Temp

void Screen_Temp::Button_BackClicked() { LoadThroughTransition(world(), "Demo_Main"); }

}  // namespace game
