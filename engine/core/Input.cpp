/*
 * Collects device input between frames and turns it into a steady view for the frame. Key edges
 * and pointer events wait in the pressedNext_, releasedNext_ and pending_ members until beginFrame
 * moves them over, while held keys and axes change as soon as they are fed. A recording can read
 * the coming state and a replay can overwrite it, which has to happen before beginFrame.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::setReservedBands(float top, float bottom) {
    // Not-a-number or negative bands count as none.
    reservedTop_ = top > 0.0f ? top : 0.0f;
    reservedBottom_ = bottom > 0.0f ? bottom : 0.0f;
}

// Held to a quarter of the height at the time they are read, so a window made smaller never
// leaves the widgets without room.
float Input::reservedTop() const { return std::min(reservedTop_, std::max(screenSize_.y, 0.0f) * 0.25f); }
float Input::reservedBottom() const { return std::min(reservedBottom_, std::max(screenSize_.y, 0.0f) * 0.25f); }

// An edge is noted only when the state changes, so a repeated down raises no second press. A key
// tapped down and up between two frames shows as pressed and released in the next one, though
// keyHeld is already false.
void Input::setKey(Key k, bool down) {
    std::size_t i = index(k);
    if (down && !held_[i]) pressedNext_[i] = true;
    if (!down && held_[i]) releasedNext_[i] = true;
    held_[i] = down;
}

void Input::setAxis(Axis a, float value) {
    axes_[static_cast<std::size_t>(a)] = value;
    // Past half way a trigger is pressed; it lets go below a third, so a hand resting on it near
    // the middle does not chatter.
    const Key trigger = a == Axis::TriggerLeft ? Key::PadTriggerLeft : Key::PadTriggerRight;
    if (a != Axis::TriggerLeft && a != Axis::TriggerRight) return;
    // With these limits a pull of 0.6 presses, easing back to 0.4 keeps it held, and 0.3 lets go.
    if (!held_[index(trigger)] && value > 0.5f) setKey(trigger, true);
    if (held_[index(trigger)] && value < 0.33f) setKey(trigger, false);
}

namespace {

// Key 70, for example, is bit 6 of word 1.
void SetBit(std::array<std::uint64_t, 2>& words, std::size_t i) { words[i / 64] |= std::uint64_t{1} << (i % 64); }
bool Bit(const std::array<std::uint64_t, 2>& words, std::size_t i) { return (words[i / 64] >> (i % 64)) & 1u; }

}  // namespace

Input::KeyState Input::packed(const std::array<bool, kKeys>& held, const std::array<bool, kKeys>& pressed,
                              const std::array<bool, kKeys>& released) {
    static_assert(kKeys <= 128, "one bit per key in two words");
    KeyState k;
    for (std::size_t i = 0; i < kKeys; ++i) {
        if (held[i]) SetBit(k.held, i);
        if (pressed[i]) SetBit(k.pressed, i);
        if (released[i]) SetBit(k.released, i);
    }
    return k;
}

Input::KeyState Input::comingKeys() const { return packed(held_, pressedNext_, releasedNext_); }

Input::KeyState Input::frameKeys() const { return packed(held_, pressed_, released_); }

// Writes the edges directly instead of going through setKey, which would work them out again from
// the held keys. Axes are not part of this and stay as fed.
void Input::replaceComing(const std::vector<PointerEvent>& pointers, const KeyState& keys) {
    pending_ = pointers;
    for (std::size_t i = 0; i < kKeys; ++i) {
        held_[i] = Bit(keys.held, i);
        pressedNext_[i] = Bit(keys.pressed, i);
        releasedNext_[i] = Bit(keys.released, i);
    }
}

void Input::beginFrame() {
    pressed_ = pressedNext_;
    released_ = releasedNext_;
    pressedNext_.fill(false);
    releasedNext_.fill(false);
    frame_.swap(pending_);
    // After the swap this holds the previous frame's events, which would otherwise come round
    // again.
    pending_.clear();
    for (const PointerEvent& e : frame_) {
        // An entry stays after its pointer lifts, so the last position can still be read.
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == e.id; });
        if (it == pointers_.end()) {
            pointers_.push_back({e.id, false, e.position});
            it = pointers_.end() - 1;
        }
        it->position = e.position;
        if (e.phase == PointerPhase::Down) it->held = true;
        if (e.phase == PointerPhase::Up) it->held = false;
    }
}

void Input::dropFrameEvents() {
    pressed_.fill(false);
    released_.fill(false);
    frame_.clear();
    // Only a new Down sets this again; a Move from a finger still on the screen does not.
    for (PointerState& p : pointers_) p.held = false;
}

bool Input::pointerHeld(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return p.held;
    return false;
}

glm::vec2 Input::pointerPosition(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return p.position;
    return {0, 0};
}

}  // namespace engine
