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

void Input::setKey(Key k, bool down) {
    std::size_t i = index(k);
    if (down && !held_[i]) pressedNext_[i] = true;
    if (!down && held_[i]) releasedNext_[i] = true;
    held_[i] = down;
}

Input::KeyState Input::comingKeys() const {
    static_assert(kKeys <= 32, "one bit per key");
    KeyState k;
    for (std::size_t i = 0; i < kKeys; ++i) {
        const std::uint32_t bit = 1u << i;
        if (held_[i]) k.held |= bit;
        if (pressedNext_[i]) k.pressed |= bit;
        if (releasedNext_[i]) k.released |= bit;
    }
    return k;
}

Input::KeyState Input::frameKeys() const {
    KeyState k;
    for (std::size_t i = 0; i < kKeys; ++i) {
        const std::uint32_t bit = 1u << i;
        if (held_[i]) k.held |= bit;
        if (pressed_[i]) k.pressed |= bit;
        if (released_[i]) k.released |= bit;
    }
    return k;
}

void Input::replaceComing(const std::vector<PointerEvent>& pointers, const KeyState& keys) {
    pending_ = pointers;
    for (std::size_t i = 0; i < kKeys; ++i) {
        const std::uint32_t bit = 1u << i;
        held_[i] = (keys.held & bit) != 0;
        pressedNext_[i] = (keys.pressed & bit) != 0;
        releasedNext_[i] = (keys.released & bit) != 0;
    }
}

void Input::beginFrame() {
    pressed_ = pressedNext_;
    released_ = releasedNext_;
    pressedNext_.fill(false);
    releasedNext_.fill(false);
    frame_.swap(pending_);
    pending_.clear();
    for (const PointerEvent& e : frame_) {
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
