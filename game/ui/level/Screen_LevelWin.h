#pragma once
// The win screen, for a completed level (Win) and for a completed mid-level stage (MidLevelWin):
// it records the run (best time, stars), reveals the stars one by one, shows the coins won with a
// short coin animation and pays them, offers to double them for a rewarded video, and leads on to
// the next level (or back into the run after a stage), a restart or the main menu.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/level/LevelScreenKit.h"

#include <array>
#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class Screen_LevelWin : public InstantScreen, public LevelWinView {
public:
    // The win leads on only through its own buttons (its top bar has no back button); back must
    // not return to the finished run's HUD.
    Screen_LevelWin() { backKey = BackKey::Nothing; }

    static constexpr float kPayoutDelaySeconds = 0.75f;
    static constexpr float kStarStepSeconds = 0.5f;
    static constexpr float kStarGrowSeconds = 0.3f;
    static constexpr float kCoinStepSeconds = 0.1f;

    engine::Ref<engine::ui::Text> text_currentLevel;
    engine::Ref<engine::ui::Text> text_bestTime;
    engine::Ref<engine::ui::Text> text_currentTime;
    engine::Ref<engine::ui::Text> text_coinsGained;
    engine::Ref<engine::ui::Text> text_coinsDoubled;
    engine::Ref<engine::SceneObject> buttonNewRecord;
    engine::Ref<engine::SceneObject> buttonDoubleCoins;
    std::array<engine::Ref<engine::ui::Image>, 3> image_starFill;
    std::vector<engine::Ref<engine::ui::Image>> image_coinsPrefabList;
    std::vector<engine::Ref<engine::ui::Image>> image_coinsPrefabListDouble;

    using ZQScreen::Show;
    void Show(Level* level, float levelTime, int coinGained, int achievedStars) override;

    void Button_NextLevelClicked();
    void Button_RestartClicked();
    void Button_HomeClicked();
    void Button_DoubleCoinsClicked();

    int coinsGained() const { return coinsGained_; }
    // Payouts stored whose count-up on the top bar has not started yet.
    int pendingCountUps() const { return pendingCountUps_; }

    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine ShowAchievedStars(int achieveStar);
    engine::Routine CoinsAnimation(bool doubled);
    // The top bar counts from `from` to the stored balance, kPayoutDelaySeconds after a payout.
    engine::Routine CountUpAfterDelay(int from);
    void Fill(Level* level, float levelTime, int coinGained, int achievedStars);
    // Stores the coins won at once and starts the count-up.
    void Pay();
    void LoadScene(const std::string& sceneName);

    int coinsGained_ = 0;
    int pendingCountUps_ = 0;
    int countFrom_ = 0;  // the balance before the oldest payout not counted up yet
    engine::RoutineHandle stopCoinsAnimation;
};

}  // namespace game
