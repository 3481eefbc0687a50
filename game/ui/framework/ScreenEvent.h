#pragma once
// The completion signal the screen manager hands to a screen's PreShow and PreHide. The first
// call runs the manager's next step at once, inside the call; any later call (of this one or of a
// copy) is ignored with a log line, so a screen that completes twice cannot run a transition
// twice. An empty event does nothing.

#include <functional>
#include <memory>
#include <string>

namespace game {

class ScreenEvent {
public:
    ScreenEvent() = default;
    // `what` names the phase for the log ("PreShow of Main").
    explicit ScreenEvent(std::function<void()> action, std::string what = "a screen phase");

    void operator()() const;
    void Invoke() const { (*this)(); }

    bool invoked() const { return state_ && state_->invoked; }
    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    struct State {
        std::function<void()> action;
        std::string what;
        bool invoked = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace game
