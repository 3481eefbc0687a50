#include "game/ui/level/LevelScreenKit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/framework/BottomBar.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

namespace game {

void InstantScreen::Show() {
    if (tookTopBar_) TakeTopBar();
}

void InstantScreen::TakeTopBar() {
    tookTopBar_ = true;
    TopBar* bar = TopBar::Instance();
    if (!bar) return;
    bar->HideButtonBack();
    if (engine::ui::Text* t = bar->text_topBarTitle.get()) t->text = text_Title;
}

namespace levelscreens {

GameManager* Run() { return GameManager::Instance(); }

void SetTimeScale(engine::World& world, float scale) { world.time().timeScale = scale; }

void Open(ZQScreenName name) {
    if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(name);
}

void Back() {
    if (GUIManager* gui = GUIManager::Instance()) gui->Back();
}

void LoadScene(const std::string& sceneName) {
    if (ZQSceneTransitioner* t = ZQSceneTransitioner::Instance()) t->LoadScene(sceneName);
}

std::string SceneMain() {
    const AppDataManager* app = AppDataManager::Instance();
    return app ? app->SCENE_MAIN : "MainMenu";
}

std::string SceneGameplay() {
    const AppDataManager* app = AppDataManager::Instance();
    return app ? app->SCENE_GAMEPLAY : "GamePlay";
}

void ShowInterstitial() {
    if (ZQAdsManager* ads = ZQAdsManager::Instance()) ads->ShowInterstitial();
}

void PlaySound(SoundType type) {
    if (ZQSoundManager* s = ZQSoundManager::Instance()) s->Play(type);
}

void Feedback() { PlayButtonFeedback(); }

namespace {
engine::SceneObject* Truck() {
    GameManager* run = Run();
    return run ? run->vehicle.get() : nullptr;
}
}  // namespace

void SetTruckSounds(bool on) {
    if (engine::SceneObject* truck = Truck())
        if (engine::SceneObject* sources = truck->findChild("All Audio Sources")) sources->setActive(on);
}

void SetTruckKinematic(bool kinematic) {
    if (engine::SceneObject* truck = Truck())
        if (auto* body = truck->getComponent<engine::RigidBody>()) body->setKinematic(kinematic);
}

void ShowBars() {
    if (TopBar* t = TopBar::Instance()) t->Show();
    if (BottomBar* b = BottomBar::Instance()) b->Show();
}

void HideBars() {
    if (TopBar* t = TopBar::Instance()) t->Hide();
    if (BottomBar* b = BottomBar::Instance()) b->Hide();
}

Level* SelectedLevel() {
    LevelsManager* levels = LevelsManager::Instance();
    return levels ? levels->currentSelectedLevel : nullptr;
}

int SelectedLevelIndex() {
    LevelsManager* levels = LevelsManager::Instance();
    Level* level = SelectedLevel();
    return levels && level ? levels->GetLevelIndex(*level) : -1;
}

std::string TimeText(float seconds) { return GameManager::FormatToTimeString(seconds); }

}  // namespace levelscreens

}  // namespace game
