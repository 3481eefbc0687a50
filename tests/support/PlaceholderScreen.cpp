/*
 * Gives screen tests a screen whose phases only count and call back at once, and a builder that
 * fills its container with a title and a column of buttons.
 */
#include "tests/support/PlaceholderScreen.h"

#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ui/framework/TopBar.h"

namespace game {

// Counts before calling back, so whatever the callback starts already sees the new number.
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
    if (TopBar* bar = TopBar::Instance(world()))
        if (engine::ui::Text* t = bar->text_topBarTitle.get()) t->text = text_Title;
}

PlaceholderScreen& MakePlaceholderScreen(engine::SceneObject& canvas, std::string objectName, ZQScreenName name,
                                         std::string title, std::initializer_list<std::string> buttons,
                                         ScreenOptions options) {
    PlaceholderScreen& screen = MakeScreen<PlaceholderScreen>(canvas, std::move(objectName), name, options);
    // Copied here, before the title is moved into the text widget below; onEnable reads this copy.
    screen.text_Title = title;
    engine::SceneObject& content = *screen.container.get();
    screen.titleText =
        &engine::ui::makeText(content, "Text_ScreenTitle", std::move(title), {0, -300}, {1200, 120}, 72.0f);
    float y = -120.0f;
    for (const std::string& b : buttons) {
        engine::ui::makeButton(content, b, ButtonLabel(b), {0, y}, {520, 110});
        // Buttons are 110 high, so a step of 140 leaves gaps of 30: y runs -120, 20, 160.
        y += 140.0f;
    }
    return screen;
}

}  // namespace game
