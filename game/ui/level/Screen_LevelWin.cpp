#include "game/ui/level/Screen_LevelWin.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/Level.h"
#include "game/data/LevelsManager.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "game/ui/menu/ZQRateManager.h"

#include <algorithm>

namespace game {

using namespace levelscreens;

void Screen_LevelWin::onEnable() {
    GameManager* run = Run(world());
    if (run) run->DisableMobileDrag();
    TakeTopBar();
    if (run)
        if (engine::SceneObject* p = run->winingParticles.get()) p->setActive(false);
}

void Screen_LevelWin::onDisable() {
    // Leaving before a count-up came due (a quick continue after a stage) still shows the
    // balance that is stored: the coins were paid when they were won.
    if (pendingCountUps_ > 0) {
        pendingCountUps_ = 0;
        if (TopBar* bar = TopBar::Instance(world())) bar->UpdateUI(countFrom_);
    }
    if (GameManager* run = Run(world())) run->EnableMobileDrag();
}

void Screen_LevelWin::Show(Level* level, float levelTime, int coinGained, int achievedStars) {
    // What the win stores (best time, stars, the coins, the win count) is one commit, and the
    // level run joins its unlock to it: the player never keeps half a win.
    Prefs(world()).transaction([&] { Fill(level, levelTime, coinGained, achievedStars); });
}

void Screen_LevelWin::Fill(Level* level, float levelTime, int coinGained, int achievedStars) {
    coinsGained_ = coinGained;
    if (engine::ui::Text* t = text_coinsGained.get()) t->text = std::to_string(coinGained);
    if (engine::SceneObject* badge = buttonNewRecord.get()) badge->setActive(false);

    LevelsManager* levels = LevelsManager::Instance(world());
    GameManager* run = Run(world());
    const bool midLevel = run && run->isCutSceneLevelCompeleted;
    // A stage of a level is not the level's result: its clock is still running, so it is no best
    // time and no stars of the level.
    if (levels && level && !midLevel) {
        const float best = levels->GetLevelTime(*level);
        if (best == 0.0f || levelTime > best) {
            levels->SetLevelTime(*level, levelTime);
            if (engine::SceneObject* badge = buttonNewRecord.get()) badge->setActive(true);
        }
        levels->SetLevelStarsAchieved(*level, achievedStars);
    }
    startRoutine(ShowAchievedStars(achievedStars));
    if (engine::ui::Text* t = text_currentTime.get()) t->text = TimeText(levelTime);
    if (engine::ui::Text* t = text_bestTime.get())
        t->text = TimeText(levels && level ? levels->GetLevelTime(*level) : 0.0f);
    if (engine::ui::Text* t = text_currentLevel.get())
        t->text = std::to_string((levels && level ? levels->GetLevelIndex(*level) : 0) + 1);
    if (engine::ui::Text* t = text_coinsDoubled.get()) t->text = std::to_string(2 * coinsGained_);
    stopCoinsAnimation = startRoutine(CoinsAnimation(false));
    if (!midLevel) Pay();

    // Counts the win; the first win ever asks for a rating, over this screen.
    CountWinAndAskForRating(world());
}

engine::Routine Screen_LevelWin::ShowAchievedStars(int achieveStar) {
    const int count = std::clamp(achieveStar, 0, static_cast<int>(image_starFill.size()));
    for (int i = 0; i < count; ++i) {
        co_await engine::NextFrame{};
        if (engine::ui::Image* star = image_starFill[static_cast<std::size_t>(i)].get()) {
            star->object().setActive(true);
            world().tweens().scaleTo(star->object(), {1, 1, 1}, kStarGrowSeconds).target(&star->object()).realTime();
        }
        PlaySound(world(), SoundType::Star);
        co_await engine::WaitRealSeconds{kStarStepSeconds};
    }
}

engine::Routine Screen_LevelWin::CoinsAnimation(bool doubled) {
    // A copy: the lists are scene content and are not changed while the screen runs.
    const std::vector<engine::Ref<engine::ui::Image>> icons =
        doubled ? image_coinsPrefabListDouble : image_coinsPrefabList;
    for (const auto& icon : icons) {
        co_await engine::NextFrame{};
        if (engine::ui::Image* i = icon.get()) i->object().setActive(true);
        co_await engine::WaitRealSeconds{kCoinStepSeconds};
    }
}

void Screen_LevelWin::Pay() {
    AppDataManager* app = AppDataManager::Instance(world());
    if (!app) return;
    // Stored at once; only the top bar's count waits, so what the player sees paid is paid.
    const int before = app->COINS();
    app->AddCoins(coinsGained_, true);
    if (pendingCountUps_ == 0) countFrom_ = before;
    TopBar* bar = TopBar::Instance(world());
    if (startRoutine(CountUpAfterDelay(before))) {
        ++pendingCountUps_;
        if (bar) bar->HoldCoins(countFrom_);
    } else if (bar) {
        bar->UpdateUI(before);
    }
}

engine::Routine Screen_LevelWin::CountUpAfterDelay(int from) {
    co_await engine::WaitRealSeconds{kPayoutDelaySeconds};
    if (pendingCountUps_ == 0) co_return;
    --pendingCountUps_;
    if (TopBar* bar = TopBar::Instance(world())) bar->UpdateUI(from);
}

void Screen_LevelWin::Button_DoubleCoinsClicked() {
    engine::Ref<Screen_LevelWin> self(this);
    ShowRewardedAdvert(world(), [self] {
        Screen_LevelWin* s = self.get();
        if (!s) return;
        if (!s->object().activeInHierarchy()) {
            // The screen has gone meanwhile: the reward is still the player's.
            if (AppDataManager* app = AppDataManager::Instance(s->world())) app->AddCoins(s->coinsGained_);
            return;
        }
        if (engine::ui::Text* t = s->text_coinsGained.get()) t->text = std::to_string(2 * s->coinsGained_);
        s->stopCoinsAnimation = s->startRoutine(s->CoinsAnimation(true));
        // The extra is a commit of its own: the win itself was stored when it was won.
        s->Pay();
        if (engine::SceneObject* b = s->buttonDoubleCoins.get()) b->setActive(false);
        Feedback(s->world());
    });
}

void Screen_LevelWin::Button_NextLevelClicked() {
    SetTimeScale(world(), 1.0f);
    GameManager* run = Run(world());
    if (run && run->isCutSceneLevelCompeleted) {
        engine::log::game("LOG Intersitial Ad");
        ShowInterstitial(world());
        run->StartMidLevelAgain();
        return;
    }
    // A second tap under the cover must not change the level that is about to load.
    if (ZQSceneTransitioner* t = ZQSceneTransitioner::Instance(world()); t && t->loadPending()) return;
    LevelsManager* levels = LevelsManager::Instance(world());
    AppDataManager* app = AppDataManager::Instance(world());
    if (levels && app) {
        Level* next = app->currentGameMode == LevelType::FREE ? levels->GetRandomFreeLevel()
                                                              : levels->GetNextLevel(app->currentGameMode);
        if (next) levels->currentSelectedLevel = next;
    }
    LoadScene(SceneGameplay(world()));
    Feedback(world());
}

void Screen_LevelWin::Button_RestartClicked() {
    levelscreens::LoadScene(world(), SceneGameplay(world()));
    Feedback(world());
}

void Screen_LevelWin::Button_HomeClicked() {
    SetTimeScale(world(), 1.0f);
    LoadScene(SceneMain(world()));
    Feedback(world());
}

void Screen_LevelWin::LoadScene(const std::string& sceneName) {
    levelscreens::LoadScene(world(), sceneName);
    ShowInterstitial(world());
}

}  // namespace game
