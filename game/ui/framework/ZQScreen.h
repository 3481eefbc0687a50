#pragma once
// The base of every screen. The screen manager (GUIManager) is the only caller of the four
// phases; a screen never shows or hides itself, it asks the manager.
//
//   PreShow(onComplete)  the screen's object has just been switched on; call onComplete once
//                        when ready (before returning, or later)
//   Show()               the content object is on
//   PreHide(onComplete)  the screen is about to leave; call onComplete once when done
//   Hide()               right before the manager switches the object off
//
// Work that must happen every time the screen comes into view goes into onEnable, undoing it into
// onDisable.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/ScreenEvent.h"
#include "game/ui/framework/ZQScreenName.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class ZQScreen : public engine::Component {
public:
    ZQScreenName screenName = ZQScreenName::None;
    // True: opening it hides the current screen first. False: a pop-up over the current screen,
    // which stays shown beneath it and takes no input while the pop-up is up.
    bool fullScreen = true;
    bool firstScreen = false;
    // The visible content, switched on once PreShow completes; may be empty.
    engine::Ref<engine::SceneObject> container;

    // What the device's back button (Escape, a pad's B) does while this screen is on view:
    //   Manager  the screen manager's Back (on a scene's first screen that quits)
    //   Button   presses this screen's own button named backButton, as a tap would, so it does
    //            exactly what that button does and nothing when a tap would not reach it now
    //   Nothing  the screen has no way back
    enum class BackKey { Manager, Button, Nothing };
    BackKey backKey = BackKey::Manager;
    std::string backButton;

    // Scene callbacks, raised by the manager just before the phase of the same name.
    engine::Event<> onPreShow;
    engine::Event<> onShow;
    engine::Event<> onPreHide;
    engine::Event<> onHide;

    virtual void PreShow(ScreenEvent onComplete) = 0;
    virtual void Show() = 0;
    virtual void PreHide(ScreenEvent onComplete) = 0;
    virtual void Hide() = 0;

    // Completes a phase after waitTime seconds of real time (it runs out while the game is
    // paused). The wait belongs to this screen: switched off before it ends, it never completes.
    void CallCompleteEvent(ScreenEvent screenEvent, float waitTime);
    // Switches obj on or off after waitTime seconds of real time, never during the call itself.
    void ToggleObject(engine::SceneObject* obj, float waitTime, bool isActive);

private:
    engine::Routine CompleteAfter(ScreenEvent screenEvent, float waitTime);
    engine::Routine ToggleAfter(engine::Ref<engine::SceneObject> obj, float waitTime, bool isActive);
};

}  // namespace game
