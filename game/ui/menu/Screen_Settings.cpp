/*
 * Connects the settings panel's controls to the managers that hold the values. Most handlers
 * follow one path: change the value through its manager, call UpdateUI, then play the button
 * feedback. UpdateUI reads everything back from its source, so the panel shows what was really
 * kept and not what was asked for. Opening and closing the panel also switch the adverts and the
 * top bar's back button.
 */
#include "game/ui/menu/Screen_Settings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/Language.h"
#include "game/data/SignalColours.h"
#include "game/gameplay/GhostTruck.h"
#include "game/services/AppSettings.h"
#include "game/services/InterfaceScaleSetting.h"
#include "game/services/ZQMusicManager.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/level/RouteMap.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace game {
namespace {

void ShowOnly(std::vector<engine::Ref<engine::SceneObject>>& entries, int value) {
    // All entries go off first, so at most one highlight is left on.
    for (auto& ref : entries)
        if (engine::SceneObject* o = ref.get()) o->setActive(false);
    // 1 to 3 name an entry; anything else stored shows none rather than reading past the list.
    const int index = value - 1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    if (engine::SceneObject* o = entries[static_cast<std::size_t>(index)].get()) o->setActive(true);
}

float SoundVolume(const engine::World& world) {
    const ZQSoundManager* s = ZQSoundManager::Instance(world);
    // Full volume stands in when there is no manager, so the sliders and percentages still have a
    // value to show.
    return s ? s->SOUND_VOLUME() : 1.0f;
}

float MusicVolume(const engine::World& world) {
    const ZQMusicManager* m = ZQMusicManager::Instance(world);
    return m ? m->MUSIC_VOLUME() : 1.0f;
}

void SetSoundVolume(const engine::World& world, float v) {
    if (ZQSoundManager* s = ZQSoundManager::Instance(world)) s->SOUND_VOLUME(v);
}

void SetMusicVolume(const engine::World& world, float v) {
    if (ZQMusicManager* m = ZQMusicManager::Instance(world)) m->MUSIC_VOLUME(v);
}

}  // namespace

std::string Screen_Settings::Percent(float fill) {
    char buffer[16];
    // Rounds to the nearest whole percent, halves away from zero: 0.25 gives "25%" and 0.125 gives
    // "13%". The doubled sign in the format prints a single one.
    std::snprintf(buffer, sizeof buffer, "%ld%%", std::lround(static_cast<double>(fill) * 100.0));
    return buffer;
}

void Screen_Settings::onEnable() {
    UpdateUI();
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) ads->ShowInterstitial();
    if (TopBar* bar = TopBar::Instance(world())) bar->ShowButtonBack();
    PutTitleIntoTopBar();
}

void Screen_Settings::onDisable() {
    // Takes back the button that onEnable showed.
    if (TopBar* bar = TopBar::Instance(world())) bar->HideButtonBack();
}

void Screen_Settings::Show() {
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) ads->ShowRectangle();
}

void Screen_Settings::Hide() {
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) {
        // The rectangle advert belongs to the open panel; on leaving, it makes way for the banner.
        ads->HideRectangle();
        ads->ShowBanner();
    }
}

void Screen_Settings::UpdateUI() {
    if (engine::ui::Image* b = button_sound.get()) {
        const ZQSoundManager* s = ZQSoundManager::Instance(world());
        // With no sound manager the picture shows sound as on, in line with the full volume
        // assumed by SoundVolume.
        b->picture = (s ? s->IsSoundEnabled() : true) ? sprite_soundOn : sprite_soundOff;
    }
    // Both sliders are set before anything is drawn from them. The bars and percentages below read
    // the slider's own value, so the three agree even if the slider adjusts what it is given.
    if (engine::ui::Slider* s = soundSlider.get()) s->setValue(SoundVolume(world()));
    if (engine::ui::Slider* s = musicSlider.get()) s->setValue(MusicVolume(world()));
    if (engine::ui::Slider* s = musicSlider.get()) {
        if (engine::ui::Image* bar = imageMusicProgress.get()) bar->setFillAmount(s->value());
        if (engine::ui::Text* t = text_MusicProgressPercent.get()) t->text = Percent(s->value());
    }
    if (engine::ui::Slider* s = soundSlider.get()) {
        if (engine::ui::Image* bar = imageSoundProgress.get()) bar->setFillAmount(s->value());
        if (engine::ui::Text* t = text_SoundProgressPercent.get()) t->text = Percent(s->value());
    }
    engine::ui::Image* on = image_vibrationOn.get();
    engine::ui::Image* off = image_vibrationOff.get();
    if (on && off) {
        const ZQVibrationsManager* v = ZQVibrationsManager::Instance(world());
        // Unlike sound, vibration counts as off when its manager is missing.
        const bool enabled = v && v->IsVibrationEnabled();
        on->object().setActive(enabled);
        off->object().setActive(!enabled);
    }
    if (engine::ui::Image* on = image_colourBlindOn.get()) on->object().setActive(ColourBlind(world()));
    if (engine::ui::Image* off = image_colourBlindOff.get()) off->object().setActive(!ColourBlind(world()));
    if (engine::ui::Text* t = text_UiScalePercent.get()) t->text = std::to_string(InterfaceScalePercent(world())) + "%";
    if (engine::ui::Image* on = image_routeMapOn.get()) on->object().setActive(RouteMap::Shown(world()));
    if (engine::ui::Image* off = image_routeMapOff.get()) off->object().setActive(!RouteMap::Shown(world()));
    if (engine::ui::Text* t = text_Language.get()) {
        const std::string code = CurrentLanguage(world());
        // The label changes only when a listed language matches the current code; otherwise it
        // keeps its old text.
        for (const GameLanguage& language : GameLanguages())
            if (code == language.code) t->text = language.name;
    }
    if (engine::ui::Image* on = image_ghostOn.get()) on->object().setActive(GhostTruck::Shown(world()));
    if (engine::ui::Image* off = image_ghostOff.get()) off->object().setActive(!GhostTruck::Shown(world()));
    if (const AppDataManager* app = AppDataManager::Instance(world())) {
        // The enum values are used as positions counted from 1: value 2 lights the entry at index
        // 1.
        ShowOnly(controlHighlighters, static_cast<int>(app->CURRENT_CONTROLS()));
        ShowOnly(graphicsHighlighters, static_cast<int>(app->GRAPHICS_QUALITY()));
    }
}

