/*
 * Runs the stored callback on a tap, or else goes back one screen if at least two are stacked.
 */
#include "game/ui/menu/Screen_GameLoader.h"

#include "engine/core/Log.h"
#include "game/ui/framework/GUIManager.h"

namespace game {

// Call this after the panel is enabled, since onEnable clears the callback.
void Screen_GameLoader::Show(TapToContinueAction action) { continueAction = std::move(action); }

void Screen_GameLoader::Button_TapToContinueClicked() {
    if (continueAction) {
        continueAction();
        return;
    }
    GUIManager* gui = GUIManager::Instance(world());
    if (!gui) return;
    if (gui->stackDepth() < 2) {
        engine::log::info("Menu", "the loader is the only screen; a tap does not quit the game");
        return;
    }
    gui->Back();
}

}  // namespace game
