/*
 * Runs the rating prompt: Show keeps the application identifier and empties the stars, a star
 * click redraws the row and records the number, and submit uses that number to decide about the
 * store page.
 */
#include "game/ui/menu/Screen_RatingPopUp.h"

#include "engine/ui/Image.h"
#include "game/services/AppSettings.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"

namespace game {

void Screen_RatingPopUp::Show(const std::string& pbundleID) {
    bundleID = pbundleID;
    Clear();
}

void Screen_RatingPopUp::Clear() {
    for (auto& ref : stars)
        if (engine::ui::Image* i = ref.get()) i->picture = starEmpty;
}

void Screen_RatingPopUp::Button_StarClicked(int starNumber) {
    Clear();
    // Clearing first lets a rating go down: after 5, a click on star 2 leaves only images 0 and 1
    // full.
    for (int i = 0; i < starNumber && i < static_cast<int>(stars.size()); ++i)
        if (engine::ui::Image* image = stars[static_cast<std::size_t>(i)].get()) image->picture = starFull;
    starsGiven = starNumber;
    PlayButtonFeedback(world());
}

void Screen_RatingPopUp::Button_NotNowClicked() {
    if (GUIManager* gui = GUIManager::Instance(world())) gui->Back();
    PlayButtonFeedback(world());
}

void Screen_RatingPopUp::Button_SubmitClicked() {
    const int given = starsGiven;
    // The address is read before going back: Back may be the last thing this scene does.
    engine::World& w = world();
    if (GUIManager* gui = GUIManager::Instance(world())) gui->Back();
    PlayButtonFeedback(world());
    // Ratings of 4 and 5 pass; 3 and below, or the initial 0, open nothing.
    if (given > 3) OpenAddress(w, Settings(w).storeAppDetailsAddress + bundleID, "the game's store page");
}

}  // namespace game