void Screen_Settings::SetValueOfMusic() {
    if (engine::ui::Slider* s = musicSlider.get()) SetMusicVolume(world(), s->value());
    // Redraws from the manager's volume, so the slider moves to the value that was kept.
    UpdateUI();
}

void Screen_Settings::SetValueOfSound() {
    if (engine::ui::Slider* s = soundSlider.get()) SetSoundVolume(world(), s->value());
    UpdateUI();
}

// Only passes the slider's value on. It does not call UpdateUI, which sets this same slider, so
// the bar and percentage wait for the next refresh.
void Screen_Settings::Slider_SoundValueChanged() {
    if (engine::ui::Slider* s = soundSlider.get()) SetSoundVolume(world(), s->value());
}

void Screen_Settings::Button_SoundClicked_Plus(float volume) {
    // The step is relative to the manager's current volume: 0.5 with a step of 0.25 asks for 0.75.
    // No limit is applied here, and UpdateUI shows whatever the manager reports afterwards.
    SetSoundVolume(world(), SoundVolume(world()) + volume);
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_SoundClicked_Negtive(float volume) {
    // The step arrives as a positive amount and is subtracted here: 0.75 with a step of 0.25 asks
    // for 0.5.
    SetSoundVolume(world(), SoundVolume(world()) - volume);
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_MusicClicked_Plus(float volume) {
    SetMusicVolume(world(), MusicVolume(world()) + volume);
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_MusicClicked_Negtive(float volume) {
    SetMusicVolume(world(), MusicVolume(world()) - volume);
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::ToggleVibration() {
    // Flips the manager's present state instead of setting a fixed one, which is why the on and
    // off buttons can share this method.
    if (ZQVibrationsManager* v = ZQVibrationsManager::Instance(world())) v->SetVibration(!v->IsVibrationEnabled());
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_VibrationOnClicked() { ToggleVibration(); }
void Screen_Settings::Button_VibrationOffClicked() { ToggleVibration(); }

void Screen_Settings::Button_RouteMapClicked() {
    // The new state is the opposite of the one read now, so a single button serves both
    // directions. The ghost and colour-blind buttons work the same way.
    RouteMap::SetShown(world(), !RouteMap::Shown(world()));
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_LanguageClicked() {
    // Moves the language on before UpdateUI, which then looks up the name for the new code.
    CycleLanguage(world());
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_GhostClicked() {
    GhostTruck::SetShown(world(), !GhostTruck::Shown(world()));
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_ColourBlindClicked() {
    SetColourBlind(world(), !ColourBlind(world()));
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_UiScaleClicked(int direction) {
    // The direction bound to the button goes straight through; the resulting percentage is read
    // back by UpdateUI.
    StepInterfaceScale(world(), direction);
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_ControlsClicked() {
    OpenMenuScreen(world(), ZQScreenName::Controls);
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_VehicleControlsClicked(int index) {
    AppDataManager* app = AppDataManager::Instance(world());
    const auto type = static_cast<VehicleControlType>(index);
    // The index comes from the scene's binding and is cast unchecked, so an unknown type is
    // dropped here: nothing is stored and no one is told, though the press still gets its
    // feedback.
    if (app && IsKnownControlType(type)) {
        app->CURRENT_CONTROLS(type);
        UpdateUI();
        // Called after the type is stored, with the value read back, so a listener that asks
        // AppDataManager sees the same type. The callback is optional.
        if (controlsChanged) controlsChanged(app->CURRENT_CONTROLS());
    }
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_GameGraphicsQualityClicked(int index) {
    AppDataManager* app = AppDataManager::Instance(world());
    const auto quality = static_cast<QualityType>(index);
    // Filters out an index that maps to no engine level before it is stored or used in the sum
    // below.
    if (app && EngineQualityLevel(quality) > 0) {
        app->GRAPHICS_QUALITY(quality);
        // The three choices land on every other engine level: index 1 gives level 1, index 2 gives
        // 3 and index 3 gives 5.
        engine::qualitySettings(world()).setLevel(2 * index - 1);
        UpdateUI();
    }
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_PrivacyClicked() {
    OpenAddress(world(), Settings(world()).privacyPolicyAddress, "the privacy policy");
    PlayButtonFeedback(world());
}

void Screen_Settings::Button_CloseClicked() {
    // Closing goes through the GUIManager's Back; without a manager the panel stays open and only
    // the feedback plays.
    if (GUIManager* gui = GUIManager::Instance(world())) gui->Back();
    PlayButtonFeedback(world());
}

}  // namespace game
