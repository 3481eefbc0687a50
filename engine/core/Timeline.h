#pragma once
// A scripted sequence of timed steps on one object (cut scenes): calls at a moment, calls over a
// span with the progress 0..1, clips posed on the object's subtree, and named events that reach
// onAnimationEvent(name) of the object's components. It reports its end through onFinished.
//
//   auto& cut = cutScene.addComponent<engine::Timeline>();
//   cut.at(0.0f, [&] { truck.setActive(true); })
//      .during(0.5f, 3.0f, [&](float k) { truck.transform().position = glm::mix(a, b, k); })
//      .event(3.5f, "CutScene_End");
//   cut.onFinished.subscribe([&] { ... });
//
// With playOnEnable (the default) it plays from the start whenever its object is switched on;
// switching the object off stops it where it is. Time advances in the animation phase by the
// frame's scaled time (or real time with unscaledTime); every step due by then runs in time order,
// so a step never runs before its time and a long frame runs all it passed over.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

class Timeline : public Component {
public:
    bool playOnEnable = true;
    bool unscaledTime = false;
    Event<> onFinished;

    Timeline& at(float time, std::function<void()> step);
    Timeline& during(float start, float duration, std::function<void(float)> step);
    Timeline& clip(float start, std::shared_ptr<const AnimationClip> clip);
    Timeline& event(float time, std::string name);
    // The sequence lasts at least this long (a pause after the last step).
    void setDuration(float seconds) { minDuration_ = seconds; }
    float duration() const;

    void play();  // from the start
    void stop();  // where it is; no end is reported
    bool playing() const { return playing_; }
    bool finished() const { return finished_; }
    float time() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void onAnimate() override;

private:
    struct Step {
        float start = 0.0f;
        float length = 0.0f;  // 0: a single call
        std::function<void()> call;
        std::function<void(float)> progress;
        std::shared_ptr<const AnimationClip> clip;
        std::string event;
        bool done = false;
        std::size_t nextClipEvent = 0;
    };
    Timeline& add(Step step);
    // Runs the steps due by time_; false when a step stopped, restarted or switched off the timeline.
    bool runSteps();

    std::vector<Step> steps_;
    float minDuration_ = 0.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    bool finished_ = false;
    int plays_ = 0;  // counts play() calls, so a step that restarts the timeline ends the old pass
};

}  // namespace engine
