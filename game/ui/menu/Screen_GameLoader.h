#pragma once
// The loader panel that greets the player: it waits for a tap. A tap runs the callback given to
// Show, if any, or else closes the topmost screen (the loader, laid over the main menu). On a
// stack of one screen it does nothing: closing the only screen would quit the game.

#include "engine/core/Component.h"

#include <functional>

namespace game {

class Screen_GameLoader : public engine::Component {
public:
    using TapToContinueAction = std::function<void()>;

    void Show(TapToContinueAction continueAction);
    void Button_TapToContinueClicked();

    void onEnable() override { continueAction = nullptr; }

private:
    TapToContinueAction continueAction;
};

}  // namespace game
