#pragma once
// Tweens: drive a value over a duration with an easing curve, in scaled or real time, with a
// completion callback. Each tween names a target (any object with a Lifeline); a tween whose
// target is gone stops quietly, and killing a target's tweens stops them all.
//
//   world.tweens().value(0, 1, 0.5f, [&](float v) { group.setAlpha(v); }).target(&obj).realTime();
//   world.tweens().moveTo(obj, {0, 2, 0}, 1.0f).ease(Ease::OutBack).onComplete([] { ... });

#include "engine/core/Easing.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Tweener;
struct Transform;

struct TweenState {
    std::uint64_t id = 0;
    float from = 0.0f, to = 1.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease curve = Ease::Linear;
    bool realTime = false;
    int loops = 1;      // -1: forever
    bool yoyo = false;  // alternate direction each loop
    bool killed = false;
    bool finished = false;
    const void* targetKey = nullptr;
    std::weak_ptr<char> targetAlive;
    bool hasTarget = false;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
};

// A builder over one tween; every setter returns itself for chaining.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

    template <class T>
    Tween& target(T* t) {
        if (state_ && t) {
            state_->targetKey = t;
            state_->targetAlive = t->lifeline().watch();
            state_->hasTarget = true;
        }
        return *this;
    }
    Tween& ease(Ease curve) {
        if (state_) state_->curve = curve;
        return *this;
    }
    Tween& realTime(bool on = true) {
        if (state_) state_->realTime = on;
        return *this;
    }
    Tween& delay(float seconds) {
        if (state_) state_->delay = seconds;
        return *this;
    }
    Tween& loops(int count, bool yoyo = false) {
        if (state_) {
            state_->loops = count;
            state_->yoyo = yoyo;
        }
        return *this;
    }
    Tween& onComplete(std::function<void()> callback) {
        if (state_) state_->onComplete = std::move(callback);
        return *this;
    }
    void kill() {
        if (state_) state_->killed = true;
    }
    bool active() const { return state_ && !state_->killed && !state_->finished; }
    std::uint64_t id() const { return state_ ? state_->id : 0; }

private:
    std::shared_ptr<TweenState> state_;
};

class Tweener {
public:
    explicit Tweener(const Time& time) : time_(time) {}

    // Drives a plain value from `from` to `to`.
    Tween value(float from, float to, float duration, std::function<void(float)> apply);
    // Moves an object's local position, scales it, shakes it about its position.
    Tween moveTo(SceneObject& object, const glm::vec3& to, float duration);
    Tween scaleTo(SceneObject& object, const glm::vec3& to, float duration);
    Tween shake(SceneObject& object, float strength, float duration);
    // Counts whole numbers from `from` to `to`, handing each one to `write` (for a text).
    Tween count(int from, int to, float duration, std::function<void(int)> write);

    // Kills every tween on the target; with complete set, each jumps to its end first.
    template <class T>
    int killTweensOf(const T* target, bool complete = false) {
        return killKey(target, complete);
    }

    void tick();
    // Drops the tweens whose targets are gone, advancing and completing none (a scene load does
    // this between the old scene's teardown and the new scene's build).
    void dropOrphans();
    std::size_t active() const;

private:
    Tween transformTo(SceneObject& object, glm::vec3 Transform::*field, const glm::vec3& to, float duration);
    int killKey(const void* key, bool complete);
    const Time& time_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::uint64_t lastId_ = 0;
};

// Thousands separators: 1250 -> "1,250", -5000 -> "-5,000".
std::string withThousands(long long value, char separator = ',');

}  // namespace engine
