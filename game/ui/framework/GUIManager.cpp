/*
 * Runs screen transitions as a chain of completions: the leaving screen's PreHide leads to hiding
 * it and changing the stack, then the next screen's PreShow leads to switching on its container
 * and calling Show. stack_ is the way back, and currentScreen_ follows its top, set only in
 * ShowStackPeek. A screen may complete late, so the steps hold a Ref to the manager and look up
 * what they need when they run. The run's code reaches the same path through the RunScreens
 * service.
 */
#include "game/ui/framework/GUIManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/gameplay/RunScreens.h"
#include "game/ui/framework/RefusalFeedback.h"

#include <memory>

#include <string>

namespace game {
namespace {

// Made inert by the manager while another screen is current over it (a pop-up).
class ScreenInputGate : public engine::ui::CanvasGroup {};

std::string nameOf(const ZQScreen& s) { return std::string(ToString(s.screenName)); }

// The run's screens, opened by whichever manager the world has when the run asks.
class ManagedRunScreens : public RunScreens {
public:
    explicit ManagedRunScreens(const engine::World& world) : world_(world) {}

    engine::SceneObject* Open(RunScreen screen) override {
        // Looked up on each call, so the service never holds on to a manager that has since been
        // destroyed.
        GUIManager* gui = GUIManager::Instance(world_);
        ZQScreen* s = gui ? gui->OpenScreenExplicitly(NameOf(screen)) : nullptr;
        return s ? &s->object() : nullptr;
    }
    void Refuse(engine::SceneObject& control, const std::string& message) override { RefuseTap(control, message); }

private:
    static ZQScreenName NameOf(RunScreen screen) {
        switch (screen) {
            case RunScreen::Hud: return ZQScreenName::Hud;
            case RunScreen::Win: return ZQScreenName::Win;
            case RunScreen::MidLevelWin: return ZQScreenName::MidLevelWin;
            case RunScreen::Lose: return ZQScreenName::Lose;
            case RunScreen::Revive: return ZQScreenName::Revive;
        }
        return ZQScreenName::None;
    }

