/*
 * Plays keyframed clips as the states of a parameter-driven machine. Each onAnimate() enters the
 * default state if none is entered, lets ready() pick a transition for take() to carry out, and
 * then advance() moves the clip on, sends the events passed and poses the tracks through
 * AnimationClip::sample(). time_, loops_ and nextEvent_ together mark the place in the clip, and
 * enter() resets them as one. Event handlers, setActive() and channel setters can run outside code
 * in the middle of this, so objects are held by Ref and entries_ is compared to notice a change of
 * state.
 */
#include "engine/core/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Sums of float frame times drift around round numbers; 50 frames of 0.02 s must reach a key at 1 s.
constexpr float kTimeSlack = 1e-5f;

// Stable, so keys with equal times keep the order given; two keys at one time in the middle of a
// track make a jump from the first value to the second.
template <class V>
void sortKeys(std::vector<Keyframe<V>>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

template <class V, class Mix>
V sampleKeys(const std::vector<Keyframe<V>>& keys, float t, Mix mix) {
    // keys must not be empty, which the track builders ensure. These two returns also leave
    // upper_bound a key on both sides of t, so next and next - 1 are in range. Keys of 0 at 0 s
    // and 1 at 0.5 s give 0.25 at 0.125 s.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    const float span = b.time - a.time;
    return mix(a.value, b.value, span > 0.0f ? (t - a.time) / span : 1.0f);
}

SceneObject* resolve(SceneObject& root, const std::string& path) { return path.empty() ? &root : root.findChild(path); }

std::string typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Int: return "integer";
        case AnimatorParameterType::Float: return "float";
    }
    return "?";
}

}  // namespace

void sendAnimationEvent(SceneObject& object, const std::string& name) {
    // Each Ref is tested just before its call, so a component that an earlier handler destroyed or
    // disabled is skipped, and one added by a handler does not get this event.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onAnimationEvent(name);
}

// ---- clips

AnimationClip& AnimationClip::position(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
    // A track without keys is dropped here, as in the other builders, because sampling reads
    // keys.front().
    if (keys.empty()) return *this;
    sortKeys(keys);
    transforms_.push_back({std::move(path), Property::Position, std::move(keys), {}});
    return *this;
}

