/*
 * Simulates an advert network's timing and keeps what is on screen. Requests and screen changes
 * put callbacks into one queue, and pump() runs those whose frame and time have come and whose
 * owner still exists, then ages the full-screen advert. Ageing may queue the reward and the close,
 * which go out in a later pump. Frame number and clock are shared by all of this and only move
 * forward.
 */
#include "engine/platform/ads/AdSandbox.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::ads {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Rectangle: return "rectangle";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded video";
    }
    return "advert";
}

AdSandbox::AdSandbox(std::string network) : network_(std::move(network)) {}

AdSandbox::~AdSandbox() = default;

void AdSandbox::setBehaviour(const Behaviour& behaviour) {
    for (Behaviour& b : behaviour_) b = behaviour;
}

void AdSandbox::setBehaviour(AdFormat format, const Behaviour& behaviour) { behaviour_[index(format)] = behaviour; }

const Behaviour& AdSandbox::behaviour(AdFormat format) const { return behaviour_[index(format)]; }

void AdSandbox::script(AdFormat format, std::vector<Outcome> outcomes) {
    auto& q = script_[index(format)];
    // Appended, so outcomes left from an earlier script are used up first.
    q.insert(q.end(), outcomes.begin(), outcomes.end());
}

void AdSandbox::schedule(std::function<void()> fire, int frames, double seconds, const Watch& alive) {
    Pending p;
    // Outside a pump currentFrame() is one past the last pumped frame. After pump 10, a call made
    // before the next pump with one frame of delay is due at 12; made by a handler inside pump 10,
    // at 11.
    p.dueFrame = currentFrame() + static_cast<std::uint64_t>(std::max(1, frames));
    // An infinite or NaN delay counts as none; otherwise the event could stay in the queue for
    // good.
    p.dueSeconds = seconds_ + (std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
    p.fire = std::move(fire);
    p.alive = alive;
    pending_.push_back(std::move(p));
}

void AdSandbox::deliverEvent(AdFormat format, std::function<void()> fire, const Watch& alive) {
    const bool twice = behaviour(format).mode == AnswerMode::AnswerTwice;
    schedule(fire, 1, 0.0, alive);
    if (twice) schedule(fire, 2, 0.0, alive);
}

void AdSandbox::answer(AdFormat format, const std::optional<AdError>& invalid,
                       std::function<void(bool, const AdError&)> deliver, const Watch& alive) {
    // Counted before the early returns below, so requests that stay silent are included.
    ++requests_[index(format)];
    const Behaviour& b = behaviour(format);
    auto& scripted = script_[index(format)];

    bool loaded = false;
    AdError error{AdErrorCode::NoFill, "no fill"};
    // A scripted outcome replaces the mode's verdict, but the latency and the doubling below still
    // come from the behaviour.
    if (!scripted.empty()) {
        Outcome o = scripted.front();
        scripted.pop_front();
        if (o == Outcome::NoAnswer) return;
        loaded = o == Outcome::Load;
    } else if (b.mode == AnswerMode::NeverAnswer) {
        return;
    } else if (b.mode == AnswerMode::FailAll) {
        error = {AdErrorCode::InternalError, "the sandbox fails every request"};
    } else {
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        // The draw is at least 0, so a rate of 0 fills nothing and 0.25 about one request in four.
        // Scripted answers take no draw and leave the seeded sequence where it was.
        loaded = draw(random_) < b.fillRate;
    }
    // Applied last so that it overrides even a scripted load. A request already silenced above
    // stays silent, valid or not.
    if (invalid) {
        loaded = false;
        error = *invalid;
    }

    auto fire = [deliver = std::move(deliver), loaded, error] { deliver(loaded, error); };
    schedule(fire, b.latencyFrames, b.latencySeconds, alive);
    if (b.mode == AnswerMode::AnswerTwice) schedule(fire, b.latencyFrames + 1, b.latencySeconds, alive);
}

void AdSandbox::setStrip(int id, const BannerOnScreen& strip, bool onScreen) { strips_[id] = Strip{strip, onScreen}; }

void AdSandbox::removeStrip(int id) { strips_.erase(id); }

std::vector<BannerOnScreen> AdSandbox::banners() const {
    std::vector<BannerOnScreen> out;
    // The map is ordered by id, and ids count upwards, so banners come out in the order their ids
    // were handed out.
    for (const auto& [id, s] : strips_)
        if (s.onScreen) out.push_back(s.strip);
    return out;
}

bool AdSandbox::present(FullScreenAdvert advert, FullScreenHooks hooks) {
    if (fullScreen_) return false;
    if (advert.format == AdFormat::Rewarded) advert.countdownSeconds = std::max(0.0, rewardedCountdown_);
    advert.rewardEarned = false;
    advert.shownSeconds = 0.0;
    fullScreen_ = std::move(advert);
    fullScreenHooks_ = std::move(hooks);
    if (fullScreenHooks_.opened) schedule(fullScreenHooks_.opened, 1, 0.0, fullScreenHooks_.alive);
    return true;
}

void AdSandbox::withdrawFullScreen(const Token& owner) {
    if (fullScreen_ && fullScreenHooks_.alive.lock() == owner) {
        fullScreen_.reset();
        fullScreenHooks_ = {};
    }
}

bool AdSandbox::closeFullScreen() {
    // The automatic close calls close() directly, so onCloseButton hears only of closes made here.
    // A rewarded video closed before its count-down ends earns nothing.
    if (!close()) return false;
    if (onCloseButton) onCloseButton();
    return true;
}

bool AdSandbox::close() {
    if (!fullScreen_) return false;
    AdFormat format = fullScreen_->format;
    // Hooks are taken out before the state is cleared, as the closed event still needs its
    // callback and owner.
    FullScreenHooks hooks = std::move(fullScreenHooks_);
    fullScreen_.reset();
    fullScreenHooks_ = {};
    if (hooks.closed) deliverEvent(format, hooks.closed, hooks.alive);
    return true;
}

void AdSandbox::advanceFullScreen(double dt) {
    if (!fullScreen_) return;
    if (fullScreenHooks_.alive.expired()) {  // its object is gone
        fullScreen_.reset();
        return;
    }
    // Holds shownSeconds as well as the count-down, so automatic closing waits too, for either
    // full-screen format.
    if (paused_) return;
    FullScreenAdvert& ad = *fullScreen_;
    ad.shownSeconds += dt;
    if (ad.format == AdFormat::Rewarded && !ad.rewardEarned) {
        ad.countdownSeconds = std::max(0.0, ad.countdownSeconds - dt);
        if (ad.countdownSeconds <= 0.0) {
            ad.rewardEarned = true;
            if (fullScreenHooks_.rewardEarned)
                deliverEvent(AdFormat::Rewarded, fullScreenHooks_.rewardEarned, fullScreenHooks_.alive);
        }
    }
    const bool mayClose = ad.format != AdFormat::Rewarded || ad.rewardEarned;
    // With a 5 second count-down and automatic closing after 3, a rewarded video closes at 5, in
    // the pump that earns the reward. The reward was queued first and is delivered first. close()
    // ends the life of what ad refers to, so nothing may follow it.
    if (autoClose_ >= 0.0 && mayClose && ad.shownSeconds + 1e-9 >= autoClose_) close();
}

void AdSandbox::pump(std::uint64_t frame, double seconds) {
    // The first pump only sets the clock; later ones measure from the previous time, so this must
    // precede the update of seconds_.
    const double dt = pumped_ ? std::max(0.0, seconds - seconds_) : 0.0;
    pumped_ = true;
    frame_ = std::max(frame_, frame);
    seconds_ = std::max(seconds_, seconds);
    inPump_ = true;

    // Take what is due first: whatever the handlers schedule waits for a later frame.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) {
        // Both the frame and the time must be reached; the small margin absorbs rounding in summed
        // times.
        if (p.dueFrame <= frame_ && p.dueSeconds <= seconds_ + 1e-9)
            due.push_back(std::move(p));
        else
            later.push_back(std::move(p));
    }
    pending_ = std::move(later);
    for (Pending& p : due)
        if (!p.alive.expired()) p.fire();

    advanceFullScreen(dt);
    inPump_ = false;
}

void AdSandbox::late(World& world) {
    beforePump(world);
    pump(world.time().frameCount, world.time().unscaledTime);
}

}  // namespace engine::ads
