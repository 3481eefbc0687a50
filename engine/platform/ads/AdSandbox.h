#pragma once
// The common part of the two ad network sandboxes: how requests are answered (fill rate,
// latency, failures, scripted outcomes, silent or doubled answers), the queue of events that
// are delivered on a later frame of the main thread, and what is on screen.
//
// A sandbox is a world service that takes part in the frame (its late hook pumps it), so every
// event reaches the game from the frame loop, never from inside the call that caused it:
//
//     world.setService(kit); world.addSystem(*kit);    // kept for the world's whole life
//     ...                                              // tests may call pump(frame, seconds)
//     kit->closeFullScreen();                          // the close button: window, test, autopilot

#include "engine/core/World.h"
#include "engine/platform/ads/AdSandboxTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine::ads {

class AdSandbox : public System {
public:
    explicit AdSandbox(std::string network);
    ~AdSandbox() override;
    AdSandbox(const AdSandbox&) = delete;
    AdSandbox& operator=(const AdSandbox&) = delete;

    const std::string& network() const { return network_; }
    // Expires when the kit goes; holders of its events check it before unsubscribing.
    std::weak_ptr<char> lifetime() const { return self_; }

    // How requests are answered.
    void setBehaviour(const Behaviour& behaviour);  // every format
    void setBehaviour(AdFormat format, const Behaviour& behaviour);
    const Behaviour& behaviour(AdFormat format) const;
    // The next requests of the format answer these, in order, before the behaviour's rule.
    void script(AdFormat format, std::vector<Outcome> outcomes);
    void seed(std::uint64_t seed) { random_.seed(seed); }
    void setRewardedCountdown(double seconds) { rewardedCountdown_ = seconds; }
    // A full-screen advert closes by itself this long after it appeared (a rewarded video only
    // once its reward is earned); negative: it stays until closed.
    void setAutoClose(double seconds) { autoClose_ = seconds; }
    // The application is in the background: a rewarded video's count-down holds.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // What is on screen now, for the renderer.
    std::vector<BannerOnScreen> banners() const;
    const std::optional<FullScreenAdvert>& fullScreen() const { return fullScreen_; }
    // The full-screen advert's close button. False when nothing is on screen.
    bool closeFullScreen();
    // Told of each press of the close button that closed an advert (a recording of the run keeps it).
    std::function<void()> onCloseButton;

    // Requests seen per format (valid or not), for tests and diagnostics.
    int requestCount(AdFormat format) const { return requests_[index(format)]; }
    std::size_t pendingEvents() const { return pending_.size(); }

    // Frame loop: delivers every event that is due. Called by late(); tests may call it directly
    // with their own frame numbers and clock.
    void pump(std::uint64_t frame, double seconds);
    void late(World& world) override;
    // A full-screen advert on screen holds the game, as the device would (Time::held).
    bool coversScreen(const World&) const override { return fullScreen_.has_value(); }

protected:
    // Keeps scheduled work of one object apart: once the token is gone its events are dropped.
    using Token = std::shared_ptr<char>;
    using Watch = std::weak_ptr<char>;
    static Token newToken() { return std::make_shared<char>(0); }
    // For events of the kit itself (it outlives every event it schedules).
    const Token& selfToken() const { return self_; }

    // Runs `fire` on a later frame: at least `frames` (minimum 1) after the current one and at
    // least `seconds` of real time after the last pump.
    void schedule(std::function<void()> fire, int frames, double seconds, const Watch& alive);
    // Answers one request of `format`: exactly one call of deliver(loaded, error) on a later
    // frame, unless the behaviour says otherwise. `invalid` turns any fill into a failure.
    void answer(AdFormat format, const std::optional<AdError>& invalid,
                std::function<void(bool loaded, const AdError& error)> deliver, const Watch& alive);

    // Banner strips and rectangles, kept by the network's own objects.
    int newStripId() { return ++lastStripId_; }
    void setStrip(int id, const BannerOnScreen& strip, bool onScreen);
    void removeStrip(int id);

    // Full-screen presentation. present() returns false when something already covers the
    // screen. The hooks run on later frames; none runs after `alive` is gone.
    struct FullScreenHooks {
        std::function<void()> opened;
        std::function<void()> rewardEarned;  // rewarded videos, when the count-down ends
        std::function<void()> closed;
        Watch alive;
    };
    bool present(FullScreenAdvert advert, FullScreenHooks hooks);
    // The object that presented the advert went away: the advert vanishes, no event follows.
    void withdrawFullScreen(const Token& owner);

    // Delivers an event once or, in AnswerTwice mode of the format, twice on consecutive frames.
    void deliverEvent(AdFormat format, std::function<void()> fire, const Watch& alive);

    std::uint64_t currentFrame() const { return inPump_ ? frame_ : frame_ + 1; }
    virtual void beforePump(World&) {}

private:
    static std::size_t index(AdFormat f) { return static_cast<std::size_t>(f); }
    void advanceFullScreen(double dt);
    bool close();

    struct Pending {
        std::uint64_t dueFrame;
        double dueSeconds;
        std::function<void()> fire;
        std::weak_ptr<char> alive;
    };
    struct Strip {
        BannerOnScreen strip;
        bool onScreen = false;
    };

    std::string network_;
    Token self_ = newToken();
    std::array<Behaviour, kAdFormatCount> behaviour_{};
    std::array<std::deque<Outcome>, kAdFormatCount> script_{};
    std::array<int, kAdFormatCount> requests_{};
    std::mt19937_64 random_{1};
    std::vector<Pending> pending_;
    std::map<int, Strip> strips_;
    int lastStripId_ = 0;
    std::optional<FullScreenAdvert> fullScreen_;
    FullScreenHooks fullScreenHooks_;
    double rewardedCountdown_ = 5.0;
    double autoClose_ = -1.0;
    bool paused_ = false;
    std::uint64_t frame_ = 0;
    double seconds_ = 0.0;
    bool pumped_ = false;
    bool inPump_ = false;
};

}  // namespace engine::ads
