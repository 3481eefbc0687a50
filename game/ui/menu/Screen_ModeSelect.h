#pragma once
// The mode-select panel: the player highlights FREE, EASY or HARD and confirms. EASY and HARD
// open the level select, which lists that mode's levels; FREE starts a random free level at once.
//
// Two stored values remember the choice: "CURRENT_LEVELTYPE" (the mode, by the handler that ran)
// and "CurrentMode" (the highlighted button, by the index bound to it). A stored index that fits
// no highlight shows none; a stored mode outside 0..2 plays EASY.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/LevelType.h"

#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

class Screen_ModeSelect : public engine::Component {
public:
    static constexpr const char* kLevelTypeKey = "CURRENT_LEVELTYPE";
    static constexpr const char* kCurrentModeKey = "CurrentMode";

    std::vector<engine::Ref<engine::ui::Image>> hoverImage;  // one per mode button, in the scene's order

    void Button_FreeModeClicked(int currentHover);
    void Button_EasyModeClicked(int currentHover);
    void Button_HardModeClicked(int currentHover);
    void ModeSelect();

    void onEnable() override;

    // The stored mode, EASY when absent or out of range.
    LevelType StoredLevelType() const;

private:
    void ChooseMode(LevelType type, int currentHover);
    void HoverSetter(int currentHover);
    void CURRENT_LEVELTYPE(LevelType type);

    bool startingFreeLevel_ = false;  // a free level is on its way; more taps change nothing
};

}  // namespace game
