/*
 * Collects choices from open or scripted boxes and hands them to their callbacks once per frame. A
 * box waits in a first-in, first-out queue for a press, or takes the next scripted number at once;
 * both routes check the number and queue it for poll(). Nothing here is locked, so all calls
 * belong on one thread.
 */
#include "engine/platform/MessageBox.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kArea = "MessageBox";

void ensureAButton(std::vector<std::string>& buttons) {
    if (buttons.empty()) buttons.push_back("OK");
}

}  // namespace

void MessageBoxService::poll() {
    // A callback may show the next box; that one's choice waits for the next poll.
    std::vector<Choice> now;
    // The swap also keeps the loop valid: a deliver() made from a callback grows ready_, not the
    // vector being walked.
    now.swap(ready_);
    for (Choice& c : now)
        if (c.callback) c.callback(c.button);
}

void MessageBoxService::deliver(ChoiceCallback onChosen, int button) {
    ready_.push_back({std::move(onChosen), button});
}

void PendingMessageBox::show(std::string title, std::string message, std::vector<std::string> buttons,
                             ChoiceCallback onChosen) {
    ensureAButton(buttons);
    open_.push_back({MessageBoxRequest{std::move(title), std::move(message), std::move(buttons)}, std::move(onChosen)});
}

void PendingMessageBox::press(int button) {
    if (open_.empty()) {
        log::warn(kArea, "press() with no box open");
        return;
    }
    Open box = std::move(open_.front());
    open_.erase(open_.begin());
    answer(box.request, std::move(box.callback), button);
}

void PendingMessageBox::answer(const MessageBoxRequest& request, ChoiceCallback callback, int button) {
    // With two buttons, 0, 1 and kNoButton pass; 2 is logged and becomes kNoButton, so the
    // callback still runs.
    if (button != kNoButton && (button < 0 || button >= static_cast<int>(request.buttons.size()))) {
        log::warn(kArea, "answer " + std::to_string(button) + " is not a button of \"" + request.title + "\"");
        button = kNoButton;
    }
    deliver(std::move(callback), button);
}

void ScriptedMessageBox::show(std::string title, std::string message, std::vector<std::string> buttons,
                              ChoiceCallback onChosen) {
    ensureAButton(buttons);
    // Copied because the arguments may still be moved below, and taken after the default button is
    // added.
    asked_.push_back(MessageBoxRequest{title, message, buttons});
    if (!script_.empty()) {
        int button = script_.front();
        script_.erase(script_.begin());
        answer(asked_.back(), std::move(onChosen), button);
        return;
    }
    PendingMessageBox::show(std::move(title), std::move(message), std::move(buttons), std::move(onChosen));
}

}  // namespace engine