AnimationClip& AnimationClip::rotation(std::string path, std::vector<Keyframe<glm::quat>> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    transforms_.push_back({std::move(path), Property::Rotation, {}, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::scale(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    transforms_.push_back({std::move(path), Property::Scale, std::move(keys), {}});
    return *this;
}

AnimationClip& AnimationClip::active(std::string path, std::vector<Keyframe<bool>> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    actives_.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::channel(std::function<void(float)> setter, std::vector<Keyframe<float>> keys) {
    if (keys.empty() || !setter) return *this;
    sortKeys(keys);
    channels_.push_back({std::move(setter), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string name) {
    // Inserting after equal times keeps the list sorted, with ties in the order added; eventsDue()
    // stops at the first later event and depends on that.
    auto at =
        std::upper_bound(events_.begin(), events_.end(), time, [](float t, const NamedEvent& e) { return t < e.time; });
    events_.insert(at, {time, std::move(name)});
    return *this;
}

void AnimationClip::sample(SceneObject& root, float t) const {
    // Switching an object on or off can run handlers that destroy root, so it is checked before
    // each active track. Transforms are written first, so those handlers see the new pose.
    Ref<SceneObject> alive(&root);
    for (const TransformTrack& track : transforms_) {
        SceneObject* o = resolve(root, track.path);
        if (!o) continue;
        switch (track.property) {
            case Property::Position:
                o->transform().position =
                    sampleKeys(track.vectors, t, [](auto a, auto b, float k) { return glm::mix(a, b, k); });
                break;
            case Property::Scale:
                o->transform().scale =
                    sampleKeys(track.vectors, t, [](auto a, auto b, float k) { return glm::mix(a, b, k); });
                break;
            case Property::Rotation:
                o->transform().rotation =
                    sampleKeys(track.rotations, t, [](auto a, auto b, float k) { return glm::slerp(a, b, k); });
                break;
        }
    }
    for (const ActiveTrack& track : actives_) {
        if (!alive) return;
        SceneObject* o = resolve(root, track.path);
        if (!o) continue;
        // Starting from the first key covers times before it. With off at 0.5 s and on at 1 s, 0.2
        // s gives off and 1 s gives on.
        bool value = track.keys.front().value;
        for (const auto& k : track.keys)
            if (k.time <= t) value = k.value;
        o->setActive(value);  // enable handlers may run here
    }
    for (const Channel& c : channels_)
        c.setter(sampleKeys(c.keys, t, [](float a, float b, float k) { return a + (b - a) * k; }));
}

// With events at 0, 0.5 and 1 s, next = 0 and t = 0.5 return two names and leave next at 2, so
// asking again at 0.5 returns none.
std::vector<std::string> AnimationClip::eventsDue(std::size_t& next, float t) const {
    std::vector<std::string> out;
    while (next < events_.size() && events_[next].time <= t + kTimeSlack) out.push_back(events_[next++].name);
    return out;
}

// ---- transitions

AnimatorTransition& AnimatorTransition::when(std::string p) {
    conditions.push_back({std::move(p), AnimatorCondition::Mode::If, 0.0f});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenNot(std::string p) {
    conditions.push_back({std::move(p), AnimatorCondition::Mode::IfNot, 0.0f});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenGreater(std::string p, float threshold) {
    conditions.push_back({std::move(p), AnimatorCondition::Mode::Greater, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenLess(std::string p, float threshold) {
    conditions.push_back({std::move(p), AnimatorCondition::Mode::Less, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenEquals(std::string p, int value) {
    conditions.push_back({std::move(p), AnimatorCondition::Mode::Equals, static_cast<float>(value)});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenNotEqual(std::string p, int value) {
    conditions.push_back({std::move(p), AnimatorCondition::Mode::NotEqual, static_cast<float>(value)});
    return *this;
}
AnimatorTransition& AnimatorTransition::afterExitTime(float normalizedTime) {
    // Compared with normalizedTime(), which counts loops too: 1.5 on a looping clip means halfway
    // through its second pass.
    exitTime = normalizedTime;
    return *this;
}

// ---- parameters

void Animator::addBool(const std::string& name, bool value) {
    parameters_[name] = {AnimatorParameterType::Bool, value ? 1.0f : 0.0f};
}
void Animator::addTrigger(const std::string& name) { parameters_[name] = {AnimatorParameterType::Trigger, 0.0f}; }
void Animator::addInt(const std::string& name, int value) {
    parameters_[name] = {AnimatorParameterType::Int, static_cast<float>(value)};
}
void Animator::addFloat(const std::string& name, float value) {
    parameters_[name] = {AnimatorParameterType::Float, value};
}

const Animator::Parameter* Animator::parameter(const std::string& name, AnimatorParameterType type,
                                               const char* use) const {
    auto it = parameters_.find(name);
    // A parameter of another type counts as missing, so setInteger() cannot write to a float
    // parameter.
    if (it != parameters_.end() && it->second.type == type) return &it->second;
    log::warn("Animator", "'" + object().name() + "' has no " + typeName(type) + " parameter '" + name + "' to " + use);
    return nullptr;
}

Animator::Parameter* Animator::parameter(const std::string& name, AnimatorParameterType type, const char* use) {
    return const_cast<Parameter*>(std::as_const(*this).parameter(name, type, use));
}

void Animator::setBool(const std::string& name, bool value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Bool, "set")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Bool, "read");
    return p && p->value != 0.0f;
}
void Animator::setTrigger(const std::string& name) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Trigger, "set")) p->value = 1.0f;
}
void Animator::resetTrigger(const std::string& name) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Trigger, "reset")) p->value = 0.0f;
}
bool Animator::triggerSet(const std::string& name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Trigger, "read");
    // Reading does not consume the trigger; take(), resetTrigger() and onEnable() clear it.
    return p && p->value != 0.0f;
}
void Animator::setInteger(const std::string& name, int value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Int, "set")) p->value = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Int, "read");
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::setFloat(const std::string& name, float value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Float, "set")) p->value = value;
}
float Animator::getFloat(const std::string& name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Float, "read");
    return p ? p->value : 0.0f;
}

// ---- states

void Animator::addState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed) {
    // A negative speed becomes 0, because advance() and its event index only work forwards.
    states_[name] = {std::move(clip), std::max(0.0f, speed)};
    if (defaultState_.empty()) defaultState_ = name;
}

void Animator::setDefaultState(const std::string& name) {
    if (!hasState(name)) {
        log::warn("Animator", "'" + object().name() + "' has no state '" + name + "' to start from");
        return;
    }
    defaultState_ = name;
}

AnimatorTransition& Animator::addTransition(const std::string& from, const std::string& to) {
    // A deque keeps references to its elements valid through push_back, so the returned transition
    // can still be configured after more are added. State names are not checked until enter().
    transitions_.push_back({});
    transitions_.back().from = from;
    transitions_.back().to = to;
    return transitions_.back();
}

AnimatorTransition& Animator::addTransitionFromAny(const std::string& to) { return addTransition("", to); }

const std::string& Animator::currentState() const { return entered_ ? current_ : defaultState_; }

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (!entered_ || it == states_.end()) return 0.0f;
    const AnimationClip* clip = it->second.clip.get();
    // Without a playing length the state counts as finished, so exit times up to 1 pass at once.
    // Otherwise, 2 loops and 0.5 s into a 2 s clip give 2.25.
    if (!clip || clip->duration <= 0.0f) return 1.0f;
    return static_cast<float>(loops_) + time_ / clip->duration;
}

void Animator::play(const std::string& state) { enter(state); }

