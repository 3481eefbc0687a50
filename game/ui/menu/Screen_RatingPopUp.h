#pragma once
// The rating prompt, a pop-up: five stars, not now, and submit. Submitting four or five stars
// opens the game's page in the store (the address from the settings with the application
// identifier appended); fewer stars, no stars or not now only close the prompt. The rating is
// neither stored nor sent anywhere.

#include "engine/core/Ref.h"
#include "game/ui/menu/MenuScreen.h"

#include <string>
#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

class Screen_RatingPopUp : public MenuScreen {
public:
    std::vector<engine::Ref<engine::ui::Image>> stars;  // from the first star; five in the layout
    std::string starEmpty;
    std::string starFull;

    using MenuScreen::Show;
    void Show(const std::string& pbundleID);

    void Button_StarClicked(int starNumber);
    void Button_NotNowClicked();
    void Button_SubmitClicked();

    int rating() const { return starsGiven; }

private:
    void Clear();

    int starsGiven = 0;
    std::string bundleID;
};

}  // namespace game
