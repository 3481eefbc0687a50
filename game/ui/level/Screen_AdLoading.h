#pragma once
// A short advert break inside a running level: the game and its clock stand still, the rectangle
// advert replaces the banner for three seconds, then an interstitial is asked for and the game
// goes on where it was.

#include "engine/core/Routine.h"
#include "game/ui/level/LevelScreenKit.h"

namespace game {

class Screen_AdLoading : public InstantScreen {
public:
    // The advert break ends on its own; back cannot cut it short.
    Screen_AdLoading() { backKey = BackKey::Nothing; }

    static constexpr float kBreakSeconds = 3.0f;
    static constexpr float kAfterInterstitialSeconds = 0.1f;

    void Show() override;
    void Hide() override;

    void onDisable() override;

    bool breakRunning() const { return running_; }

private:
    engine::Routine HideAdLoader();

    bool running_ = false;
    float scaleBefore_ = 1.0f;
    bool pausedBefore_ = false;
};

}  // namespace game
