#pragma once
// Keeps an eye on the frame loop from a thread of its own, so that a frame which never returns
// (a graphics driver stuck in a draw, a buffer swap that never comes back) cannot hold the player
// hostage:
//   - a frame that takes longer than `slowFrameSeconds` is logged once, with what it was doing
//     when it was seen (the stage the renderer last marked);
//   - once SIGTERM or SIGINT has arrived, a run that has not ended `quitGraceSeconds` later is
//     ended on the spot with status 0. Every stored value is already durable when its setter
//     returns, so nothing of the player's progress is lost by not unwinding.
//
// The loop marks each frame's start and end; the renderer marks its stages through
// `FrameStage::mark`. Both are cheap enough to call for every draw.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

// What the frame in progress is doing right now, readable from another thread. The stage is a
// string literal; the detail (a mesh's name, say) is copied and cut to a short length.
class FrameStage {
public:
    static void mark(const char* stage, std::string_view detail = {});
    // "stage (detail)", or "stage" alone.
    static std::string describe();
    // Between frames: nothing is being drawn.
    static void clear();
};

class FrameWatchdog {
public:
    struct Options {
        double slowFrameSeconds = 2.0;
        double quitGraceSeconds = 1.2;
        // How often the watching thread looks; tests shorten nothing else.
        std::chrono::milliseconds poll{100};
        // Ends the process when a quit signal is not honoured in time. The default flushes the
        // log and calls _exit(0); tests put in their own.
        std::function<void()> forceExit;
    };

    explicit FrameWatchdog(Options options);
    FrameWatchdog();
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    void frameBegan();
    void frameEnded();

    // The watchdog the process runs, if any (the one made last that still lives).
    static FrameWatchdog* active();

    // Frames that were reported as slow so far (each at most once).
    int slowFramesReported() const { return slowReported_.load(); }
    // The longest frame that has ended, in seconds, and how many frames ended.
    double slowestFrameSeconds() const { return slowest_.load(); }
    long framesEnded() const { return ended_.load(); }

private:
    void watch();

    Options options_;
    using Clock = std::chrono::steady_clock;
    std::atomic<long long> frameStart_{0};  // nanoseconds since the clock's epoch; 0 between frames
    std::atomic<long> frameNumber_{0};
    std::atomic<long> ended_{0};
    std::atomic<double> slowest_{0.0};
    std::atomic<int> slowReported_{0};
    long reportedFrame_ = -1;  // watching thread only
    Clock::time_point quitSeen_{};
    bool quitNoted_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
    FrameWatchdog* previous_ = nullptr;
};

}  // namespace engine