    const engine::World& world_;
};

}  // namespace

void GUIManager::onCreate() {
    // A second manager stops here, before it can install the service or switch off screens that
    // the first one is showing.
    if (!instance_.registerOrDestroy(this)) return;
    // A RunScreens service that is already set is left in place.
    if (!world().service<RunScreens>()) world().setService<RunScreens>(std::make_shared<ManagedRunScreens>(world()));
    for (ZQScreen* s : world().findComponents<ZQScreen>(true)) screens.emplace_back(s);
    for (auto& ref : screens)
        if (ZQScreen* s = ref.get()) {
            // The container stays off until the screen's PreShow completes, so its contents are
            // not seen while it is still preparing.
            if (engine::SceneObject* c = s->container.get()) c->setActive(false);
            PrepareForInput(*s);
        }
    engine::Time& time = world().time();
    time.targetFrameRate = 60;
    time.runInBackground = false;
}

void GUIManager::PrepareForInput(ZQScreen& screen) {
    engine::SceneObject& o = screen.object();
    if (!o.getComponent<ScreenInputGate>()) o.addComponent<ScreenInputGate>();
    if (screen.fullScreen) return;
    // A pop-up's own object takes every tap that reaches it, so nothing drawn beneath it is hit.
    for (engine::ui::Graphic* g : o.getComponents<engine::ui::Graphic>())
        if (g->raycastTarget) return;
    auto& blocker = o.addComponent<engine::ui::Image>();
    // Alpha 0 keeps the blocker unseen; it is there only to be hit.
    blocker.color = {0.0f, 0.0f, 0.0f, 0.0f};
}

void GUIManager::onStart() { StartGUI(); }

void GUIManager::onDestroy() { instance_.release(this); }

ZQScreen* GUIManager::FindScreen(ZQScreenName name) const {
    for (const auto& ref : screens)
        if (ZQScreen* s = ref.get(); s && s->screenName == name) return s;
    return nullptr;
}

// Switches every screen object off before showing one, so screens left active in the scene do not
// stay visible behind the first.
void GUIManager::StartGUI() {
    for (auto& ref : screens)
        if (ZQScreen* s = ref.get()) s->object().setActive(false);
    stack_.clear();
    ZQScreen* first = nullptr;
    for (auto& ref : screens)
        if (ZQScreen* s = ref.get(); s && s->firstScreen) {
            first = s;
            break;
        }
    // With no screen marked firstScreen, the first one still alive in list order is used; with
    // none at all the stack stays empty.
    if (!first)
        for (auto& ref : screens)
            if ((first = ref.get())) break;
    if (first) PushToStackAndShow(first);
}

void GUIManager::PushToStackAndShow(ZQScreen* screen) {
    if (!screen) return;
    // A screen can be on the stack more than once: opening full screens A, B and A again gives a
    // depth of 3, and Back then leads to B.
    stack_.emplace_back(screen);
    ShowStackPeek();
}

void GUIManager::ShowStackPeek() {
    unknownRequest_ = false;
    if (stack_.empty()) return;
    currentScreen_ = stack_.back();
    ZQScreen* s = currentScreen_.get();
    if (!s) {
        engine::log::warn("Screens", "the screen on top of the stack is gone; nothing is shown");
        return;
    }
    s->object().setActive(true);
    // Needs currentScreen_ to be set already, because the gates are worked out from it.
    UpdateInputGates();
    s->onPreShow.invoke();
    engine::Ref<GUIManager> self(this);
    // The completion shows whichever screen is current when it runs, which for a late call may not
    // be the one whose PreShow was started.
    s->PreShow(ScreenEvent(
        [self] {
            GUIManager* m = self.get();
            if (!m) return;
            ZQScreen* current = m->currentScreen_.get();
            if (!current) return;
            if (engine::SceneObject* c = current->container.get()) c->setActive(true);
            current->onShow.invoke();
            current->Show();
        },
        "PreShow of " + nameOf(*s)));
}

// Leaves the stack and currentScreen_ as they are; the caller must push or pop and then show the
// new top. The object goes off last, so onHide and Hide still run on an active screen.
void GUIManager::HideCurrent() {
    ZQScreen* current = currentScreen_.get();
    if (!current) return;
    current->onHide.invoke();
    current->Hide();
    current->object().setActive(false);
}

ZQScreen* GUIManager::OpenScreenExplicitly(ZQScreenName screenName) {
    const ZQScreen* shown = stack_.empty() ? nullptr : currentScreen_.get();
    if (shown && shown->screenName == screenName) {
        // Asking for the screen already on view also ends the empty reading left by an earlier
        // unknown name.
        unknownRequest_ = false;
        return currentScreen_.get();
    }
    ZQScreen* s = FindScreen(screenName);
    if (!s) {
        // Callers go on to read the current screen object and use it as the screen they asked
        // for; it reads as empty until the next transition, so they find nothing rather than the
        // wrong screen. The stack is unchanged and Back still works on it.
        unknownRequest_ = true;
        return nullptr;
    }
    OpenScreen(&s->object());
    // A pop-up is current by now. A full screen is current only if the old screen's PreHide has
    // completed, so null can also mean that it is still on its way.
    return currentScreenName() == screenName ? currentScreen_.get() : nullptr;
}

void GUIManager::OpenScreen(engine::SceneObject* screenToOpen) {
    if (!screenToOpen) return;
    ZQScreen* requested = screenToOpen->getComponent<ZQScreen>();
    if (!requested) return;
    // The object only supplies the name and the fullScreen flag; what goes on the stack is the
    // first registered screen of that name. Unlike OpenScreenExplicitly, this does not check
    // whether that screen is already current.
    const ZQScreenName name = requested->screenName;
    ZQScreen* registered = FindScreen(name);
    if (!registered) return;  // only the scene's own screens go on the stack

    ZQScreen* current = currentScreen_.get();
    if (!requested->fullScreen || stack_.empty() || !current) {
        // A pop-up goes over the current screen; a full screen on an empty stack has nothing to
        // hide, so it is only pushed and shown.
        PushToStackAndShow(registered);
        return;
    }
    current->onPreHide.invoke();
    engine::Ref<GUIManager> self(this);
    // Captures the name rather than the screen pointer, since the screen could be destroyed before
    // a late completion.
    current->PreHide(ScreenEvent(
        [self, name] {
            GUIManager* m = self.get();
            if (!m) return;
            m->HideCurrent();
            m->PushToStackAndShow(m->FindScreen(name));
        },
        "PreHide of " + nameOf(*current)));
}

void GUIManager::Back() {
    unknownRequest_ = false;
    // The last screen is never popped: with only Main on the stack this quits, with Main and
    // Settings it returns to Main.
    if (stack_.size() < 2) {
        world().requestQuit();
        return;
    }
    ZQScreen* current = currentScreen_.get();
    if (!current) return;
    current->onPreHide.invoke();
    engine::Ref<GUIManager> self(this);
    current->PreHide(ScreenEvent(
        [self] {
            GUIManager* m = self.get();
            if (!m) return;
            m->HideCurrent();
            // Popped only after HideCurrent, and before ShowStackPeek, which takes the new top as
            // current. A screen that lay under a pop-up gets PreShow and Show again here, although
            // it was never hidden.
            if (!m->stack_.empty()) m->stack_.pop_back();
            m->ShowStackPeek();
        },
        "PreHide of " + nameOf(*current)));
}

void GUIManager::UpdateInputGates() {
    const ZQScreen* current = currentScreen_.get();
    // With no current screen every gate is open, so a lost screen does not leave the others inert.
    for (auto& ref : screens)
        if (ZQScreen* s = ref.get())
            if (auto* gate = s->object().getComponent<ScreenInputGate>()) gate->interactable = !current || s == current;
}

ZQScreenName GUIManager::currentScreenName() const {
    const ZQScreen* s = stack_.empty() || unknownRequest_ ? nullptr : currentScreen_.get();
    return s ? s->screenName : ZQScreenName::None;
}

engine::SceneObject* GUIManager::currentScreenObject() const {
    ZQScreen* s = stack_.empty() || unknownRequest_ ? nullptr : currentScreen_.get();
    return s ? &s->object() : nullptr;
}

}  // namespace game
