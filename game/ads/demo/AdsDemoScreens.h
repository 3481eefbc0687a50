#pragma once
// The ads demo screens, which exercise the screen framework and the ads manager outside the game:
// the demo main screen, the ads test screen (one button per advert operation), the rectangle test
// screen, and the screen of the second demo scene that tests scene changes. Unlike the game's
// screens their phases complete after a delay, through the screen's delayed completion.

#include "engine/core/Ref.h"
#include "game/ui/framework/ZQScreen.h"

#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class Screen_PackageMain : public ZQScreen {
public:
    engine::Ref<engine::SceneObject> adsManagerButton;
    engine::Ref<engine::SceneObject> loadTempSceneButton;
    engine::Ref<engine::SceneObject> logo;

    void PreShow(ScreenEvent onComplete) override;
    void Show() override;
    void PreHide(ScreenEvent onComplete) override;
    void Hide() override {}

    void Button_AdsManagerClicked();
    void LoadTempScene();
    void Button_BackClicked();
};

class Screen_AdsDemo : public ZQScreen {
public:
    static constexpr float kStagger = 0.05f;
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::ui::Image> image_background;
    std::vector<engine::Ref<engine::SceneObject>> buttons;  // in display order

    void PreShow(ScreenEvent onComplete) override;
    void Show() override;
    void PreHide(ScreenEvent onComplete) override;
    void Hide() override {}

    void ShowInterstitialAd();
    void ShowRewardedVideo();
    void ShowBannerAd();
    void HideBannerAd();
    void Button_RectangleDemoClicked();

private:
    void FadeBackground(float to);
};

class Screen_RectangleDemo : public ZQScreen {
public:
    void PreShow(ScreenEvent onComplete) override { onComplete(); }
    void Show() override {}
    void PreHide(ScreenEvent onComplete) override { onComplete(); }
    void Hide() override {}

    void Button_BackClicked();

    void onEnable() override;
    void onDisable() override;
};

class Screen_Temp : public ZQScreen {
public:
    void PreShow(ScreenEvent onComplete) override { CallCompleteEvent(std::move(onComplete), 0.0f); }
    void Show() override {}
    void PreHide(ScreenEvent onComplete) override { CallCompleteEvent(std::move(onComplete), 0.0f); }
    void Hide() override {}

    void Button_BackClicked();
};

}  // namespace game