void Animator::enter(const std::string& state) {
    if (!hasState(state)) {
        log::warn("Animator", "'" + object().name() + "' has no state '" + state + "'");
        return;
    }
    current_ = state;
    entered_ = true;
    time_ = 0.0f;
    loops_ = 0;
    nextEvent_ = 0;
    // Counted even when the same state is entered again, so advance() notices a restart made by a
    // handler and abandons the old pass.
    ++entries_;
}

bool Animator::holds(const AnimatorCondition& c) const {
    auto it = parameters_.find(c.parameter);
    // An unknown parameter fails the condition, IfNot included, and nothing is logged.
    if (it == parameters_.end()) return false;
    const float v = it->second.value;
    switch (c.mode) {
        case AnimatorCondition::Mode::If: return v != 0.0f;
        case AnimatorCondition::Mode::IfNot: return v == 0.0f;
        case AnimatorCondition::Mode::Greater: return v > c.threshold;
        case AnimatorCondition::Mode::Less: return v < c.threshold;
        // Rounded, since the parameter's type is not checked here: a float of 1.6 equals 2.
        case AnimatorCondition::Mode::Equals: return std::lround(v) == std::lround(c.threshold);
        case AnimatorCondition::Mode::NotEqual: return std::lround(v) != std::lround(c.threshold);
    }
    return false;
}

bool Animator::ready(const AnimatorTransition& t) const {
    if (!t.from.empty() && t.from != current_) return false;
    if (t.from.empty() && t.to == current_) {
        // From any state into the state already playing only restarts it on a trigger, or a held
        // bool would restart it every frame.
        bool usesTrigger = std::any_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
            auto it = parameters_.find(c.parameter);
            return it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger;
        });
        if (!usesTrigger) return false;
    }
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    // all_of is true for an empty list, so a transition with no conditions is ready as soon as its
    // exit time, if it has one, is reached.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return holds(c); });
}

void Animator::take(const AnimatorTransition& t) {
    // Triggers are cleared on use, so one that is set once does not drive a second transition in
    // the next phase.
    for (const AnimatorCondition& c : t.conditions) {
        auto it = parameters_.find(c.parameter);
        if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
    }
    enter(t.to);
}

bool Animator::advance(float dt) {
    auto it = states_.find(current_);
    if (it == states_.end()) return true;
    const std::shared_ptr<const AnimationClip> clip = it->second.clip;  // kept while handlers run
    const float step = dt * it->second.speed;
    if (!clip || clip->duration <= 0.0f) {
        time_ += step;
        return true;
    }
    Ref<Animator> self(this);
    const int entry = entries_;
    // self comes first: if a handler destroyed this animator, the other two tests would read a
    // dead object.
    auto stillHere = [&] { return self && isActiveAndEnabled() && entries_ == entry; };
    auto fire = [&](float to) {
        // nextEvent_ has already moved past the whole batch when the first handler runs. Once a
        // handler stops the pass, the rest of the batch is dropped, and no member may be touched
        // after a false result.
        for (const std::string& name : clip->eventsDue(nextEvent_, to)) {
            sendAnimationEvent(object(), name);
            if (!stillHere()) return false;
        }
        return true;
    };
    float target = time_ + step;
    if (clip->loop) {
        // A long frame over a short loop: raise the events of a few loops, skip the rest.
        if (target > clip->duration * 8.0f) target = std::fmod(target, clip->duration) + clip->duration;
        // Each turn sends the current loop's remaining events and restarts the index. In a 1 s
        // clip at 0.9 with a step of 0.3, target 1.2 sends events up to 1, then becomes 0.2 with
        // one more loop counted. The max catches a target that the slack let through just short of
        // the end.
        while (target + kTimeSlack >= clip->duration) {
            if (!fire(clip->duration)) return false;
            target = std::max(0.0f, target - clip->duration);
            ++loops_;
            nextEvent_ = 0;
        }
    } else if (target + kTimeSlack >= clip->duration) {
        // time_ stays at the end, so normalizedTime() is exactly 1 and the last pose is written
        // again each phase.
        target = clip->duration;
    }
    // Events go out before time_ and the pose change, so a handler reading stateTime() gets the
    // value from before this step.
    if (!fire(target)) return false;
    time_ = target;
    clip->sample(object(), time_);
    // Setters and enable handlers may have run inside sample(), so the check is made again.
    return stillHere();
}

void Animator::onEnable() {
    // This only marks the machine as not entered; the first onAnimate() enters the default, so
    // states can still be added after the component is enabled.
    entered_ = false;
    current_.clear();
    for (auto& [name, p] : parameters_)
        if (p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
}

void Animator::onAnimate() {
    if (states_.empty()) return;
    if (!entered_) enter(defaultState_);
    const Time& t = world().time();
    const float dt = unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    const AnimatorTransition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (const AnimatorTransition& tr : transitions_)
            if ((pass == 0) == tr.from.empty() && ready(tr)) {
                chosen = &tr;
                break;
            }
    // Taking the transition before advancing gives the new state this frame's dt and pose at once.
    // At most one is taken per phase, so going from A through B to C needs two.
    if (chosen) take(*chosen);
    advance(dt);
}

}  // namespace engine
