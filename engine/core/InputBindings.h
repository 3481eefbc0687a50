#pragma once
// Which keys and pad buttons do what. Every action a player can take from a keyboard or a gamepad
// (driving and moving through the menus) has its keys on each device, and whoever acts on a key
// asks here instead of naming the key, so a player who moves the throttle to another key moves it
// for every reader at once. The defaults are the game's layout; a binding two actions share is a
// conflict that both of them show, and neither takes the key from the other.
//
// While a new key is awaited (beginCapture) the bindings, installed as a system ahead of the
// others, take the first key or button of that device pressed in a frame and swallow every key
// press of that frame, so the key being bound does not also act (Escape does not go back, the
// pad's A does not press the focused button). A touch or click cancels the wait, and so does the
// other device's back button (B while a keyboard key is awaited, Escape while a pad button is).
//
// Keys are stored by their Key value; a binding's code (encode/decode) holds up to two keys.

#include "engine/core/Input.h"
#include "engine/core/World.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace engine {

enum class Action {
    SteerLeft,
    SteerRight,
    Throttle,
    Brake,
    Handbrake,
    Gear,
    Camera,
    Pause,
    Horn,
    MenuUp,
    MenuDown,
    MenuLeft,
    MenuRight,
    Select,
    Back,
    Count
};

enum class Device { Keyboard, Gamepad };

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

class InputBindings : public System {
public:
    static constexpr std::size_t kMaxKeys = 2;  // keys per action and device

    InputBindings();

    // The world's bindings, made (with the defaults) and added to the frame on first use.
    static InputBindings& install(World& world);
    // The world's bindings, or the defaults where none were installed.
    static const InputBindings& of(const World& world);
    static const InputBindings& defaults();

    std::span<const Key> keys(Action action, Device device) const;
    // The action on that device answers to this key alone from now on.
    void bind(Action action, Device device, Key key);
    void clear(Action action, Device device);
    void reset();  // the defaults, on both devices
    bool operator==(const InputBindings& other) const { return slots_ == other.slots_; }

    // A key of this action on this device is bound to another action too.
    bool conflicting(Action action, Device device) const;

    bool held(const Input& in, Action action) const;
    bool pressed(const Input& in, Action action) const;
    // How far the action is pressed, 0 to 1: a key counts 1 while held, a trigger its pull.
    float amount(const Input& in, Action action) const;
    // The pull of the triggers bound to the action (0 when none is), apart from its keys.
    float triggerPull(const Input& in, Action action) const;
    // Any of the action's keys other than a trigger held.
    bool keyHeld(const Input& in, Action action) const;

    // Waiting for a new key.
    void beginCapture(Action action, Device device);
    void cancelCapture() { capture_.reset(); }
    bool capturing() const { return capture_.has_value(); }
    std::optional<Action> captureAction() const;
    std::optional<Device> captureDevice() const;
    // The key the last capture ended with, once (the binding is already made).
    std::optional<Key> takeCaptured();

    void input(World& world) override;

    // Up to two keys as one number (0: none), and back.
    int encode(Action action, Device device) const;
    void decode(Action action, Device device, int code);

    static Device deviceOf(Key key);
    static bool isTrigger(Key key) { return key == Key::PadTriggerLeft || key == Key::PadTriggerRight; }
    static const char* keyName(Key key);
    static const char* actionName(Action action);  // "STEER LEFT", ...
    static const char* actionId(Action action);    // "SteerLeft", ...: stable, for stored names and objects

private:
    struct Slot {
        std::array<Key, kMaxKeys> keys{};
        std::size_t count = 0;
        bool operator==(const Slot& o) const {
            if (count != o.count) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (keys[i] != o.keys[i]) return false;
            return true;
        }
    };
    Slot& slot(Action a, Device d) { return slots_[static_cast<std::size_t>(a)][d == Device::Gamepad ? 1 : 0]; }
    const Slot& slot(Action a, Device d) const {
        return slots_[static_cast<std::size_t>(a)][d == Device::Gamepad ? 1 : 0];
    }
    std::array<std::array<Slot, 2>, kActionCount> slots_{};
    struct Capture {
        Action action;
        Device device;
    };
    std::optional<Capture> capture_;
    std::optional<Key> captured_;
};

}  // namespace engine
