/*
 * Plays a list of steps kept sorted by start time. The builder calls all go through add(); play()
 * only resets the state, and onAnimate() then advances the clock and has runSteps() run what is
 * due. A step's callback may add steps, restart, stop or destroy the timeline, so runSteps()
 * copies what it calls and checks after each step whether its pass still counts.
 */
#include "engine/core/Timeline.h"

#include "engine/core/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Timeline& Timeline::add(Step step) {
    step.start = std::max(0.0f, step.start);
    step.length = std::max(0.0f, step.length);
    // upper_bound places a new step after those with the same start, so equal times run in the
    // order they were added.
    auto at =
        std::upper_bound(steps_.begin(), steps_.end(), step.start, [](float t, const Step& s) { return t < s.start; });
    steps_.insert(at, std::move(step));
    return *this;
}

Timeline& Timeline::at(float time, std::function<void()> step) {
    Step s;
    s.start = time;
    s.call = std::move(step);
    return add(std::move(s));
}

Timeline& Timeline::during(float start, float duration, std::function<void(float)> step) {
    Step s;
    s.start = start;
    s.length = duration;
    s.progress = std::move(step);
    return add(std::move(s));
}

Timeline& Timeline::clip(float start, std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return *this;
    Step s;
    s.start = start;
    s.length = std::max(0.0f, clip->duration);
    s.clip = std::move(clip);
    return add(std::move(s));
}

Timeline& Timeline::event(float time, std::string name) {
    Step s;
    s.start = time;
    s.event = std::move(name);
    return add(std::move(s));
}

float Timeline::duration() const {
    float end = minDuration_;
    // Steps are sorted by start, not end, so all are checked: spans 0 to 5 and 1 to 2 end at 5.
    for (const Step& s : steps_) end = std::max(end, s.start + s.length);
    return end;
}

void Timeline::play() {
    for (Step& s : steps_) {
        s.done = false;
        s.nextClipEvent = 0;
    }
    time_ = 0.0f;
    playing_ = true;
    finished_ = false;
    ++plays_;
}

void Timeline::stop() { playing_ = false; }

void Timeline::onEnable() {
    if (playOnEnable) play();
}

void Timeline::onDisable() { playing_ = false; }

bool Timeline::runSteps() {
    Ref<Timeline> self(this);
    const int pass = plays_;
    // self is tested first, so members are read only while the timeline still exists; plays_ tells
    // a restart from the pass under way.
    auto stillHere = [&] { return self && playing_ && plays_ == pass && isActiveAndEnabled(); };
    // Index loop: a step may add further steps (they join at their time on a later pass).
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].done || steps_[i].start > time_ + 1e-5f) continue;
        Step& s = steps_[i];
        const float into = time_ - s.start;
        const bool over = into + 1e-5f >= s.length;
        // Marked before the callback runs, because adding a step can reallocate steps_ and leave s
        // dangling.
        if (over) s.done = true;
        if (s.call) {
            auto call = s.call;  // the step may add steps and move this one
            call();
        } else if (s.progress) {
            auto progress = s.progress;
            // A step from 0.5 lasting 3 gets (2 - 0.5) / 3 = 0.5 at time 2; its last call gets
            // exactly 1, even when a long frame overshoots.
            progress(over || s.length <= 0.0f ? 1.0f : std::clamp(into / s.length, 0.0f, 1.0f));
        } else if (s.clip) {
            const auto clip = s.clip;
            const float t = over ? clip->duration : std::min(std::max(into, 0.0f), clip->duration);
            // Names are gathered while s is still valid, and sent only after the clip has posed
            // the object.
            const std::vector<std::string> names = clip->eventsDue(s.nextClipEvent, t);
            clip->sample(object(), t);
            for (const std::string& n : names) {
                if (!stillHere()) return false;
                sendAnimationEvent(object(), n);
            }
        } else if (!s.event.empty()) {
            const std::string name = s.event;
            sendAnimationEvent(object(), name);
        }
        if (!stillHere()) return false;
    }
    return true;
}

void Timeline::onAnimate() {
    if (!playing_) return;
    const Time& t = world().time();
    time_ += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    if (!runSteps()) return;
    if (time_ + 1e-5f >= duration()) {
        time_ = duration();
        playing_ = false;
        // State is settled before the event, so a handler that calls play() is not overwritten.
        finished_ = true;
        onFinished.invoke();
    }
}

}  // namespace engine
