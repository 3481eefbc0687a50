#pragma once
// The settings screen: effects and music volume (slider, plus and minus, a fill bar and a
// percentage each), vibration on or off, the HUD's route map on or off, the driving control scheme and the graphics quality,
// the interface scale and the colour-blind set of the road's colours, the controls screen and the
// privacy-policy page. It stores nothing itself: every value lives with its owner
// (ZQSoundManager, ZQMusicManager, ZQVibrationsManager, AppDataManager), every change is applied
// at once (the volume to its audio source, the quality to the renderer, the control scheme to a
// running level through controlsChanged) and the screen re-reads everything after each change.
//
// A stored control scheme or quality outside 1 to 3 highlights nothing.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/data/QualityType.h"
#include "game/data/VehicleControlType.h"
#include "game/ui/menu/MenuScreen.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class Screen_Settings : public MenuScreen {
public:
    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Slider> soundSlider;
    engine::Ref<engine::ui::Image> button_sound;
    engine::Ref<engine::ui::Image> image_vibrationOff;
    engine::Ref<engine::ui::Image> image_vibrationOn;
    engine::Ref<engine::ui::Image> image_routeMapOn;
    engine::Ref<engine::ui::Image> image_routeMapOff;
    engine::Ref<engine::ui::Image> image_colourBlindOn;
    engine::Ref<engine::ui::Image> image_colourBlindOff;
    engine::Ref<engine::ui::Text> text_UiScalePercent;
    engine::Ref<engine::ui::Image> image_ghostOn;
    engine::Ref<engine::ui::Image> image_ghostOff;
    std::string sprite_soundOn;
    std::string sprite_soundOff;
    engine::Ref<engine::ui::Image> imageMusicProgress;
    engine::Ref<engine::ui::Image> imageSoundProgress;
    std::vector<engine::Ref<engine::SceneObject>> controlHighlighters;   // entry n - 1 for scheme n
    std::vector<engine::Ref<engine::SceneObject>> graphicsHighlighters;  // entry n - 1 for quality n
    engine::Ref<engine::ui::Text> text_MusicProgressPercent;
    engine::Ref<engine::ui::Text> text_SoundProgressPercent;
    engine::Ref<engine::ui::Text> text_Language;  // the language button's label: its own name

    // Where a running level hears of a new control scheme (the level's scene sets it).
    std::function<void(VehicleControlType)> controlsChanged;

    void Show() override;
    void Hide() override;

    void SetValueOfMusic();
    void SetValueOfSound();
    void Slider_SoundValueChanged();
    void Button_SoundClicked_Plus(float volume);
    void Button_SoundClicked_Negtive(float volume);
    void Button_MusicClicked_Plus(float volume);
    void Button_MusicClicked_Negtive(float volume);
    void Button_VibrationOnClicked();
    void Button_VibrationOffClicked();
    void Button_RouteMapClicked();
    // The next language, stored; every open screen is relabelled on the next frame.
    void Button_LanguageClicked();
    void Button_ColourBlindClicked();
    void Button_UiScaleClicked(int direction);  // one step up or down of 100, 110, 125, 150 %
    void Button_ControlsClicked();              // the controls screen
    void Button_GhostClicked();
    void Button_VehicleControlsClicked(int index);
    void Button_GameGraphicsQualityClicked(int index);
    void Button_PrivacyClicked();
    void Button_CloseClicked();

    void UpdateUI();

    void onEnable() override;
    void onDisable() override;

    // "0%", "5%", "100%": the volume in percent, rounded.
    static std::string Percent(float fill);

private:
    void ToggleVibration();
};

}  // namespace game
