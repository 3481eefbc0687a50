#pragma once
// What the player did this frame, from whatever device: the window's event pump, a test's script
// or the autopilot all feed the same queues, so the game cannot tell them apart.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int id = 0;  // finger or mouse button
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0};  // window pixels, origin top left
};

enum class Key {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Enter,
    Backspace,
    H,
    E,
    Q,
    R,
    P,
    F,
    C,
    // A gamepad's buttons, held and pressed like keys.
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    // Stored in the player's bindings by value: new keys go at the end.
    B,
    G,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeftStick,
    PadRightStick,
    // A trigger pulled past half way reads as a held button (its pull stays an axis).
    PadTriggerLeft,
    PadTriggerRight,
    Count
};

enum class Axis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input {
public:
    // Feeding.
    void pushPointer(const PointerEvent& e) { pending_.push_back(e); }
    void setKey(Key k, bool down);
    void setAxis(Axis a, float value);
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }
    // Bands along the top and bottom of the screen, in pixels, that the widget trees keep clear of
    // (an advert strip sits there). Each is held to a quarter of the screen's height.
    void setReservedBands(float top, float bottom);

    // Reading.
    bool keyHeld(Key k) const { return held_[index(k)]; }
    bool keyPressed(Key k) const { return pressed_[index(k)]; }    // went down this frame
    bool keyReleased(Key k) const { return released_[index(k)]; }  // went up this frame
    float axis(Axis a) const { return axes_[static_cast<std::size_t>(a)]; }
    glm::vec2 screenSize() const { return screenSize_; }
    float reservedTop() const;
    float reservedBottom() const;
    // The part of the screen the widgets lay out in: the screen less the reserved bands, starting
    // reservedTop() pixels down.
    glm::vec2 layoutSize() const { return {screenSize_.x, screenSize_.y - reservedTop() - reservedBottom()}; }
    const std::vector<PointerEvent>& pointerEvents() const { return frame_; }
    bool pointerHeld(int id = 0) const;
    glm::vec2 pointerPosition(int id = 0) const;

    // What has been fed for the coming frame, and the keys as they will stand in it: a recording
    // keeps them, and a replay puts them back in place of what the devices fed.
    struct KeyState {
        // One bit per Key: bit N of word N / 64 is Key N.
        std::array<std::uint64_t, 2> held{}, pressed{}, released{};
        bool operator==(const KeyState&) const = default;
    };
    const std::vector<PointerEvent>& pendingPointers() const { return pending_; }
    KeyState comingKeys() const;
    // The keys as they stand in this frame (held, and the edges of this frame).
    KeyState frameKeys() const;
    void replaceComing(const std::vector<PointerEvent>& pointers, const KeyState& keys);
    const std::array<float, static_cast<std::size_t>(Axis::Count)>& axes() const { return axes_; }

    // Frame loop: moves what was fed into this frame's view, and clears the edges of the last.
    void beginFrame();
    // Frame loop, after beginFrame: this frame's pointer events and key edges are not the game's
    // (something covers the screen). Held keys stay held; every pointer counts as lifted.
    void dropFrameEvents();
    // This frame's key presses are spent (a key being bound to an action): nobody else sees them.
    void consumeKeyPresses() { pressed_.fill(false); }

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    // The held keys with the given edges, one bit per key.
    static KeyState packed(const std::array<bool, kKeys>& held, const std::array<bool, kKeys>& pressed,
                           const std::array<bool, kKeys>& released);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{}, pressedNext_{}, releasedNext_{};
    std::array<float, static_cast<std::size_t>(Axis::Count)> axes_{};
    std::vector<PointerEvent> pending_, frame_;
    struct PointerState {
        int id;
        bool held;
        glm::vec2 position;
    };
    std::vector<PointerState> pointers_;
    glm::vec2 screenSize_{1920, 1080};
    float reservedTop_ = 0.0f, reservedBottom_ = 0.0f;
};

}  // namespace engine
