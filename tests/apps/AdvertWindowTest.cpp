// The level-start interstitial in the real window, as a desktop player meets it: started from the
// level select's button, the advert covers the level while the game holds still under it; the
// player closes it with a finger on its X, and then the count-down runs, a finger on Gas drives
// and Escape pauses. Events go in through SDL's own queue, as the system would send them.

#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/render/AdOverlay.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/apps/WindowEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdio>
#include <functional>

namespace {

using namespace game;
using namespace windowtest;

bool AdvertUp(engine::World& w) {
    return w.service<engine::ads::AdMobSandbox>()->fullScreen() ||
           w.service<engine::ads::IronSourceSandbox>()->fullScreen();
}

}  // namespace

TEST(AdvertWindow, TheLevelStartInterstitialHoldsTheLevelAndEveryControlWorksOnceItIsClosed) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    LaunchOptions o;
    o.headless = false;
    o.contentDir = testsupport::playableContent(dir.path());
    o.windowWidth = 800;  // a software renderer plays a small window in real time
    o.windowHeight = 450;
    GameApp a(o);
    a.start();
    engine::World& w = a.world();
    Prefs(w).setInt("Drag", 0);  // the drag hint learnt, so pausing works
    AppDataManager::Instance(a.world())->currentGameMode = LevelType::EASY;
    Prefs(w).setInt("CURRENT_LEVELTYPE", static_cast<int>(LevelType::EASY));
    // One window for the whole run, as a player has; each frame the script takes the next step.
    ZQAdsManager* ads = ZQAdsManager::Instance(a.world());
    enum class Step { Loading, LevelSelect, Play, Covered, UnderAdvert, Close, Hud, Gas, Escape, Done };
    Step step = Step::Loading;
    int at = 0;  // frames into the current step
    double shown = 0.0;
    glm::vec2 play{}, gas{};
    float throttle = 0.0f, timeUnder = -1.0f;
    ZQScreenName screenUnder = ZQScreenName::None, screenAfterKeys = ZQScreenName::None, paused = ZQScreenName::None;
    bool advertAfterKeys = false;
    const glm::vec4 close = engine::AdOverlay::closeButton({800.0f, 450.0f});
    const glm::vec2 closeAt{close.x + close.z / 2, close.y + close.w / 2};
    auto next = [&](Step s) { step = s, at = 0; };
    auto screen = [&a] { return GUIManager::Instance(a.world())->currentScreenName(); };
    a.runWindow(100000, {}, [&] {
        ++at;
        switch (step) {
            case Step::Loading:
                if (!ads->interstitialQueue.empty())
                    GUIManager::Instance(a.world())->OpenScreenExplicitly(ZQScreenName::LevelSelect),
                        next(Step::LevelSelect);
                if (at > 600) return true;
                break;
            case Step::LevelSelect:
                if (at == 4) play = CentreOf(w, "Button_PlayNextLevel"), Finger(SDL_FINGERDOWN, 2, play);
                if (at == 5) Finger(SDL_FINGERUP, 2, play), next(Step::Play);
                break;
            case Step::Play:
                if (AdvertUp(w)) shown = w.time().unscaledTime, next(Step::Covered);
                if (at > 60) return true;
                break;
            case Step::Covered:
                // Longer than the cover and the whole count-down would take.
                if (w.time().unscaledTime - shown < 6.0) break;
                screenUnder = screen();
                if (GameManager* run = GameManager::Instance(a.world()))
                    timeUnder = run->currentLevel->levelTime - run->timer;
                // Escape and a finger on the game under the advert.
                KeyEvent(SDLK_ESCAPE, true), Finger(SDL_FINGERDOWN, 5, {40.0f, 200.0f});
                next(Step::UnderAdvert);
                break;
            case Step::UnderAdvert:
                if (at == 1) KeyEvent(SDLK_ESCAPE, false), Finger(SDL_FINGERUP, 5, {40.0f, 200.0f});
                if (at == 6) screenAfterKeys = screen(), advertAfterKeys = AdvertUp(w), next(Step::Close);
                break;
            case Step::Close:
                if (at == 1) Finger(SDL_FINGERDOWN, 3, closeAt);
                if (at == 2) Finger(SDL_FINGERUP, 3, closeAt), next(Step::Hud);
                break;
            case Step::Hud:
                if (engine::ui::wouldReach(w, "Button_Throttle"))
                    gas = CentreOf(w, "Button_Throttle"), Finger(SDL_FINGERDOWN, 6, gas), next(Step::Gas);
                if (at > 600) return true;
                break;
            case Step::Gas:
                if (at > 4)
                    if (engine::DrivingControls* c = GameManager::Instance(a.world())->controls())
                        throttle = std::max(throttle, c->output().throttle);
                if (at == 12) Finger(SDL_FINGERUP, 6, gas), next(Step::Escape);
                break;
            case Step::Escape:
                if (at == 4) KeyEvent(SDLK_ESCAPE, true);
                if (at == 5) KeyEvent(SDLK_ESCAPE, false);
                if (at == 10) paused = screen(), next(Step::Done);
                break;
            case Step::Done: return true;
        }
        return false;
    });
    ASSERT_EQ(step, Step::Done) << "the script stopped at step " << static_cast<int>(step);
    ASSERT_EQ(w.sceneName(), "GamePlay");
    EXPECT_EQ(screenUnder, ZQScreenName::HudStart) << "the count-down ran under the advert";
    EXPECT_EQ(timeUnder, 0.0f) << "the clock ran under the advert";
    EXPECT_TRUE(advertAfterKeys) << "the finger or Escape closed the advert";
    EXPECT_EQ(screenAfterKeys, ZQScreenName::HudStart) << "Escape or the finger reached the game under the advert";
    EXPECT_GT(throttle, 0.9f) << "a finger on Gas did nothing";
    EXPECT_EQ(paused, ZQScreenName::Pause) << "Escape did not pause";
}
