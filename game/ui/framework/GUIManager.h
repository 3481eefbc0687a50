#pragma once
// The screen manager of one scene: finds every screen when it is created, shows the first screen
// on its first frame, opens screens by name or by object onto a stack and goes back down it.
// It is the only code that switches screen objects on and off.
//
// Each completion a screen receives is one-shot (see ScreenEvent), and the manager's next step
// runs inside it: with the game's screens, which complete at once, a whole transition has run by
// the time OpenScreenExplicitly or Back returns.
//
// While a pop-up is up, the screens beneath it take no input: the pop-up's object catches every
// tap that reaches it, and every screen other than the current one is made inert.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Singleton.h"
#include "game/ui/framework/ZQScreen.h"
#include "game/ui/framework/ZQScreenName.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class GUIManager : public engine::Component {
public:
    static GUIManager* Instance(const engine::World& world) { return instance_.get(world); }

    // Every screen of the scene when the manager was created, in discovery order.
    std::vector<engine::Ref<ZQScreen>> screens;

    // Opens the first registered screen of that name, unless a screen of that name is current.
    // Returns the current screen if it now carries that name (the transition has run), otherwise
    // nothing: an unknown name opens nothing, and a screen that completes later is not current
    // yet. Callers check it. After an unknown name the current screen reads as empty (None, no
    // object) until the next transition or Back, which still work on the unchanged stack.
    ZQScreen* OpenScreenExplicitly(ZQScreenName screenName);
    // Opens the screen carried by that object (what buttons wired to a screen object call).
    void OpenScreen(engine::SceneObject* screenToOpen);
    // Hides the top screen and shows the one below; with fewer than two screens on the stack it
    // quits the application instead.
    void Back();

    // None while the stack is empty.
    ZQScreenName currentScreenName() const;
    // Empty while the stack is empty.
    engine::SceneObject* currentScreenObject() const;
    // The current screen as a screen class, or nothing when there is none or it is another class.
    template <class T>
    T* currentScreenAs() const {
        return unknownRequest_ ? nullptr : dynamic_cast<T*>(currentScreen_.get());
    }
    std::size_t stackDepth() const { return stack_.size(); }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void StartGUI();
    void PushToStackAndShow(ZQScreen* screen);
    void ShowStackPeek();
    ZQScreen* FindScreen(ZQScreenName name) const;
    void HideCurrent();
    void UpdateInputGates();
    void PrepareForInput(ZQScreen& screen);

    std::vector<engine::Ref<ZQScreen>> stack_;
    engine::Ref<ZQScreen> currentScreen_;
    bool unknownRequest_ = false;  // the last open request named no screen of this scene

    static constexpr InstanceSlot<GUIManager> instance_{};
};

}  // namespace game
