#pragma once
// Native message boxes. The choice always arrives through poll(), never inside show(), so code
// that reacts to it (opening a store page, another box) runs at the same point of the frame on
// the desktop, where the box is modal, and in tests, where a script answers.

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct MessageBoxRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class MessageBoxService {
public:
    using ChoiceCallback = std::function<void(int button)>;
    // What a box reports when it was closed without a button or could not be shown.
    static constexpr int kNoButton = -1;

    virtual ~MessageBoxService() = default;

    // Asks the player; `onChosen` later gets the index of the pressed button in `buttons`.
    // With no buttons the box gets a single "OK".
    virtual void show(std::string title, std::string message, std::vector<std::string> buttons,
                      ChoiceCallback onChosen) = 0;

    // Call once per frame on the main thread: delivers the choices made since the last call.
    void poll();

protected:
    void deliver(ChoiceCallback onChosen, int button);

private:
    struct Choice {
        ChoiceCallback callback;
        int button;
    };
    std::vector<Choice> ready_;
};

// The platform's own box through SDL. It is modal: show() returns once the player has chosen.
class SdlMessageBox final : public MessageBoxService {
public:
    explicit SdlMessageBox(SDL_Window* parent = nullptr) : parent_(parent) {}
    void show(std::string title, std::string message, std::vector<std::string> buttons, ChoiceCallback onChosen) override;

private:
    SDL_Window* parent_;
};

// For tests and headless runs: records every box and answers from a script. A box with no
// scripted answer stays open until press() is called.
class ScriptedMessageBox final : public MessageBoxService {
public:
    void show(std::string title, std::string message, std::vector<std::string> buttons, ChoiceCallback onChosen) override;

    void script(int button) { script_.push_back(button); }  // the answer for a later box
    void press(int button);                                   // answers the oldest open box
    bool isOpen() const { return !open_.empty(); }
    const std::vector<MessageBoxRequest>& asked() const { return asked_; }

private:
    struct Open {
        MessageBoxRequest request;
        ChoiceCallback callback;
    };
    void answer(const MessageBoxRequest& request, ChoiceCallback callback, int button);

    std::vector<int> script_;
    std::vector<Open> open_;
    std::vector<MessageBoxRequest> asked_;
};

}  // namespace engine
