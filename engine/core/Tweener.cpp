/*
 * Runs timed changes of values. value makes a shared TweenState, kept in tweens_ and in the
 * returned Tween, so settings chained onto the handle reach the running tween; the move, scale,
 * shake and count calls wrap value with their own callback. tick advances each live state and
 * calls its callback. Killing only sets a flag, and the sweep in tick or dropOrphans removes the
 * entry.
 */
#include "engine/core/Tweener.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tween Tweener::value(float from, float to, float duration, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    // Ids start at 1; a Tween without a state reports 0.
    s->id = ++lastId_;
    s->from = from;
    s->to = to;
    // A negative duration becomes zero, which tick finishes on the first advance after any delay.
    s->duration = std::max(0.0f, duration);
    s->apply = std::move(apply);
    tweens_.push_back(s);
    return Tween(s);
}

// Moves one vector of an object's transform (its position or its scale) towards `to`.
Tween Tweener::transformTo(SceneObject& object, glm::vec3 Transform::*field, const glm::vec3& to, float duration) {
    Ref<SceneObject> ref(&object);
    auto from = std::make_shared<glm::vec3>(object.transform().*field);
    // Shared pointers let the callback, whose captures are const, change the start and the flag.
    auto first = std::make_shared<bool>(true);
    Tween t = value(0, 1, duration, [ref, from, first, to, field](float k) {
        SceneObject* o = ref.get();
        if (!o) return;
        if (*first) {  // start from where the object is when the tween first runs (after a delay)
            *from = o->transform().*field;
            *first = false;
        }
        o->transform().*field = glm::mix(*from, to, k);
    });
    t.target(&object);
    return t;
}

Tween Tweener::moveTo(SceneObject& object, const glm::vec3& to, float duration) {
    return transformTo(object, &Transform::position, to, duration);
}

Tween Tweener::scaleTo(SceneObject& object, const glm::vec3& to, float duration) {
    return transformTo(object, &Transform::scale, to, duration);
}

// Unlike transformTo, the origin is taken at the call, and each step writes origin plus offset
// over whatever else moved the object.
Tween Tweener::shake(SceneObject& object, float strength, float duration) {
    Ref<SceneObject> ref(&object);
    glm::vec3 origin = object.transform().position;
    Tween t = value(0, 1, duration, [ref, origin, strength](float k) {
        SceneObject* o = ref.get();
        if (!o) return;
        // A decaying wobble; deterministic so runs repeat.
        float amount = strength * (1.0f - k);
        float phase = k * 40.0f;
        o->transform().position =
            origin + glm::vec3(std::sin(phase) * amount, std::cos(phase * 1.3f) * amount * 0.5f, 0);
        if (k >= 1.0f) o->transform().position = origin;
    });
    t.target(&object);
    return t;
}

Tween Tweener::count(int from, int to, float duration, std::function<void(int)> write) {
    // Counts a fraction and works out the number in 64-bit whole numbers: a float holds whole
    // numbers exactly only up to 16,777,216, and a coin balance can be far larger.
    const long long a = from, span = static_cast<long long>(to) - from;
    // The last step writes the exact end. Before that it rounds to nearest: 0 to 10 at k = 0.26
    // writes 3. Numbers may be skipped or repeated between frames.
    return value(0.0f, 1.0f, duration, [write = std::move(write), a, span](float k) {
        long long v = k >= 1.0f ? a + span : a + std::llround(static_cast<double>(span) * static_cast<double>(k));
        write(static_cast<int>(v));
    });
}

// With complete set, the end value is applied but onComplete is not called.
int Tweener::killKey(const void* key, bool complete) {
    int n = 0;
    for (auto& s : tweens_) {
        if (s->killed || s->finished || s->targetKey != key) continue;
        if (complete && s->apply) s->apply(s->to);
        s->killed = true;
        ++n;
    }
    return n;
}

void Tweener::tick() {
    // Callbacks may start tweens, which changes tweens_; walking a copy keeps the loop valid, and
    // new tweens first advance on the next tick.
    auto snapshot = tweens_;
    for (auto& s : snapshot) {
        if (s->killed || s->finished) continue;
        if (s->hasTarget && s->targetAlive.expired()) {
            s->killed = true;
            continue;
        }
        float dt = s->realTime ? time_.unscaledDeltaTime : time_.deltaTime;
        if (s->delay > 0.0f) {
            s->delay -= dt;
            if (s->delay > 0.0f) continue;
            // Time left over from the delay counts towards the tween: a delay of 0.1 and a frame
            // of 0.25 leave 0.15.
            dt = -s->delay;
            s->delay = 0.0f;
        }
        s->elapsed += dt;
        // The small margin stops a rounding error in the sum from costing another frame; a zero
        // duration is done at once, so the division below never sees it.
        bool loopDone = s->duration <= 0.0f || s->elapsed + 1e-6f >= s->duration;
        float progress = loopDone ? 1.0f : s->elapsed / s->duration;
        float k = ease(s->curve, progress);
        float a = s->from, b = s->to;
        if (s->apply) s->apply(a + (b - a) * k);
        if (!loopDone) continue;
        if (s->loops < 0 || s->loops > 1) {
            // loops(3) counts 3, 2, 1 and finishes at the end of the third run; a negative count
            // is never lowered.
            if (s->loops > 1) --s->loops;
            s->elapsed = 0.0f;
            if (s->yoyo) std::swap(s->from, s->to);
            continue;
        }
        // Set before the callback, so inside onComplete the tween already counts as inactive.
        s->finished = true;
        if (s->onComplete && !s->killed) s->onComplete();
    }
    std::erase_if(tweens_, [](const auto& s) { return s->killed || s->finished; });
}

void Tweener::dropOrphans() {
    // Tweens without a target are left running. The flag also tells any handle still held that its
    // tween has ended.
    for (auto& s : tweens_)
        if (s->hasTarget && s->targetAlive.expired()) s->killed = true;
    std::erase_if(tweens_, [](const auto& s) { return s->killed || s->finished; });
}

std::size_t Tweener::active() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->killed && !s->finished; }));
}

std::string withThousands(long long value, char separator) {
    bool negative = value < 0;
    // Negated as unsigned, because the lowest long long has no positive counterpart.
    unsigned long long v =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(v);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<std::size_t>(i)];
        int left = n - i - 1;
        // For 1234567 a separator follows the digits with 6 and 3 left, giving 1,234,567.
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return negative ? "-" + out : out;
}

}  // namespace engine
