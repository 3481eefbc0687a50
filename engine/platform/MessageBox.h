#pragma once
// Message boxes. The choice always arrives through poll(), never inside show(), so code that
// reacts to it (opening a store page, another box) runs at the same point of the frame in the
// window, where the game draws the box itself, and in tests, where a script answers. No box is
// ever modal to the frame loop: a box that blocked the calling thread would stop the game and
// leave it deaf to being asked to quit.

#include <functional>
#include <string>
#include <vector>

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

// Boxes that stay open, without stopping anything, until press() answers the oldest. The
// window draws the open box as the game's own pop-up and presses it on a click, so frames go on
// (and the game can quit) while the player thinks.
class PendingMessageBox : public MessageBoxService {
public:
    void show(std::string title, std::string message, std::vector<std::string> buttons,
              ChoiceCallback onChosen) override;

    void press(int button);  // answers the oldest open box
    bool isOpen() const { return !open_.empty(); }
    // The box on screen (the oldest open one); none when nothing is open.
    const MessageBoxRequest* current() const { return open_.empty() ? nullptr : &open_.front().request; }

protected:
    void answer(const MessageBoxRequest& request, ChoiceCallback callback, int button);

private:
    struct Open {
        MessageBoxRequest request;
        ChoiceCallback callback;
    };
    std::vector<Open> open_;
};

// For tests and headless runs: records every box and answers from a script. A box with no
// scripted answer stays open until press() is called.
class ScriptedMessageBox final : public PendingMessageBox {
public:
    void show(std::string title, std::string message, std::vector<std::string> buttons,
              ChoiceCallback onChosen) override;

    void script(int button) { script_.push_back(button); }  // the answer for a later box
    const std::vector<MessageBoxRequest>& asked() const { return asked_; }

private:
    std::vector<int> script_;
    std::vector<MessageBoxRequest> asked_;
};

}  // namespace engine
