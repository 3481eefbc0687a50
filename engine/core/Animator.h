#pragma once
// Animators: a small state machine over procedural clips, driven by named parameters.
//
//   auto cover = std::make_shared<engine::AnimationClip>(1.0f);
//   cover->channel([ref](float a) { if (auto* g = ref.get()) g->setAlpha(a); }, {{0, 0}, {0.5f, 1}})
//         .event(1.0f, "Covered");
//   auto& anim = overlay.addComponent<engine::Animator>();
//   anim.addTrigger("start");
//   anim.addState("Idle");
//   anim.addState("Cover", cover);
//   anim.addTransition("Idle", "Cover").when("start");
//   anim.setTrigger("start");  // the next animation phase enters "Cover"
//
// A clip holds keyframed tracks (local position, rotation, scale; switching objects on and off;
// a float channel handed to a setter) on the animator's object or its children by path, and named
// events that reach onAnimationEvent(name) of every component of the animator's object.
//
// Each animation phase (Component::onAnimate) the animator first takes at most one transition
// whose conditions hold (triggers used by it are consumed), then advances the current state's
// clip by the frame's scaled time (or real time with unscaledTime), raising the events passed
// and posing the tracks. Switching transitions is immediate; there is no cross-fade.
//
// When the animator becomes enabled it starts over from its default state (the first state added
// unless set) and forgets pending triggers; boolean, integer and float values are kept.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

template <class V>
struct Keyframe {
    float time = 0.0f;
    V value{};
};

// Calls onAnimationEvent(name) on the live, enabled components of the object (a snapshot, so a
// handler may add or remove components).
void sendAnimationEvent(SceneObject& object, const std::string& name);

class AnimationClip {
public:
    explicit AnimationClip(float duration = 1.0f, bool loop = false) : duration(duration), loop(loop) {}

    float duration;
    bool loop;

    // Tracks on the object at `path` below the animated object ("" for the object itself, "a/b"
    // for a grandchild). Keys are sorted by time when added; values between keys are interpolated
    // (rotation along the shortest arc), and before the first or after the last key they hold.
    AnimationClip& position(std::string path, std::vector<Keyframe<glm::vec3>> keys);
    AnimationClip& rotation(std::string path, std::vector<Keyframe<glm::quat>> keys);
    AnimationClip& scale(std::string path, std::vector<Keyframe<glm::vec3>> keys);
    // Switches the object on or off: the value of the last key at or before the time.
    AnimationClip& active(std::string path, std::vector<Keyframe<bool>> keys);
    // A float handed to the setter (alpha, fill amount, volume...). The setter must check that
    // whatever it writes to still exists.
    AnimationClip& channel(std::function<void(float)> setter, std::vector<Keyframe<float>> keys);
    AnimationClip& event(float time, std::string name);

    // Poses every track at time t on the subtree of root; paths that are missing are skipped.
    void sample(SceneObject& root, float t) const;
    // Names of the events due by time t, starting from index `next` (0 at the start of a pass
    // through the clip), which moves past them. Indexes rather than time ranges, so float time
    // sums that land a hair short or long of an event still raise it exactly once.
    std::vector<std::string> eventsDue(std::size_t& next, float t) const;

private:
    enum class Property { Position, Rotation, Scale };
    struct TransformTrack {
        std::string path;
        Property property;
        std::vector<Keyframe<glm::vec3>> vectors;
        std::vector<Keyframe<glm::quat>> rotations;
    };
    struct ActiveTrack {
        std::string path;
        std::vector<Keyframe<bool>> keys;
    };
    struct Channel {
        std::function<void(float)> setter;
        std::vector<Keyframe<float>> keys;
    };
    struct NamedEvent {
        float time;
        std::string name;
    };
    std::vector<TransformTrack> transforms_;
    std::vector<ActiveTrack> actives_;
    std::vector<Channel> channels_;
    std::vector<NamedEvent> events_;
};

enum class AnimatorParameterType { Bool, Trigger, Int, Float };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

class AnimatorTransition {
public:
    // A bool parameter that is true, or a trigger that is set (and is consumed when taken).
    AnimatorTransition& when(std::string parameter);
    AnimatorTransition& whenNot(std::string parameter);
    AnimatorTransition& whenGreater(std::string parameter, float threshold);
    AnimatorTransition& whenLess(std::string parameter, float threshold);
    AnimatorTransition& whenEquals(std::string parameter, int value);
    AnimatorTransition& whenNotEqual(std::string parameter, int value);
    // Waits until the source state has played this much of its clip (1 = once through; a state
    // without a clip counts as played through).
    AnimatorTransition& afterExitTime(float normalizedTime);

    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

class Animator : public Component {
public:
    bool unscaledTime = false;  // run on real time (overlays that must move while paused)

    // Parameters. Setting or reading a name that was not added, or with another type, is logged
    // and ignored (reads give false or 0).
    void addBool(const std::string& name, bool value = false);
    void addTrigger(const std::string& name);
    void addInt(const std::string& name, int value = 0);
    void addFloat(const std::string& name, float value = 0.0f);
    bool hasParameter(const std::string& name) const { return parameters_.count(name) > 0; }
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool triggerSet(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;

    // States and transitions. Transitions are tried in the order added, those from any state first.
    void addState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
    void setDefaultState(const std::string& name);
    AnimatorTransition& addTransition(const std::string& from, const std::string& to);
    AnimatorTransition& addTransitionFromAny(const std::string& to);
    bool hasState(const std::string& name) const { return states_.count(name) > 0; }

    // Playback.
    const std::string& currentState() const;
    float stateTime() const { return time_; }
    float normalizedTime() const;  // grows past 1 with each loop
    // Enters a state at once, from its start.
    void play(const std::string& state);

    void onEnable() override;
    void onAnimate() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value = 0.0f;  // bools and triggers as 0 or 1
    };
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
    };

    Parameter* parameter(const std::string& name, AnimatorParameterType type, const char* use);
    const Parameter* parameter(const std::string& name, AnimatorParameterType type, const char* use) const;
    bool holds(const AnimatorCondition& c) const;
    bool ready(const AnimatorTransition& t) const;
    void take(const AnimatorTransition& t);
    void enter(const std::string& state);
    // Advances the current state; false when an event handler switched this animator off.
    bool advance(float dt);

    std::map<std::string, Parameter> parameters_;
    std::map<std::string, State> states_;
    std::string defaultState_;
    std::deque<AnimatorTransition> transitions_;
    std::string current_;
    bool entered_ = false;
    float time_ = 0.0f;  // seconds into the current state's clip (within the current loop)
    int loops_ = 0;      // completed loops of the current state
    std::size_t nextEvent_ = 0;
    int entries_ = 0;  // counts state entries, so a handler that changes state stops the pass
};

}  // namespace engine
