#include "game/ui/framework/PlaceholderScreen.h"

#include "engine/ui/Text.h"
#include "game/ui/framework/TopBar.h"

namespace game {

void PlaceholderScreen::PreShow(ScreenEvent onComplete) {
    ++preShows;
    onComplete();
}

void PlaceholderScreen::Show() { ++shows; }

void PlaceholderScreen::PreHide(ScreenEvent onComplete) {
    ++preHides;
    onComplete();
}

void PlaceholderScreen::Hide() { ++hides; }

void PlaceholderScreen::onEnable() {
    if (TopBar* bar = TopBar::Instance())
        if (engine::ui::Text* t = bar->text_topBarTitle.get()) t->text = text_Title;
}

}  // namespace game
