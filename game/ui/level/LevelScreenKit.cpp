/*
 * Gives the in-level screens one thin layer over the managers of the scene. Nearly every helper
 * looks its manager up from the world at the moment of the call and keeps no pointer, so a missing
 * manager turns the call into a no-op, or into a fallback value where something is returned. The
 * truck helpers go through the current run to reach its vehicle. The only state kept here is
 * whether an InstantScreen has claimed the top bar, which decides what its later Show calls do.
 */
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
    // Set before the bar is looked up, so a claim made while no bar exists still counts and the
    // next Show tries again. Nothing here clears it.
    tookTopBar_ = true;
    TopBar* bar = TopBar::Instance(world());
    if (!bar) return;
    bar->HideButtonBack();
    if (engine::ui::Text* t = bar->text_topBarTitle.get()) t->text = text_Title;
}

namespace levelscreens {

GameManager* Run(const engine::World& world) { return GameManager::Instance(world); }

void SetTimeScale(engine::World& world, float scale) { world.time().timeScale = scale; }

void Open(const engine::World& world, ZQScreenName name) {
    if (GUIManager* gui = GUIManager::Instance(world)) gui->OpenScreenExplicitly(name);
}

void Back(const engine::World& world) {
    if (GUIManager* gui = GUIManager::Instance(world)) gui->Back();
}

void LoadScene(const engine::World& world, const std::string& sceneName) {
    if (ZQSceneTransitioner* t = ZQSceneTransitioner::Instance(world)) t->LoadScene(sceneName);
}

std::string SceneMain(const engine::World& world) {
    const AppDataManager* app = AppDataManager::Instance(world);
    // The literal stands in only when there is no AppDataManager; a name held by the manager is
    // returned as it is, even if empty.
    return app ? app->SCENE_MAIN : "MainMenu";
}

std::string SceneGameplay(const engine::World& world) {
    const AppDataManager* app = AppDataManager::Instance(world);
    return app ? app->SCENE_GAMEPLAY : "GamePlay";
}

void ShowInterstitial(const engine::World& world) {
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world)) ads->ShowInterstitial();
}

void PlaySound(const engine::World& world, SoundType type) {
    if (ZQSoundManager* s = ZQSoundManager::Instance(world)) s->Play(type);
}

void Feedback(const engine::World& world) { PlayButtonFeedback(world); }

namespace {
// Null both when there is no run and when the run has no vehicle, so callers need a single check.
engine::SceneObject* Truck(const engine::World& world) {
    GameManager* run = Run(world);
    return run ? run->vehicle.get() : nullptr;
}
}  // namespace

void SetTruckSounds(const engine::World& world, bool on) {
    if (engine::SceneObject* truck = Truck(world))
        if (engine::SceneObject* sources = truck->findChild("All Audio Sources")) sources->setActive(on);
}

void SetTruckKinematic(const engine::World& world, bool kinematic) {
    if (engine::SceneObject* truck = Truck(world))
        if (auto* body = truck->getComponent<engine::RigidBody>()) body->setKinematic(kinematic);
}

void ShowBars(const engine::World& world) {
    if (TopBar* t = TopBar::Instance(world)) t->Show();
    if (BottomBar* b = BottomBar::Instance(world)) b->Show();
}

void HideBars(const engine::World& world) {
    if (TopBar* t = TopBar::Instance(world)) t->Hide();
    if (BottomBar* b = BottomBar::Instance(world)) b->Hide();
}

Level* SelectedLevel(const engine::World& world) {
    LevelsManager* levels = LevelsManager::Instance(world);
    // Null means either no manager or nothing selected yet.
    return levels ? levels->currentSelectedLevel : nullptr;
}

int SelectedLevelIndex(const engine::World& world) {
    LevelsManager* levels = LevelsManager::Instance(world);
    Level* level = SelectedLevel(world);
    // Callers must rule out -1 before using the result as an index.
    return levels && level ? levels->GetLevelIndex(*level) : -1;
}

std::string TimeText(float seconds) { return GameManager::FormatToTimeString(seconds); }

}  // namespace levelscreens

}  // namespace game
