#include "engine/platform/MessageBox.h"

#include "engine/core/Log.h"

#include <SDL.h>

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
    now.swap(ready_);
    for (Choice& c : now)
        if (c.callback) c.callback(c.button);
}

void MessageBoxService::deliver(ChoiceCallback onChosen, int button) { ready_.push_back({std::move(onChosen), button}); }

void SdlMessageBox::show(std::string title, std::string message, std::vector<std::string> buttons, ChoiceCallback onChosen) {
    ensureAButton(buttons);
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = parent_;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();

    int chosen = kNoButton;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        log::error(kArea, std::string("could not show the box \"") + title + "\": " + SDL_GetError());
        chosen = kNoButton;
    }
    if (chosen < 0 || chosen >= static_cast<int>(buttons.size())) chosen = kNoButton;
    deliver(std::move(onChosen), chosen);
}

void ScriptedMessageBox::show(std::string title, std::string message, std::vector<std::string> buttons, ChoiceCallback onChosen) {
    ensureAButton(buttons);
    MessageBoxRequest request{std::move(title), std::move(message), std::move(buttons)};
    asked_.push_back(request);
    if (!script_.empty()) {
        int button = script_.front();
        script_.erase(script_.begin());
        answer(request, std::move(onChosen), button);
        return;
    }
    open_.push_back({std::move(request), std::move(onChosen)});
}

void ScriptedMessageBox::press(int button) {
    if (open_.empty()) {
        log::warn(kArea, "press() with no box open");
        return;
    }
    Open box = std::move(open_.front());
    open_.erase(open_.begin());
    answer(box.request, std::move(box.callback), button);
}

void ScriptedMessageBox::answer(const MessageBoxRequest& request, ChoiceCallback callback, int button) {
    if (button != kNoButton && (button < 0 || button >= static_cast<int>(request.buttons.size()))) {
        log::warn(kArea, "scripted answer " + std::to_string(button) + " is not a button of \"" + request.title + "\"");
        button = kNoButton;
    }
    deliver(std::move(callback), button);
}

}  // namespace engine
