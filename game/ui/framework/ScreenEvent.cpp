#include "game/ui/framework/ScreenEvent.h"

#include "engine/core/Log.h"

namespace game {

ScreenEvent::ScreenEvent(std::function<void()> action, std::string what)
    : state_(std::make_shared<State>(State{std::move(action), std::move(what), false})) {}

void ScreenEvent::operator()() const {
    if (!state_) return;
    if (state_->invoked) {
        engine::log::warn("Screens", "the completion of " + state_->what + " was called again; ignored");
        return;
    }
    state_->invoked = true;
    // Keep the action alive while it runs, even if the last copy of this event goes with it.
    auto keep = state_;
    if (keep->action) keep->action();
}

}  // namespace game
