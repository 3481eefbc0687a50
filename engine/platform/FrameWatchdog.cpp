/*
 * A background thread watches the frame loop and steps in when it stalls. The loop reports through
 * frameBegan() and frameEnded(), which publish a frame number and start time in atomics, while
 * FrameStage records under its own lock what is being done. At each poll the thread warns once
 * about a frame that runs too long, and ends the process when a quit signal has gone unanswered
 * past the grace time.
 */
#include "engine/platform/FrameWatchdog.h"

#include "engine/core/Log.h"
#include "engine/platform/QuitSignals.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t kDetailLength = 80;

struct StageSlot {
    std::mutex mutex;
    const char* stage = nullptr;
    std::array<char, kDetailLength + 1> detail{};
};

StageSlot& slot() {
    static StageSlot s;
    return s;
}

std::atomic<FrameWatchdog*> current{nullptr};

long long nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

void FrameStage::mark(const char* stage, std::string_view detail) {
    StageSlot& s = slot();
    std::lock_guard lock(s.mutex);
    // Only the pointer is kept, so the text must stay valid after the call, as a string literal
    // does.
    s.stage = stage;
    // Longer details are cut: of 100 bytes the first 80 are kept, and the terminator goes to index
    // 80, the last in the array.
    const std::size_t n = std::min(detail.size(), kDetailLength);
    detail.copy(s.detail.data(), n);
    s.detail[n] = '\0';
}

void FrameStage::clear() { mark(nullptr); }

std::string FrameStage::describe() {
    StageSlot& s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.stage) return "nothing (between frames)";
    std::string out = s.stage;
    if (s.detail[0] != '\0') out.append(" (").append(s.detail.data()).append(")");
    return out;
}

FrameWatchdog::FrameWatchdog() : FrameWatchdog(Options{}) {}

FrameWatchdog::FrameWatchdog(Options options) : options_(std::move(options)) {
    if (!options_.forceExit) {
        options_.forceExit = [] {
            // _exit() skips stdio flushing, exit handlers and static destructors, so both flushes
            // must come before it.
            log::flush();
            std::fflush(stdout);
            ::_exit(0);
        };
    }
    thread_ = std::thread([this] { watch(); });
    previous_ = current.exchange(this);
}

FrameWatchdog* FrameWatchdog::active() { return current.load(); }

FrameWatchdog::~FrameWatchdog() {
    FrameWatchdog* self = this;
    // Puts the previous watchdog back only if this one is still active; a newer one stays in
    // place.
    current.compare_exchange_strong(self, previous_);
    {
        // Without the lock, the change could fall between the thread's test of stop_ and its wait,
        // and the wake-up would be missed until the next poll.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FrameWatchdog::frameBegan() {
    // Raised before the start time is stored. watch() reads the two in reverse order, so a new
    // start never comes with an old number.
    frameNumber_.fetch_add(1);
    frameStart_.store(nowNanoseconds());
}

void FrameWatchdog::frameEnded() {
    // Zero means that no frame is running, so an end without a begin is ignored.
    const long long start = frameStart_.exchange(0);
    if (start == 0) return;
    const double took = static_cast<double>(nowNanoseconds() - start) * 1e-9;
    if (took > slowest_.load()) slowest_.store(took);
    ended_.fetch_add(1);
    FrameStage::clear();
}

void FrameWatchdog::watch() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, options_.poll, [this] { return stop_; });
        if (stop_) break;
        const auto now = Clock::now();
        const long long start = frameStart_.load();
        const long frame = frameNumber_.load();
        if (start != 0 && frame != reportedFrame_) {
            const double running = static_cast<double>(nowNanoseconds() - start) * 1e-9;
            if (running > options_.slowFrameSeconds) {
                reportedFrame_ = frame;
                slowReported_.fetch_add(1);
                log::warn("Frame", "frame " + std::to_string(frame) + " has taken more than " +
                                       seconds(options_.slowFrameSeconds) + " s; it is at: " + FrameStage::describe());
            }
        }
        if (quitSignalled()) {
            // Counted from the signal's arrival where the handler noted it, else from first sight.
            if (!quitNoted_) {
                // Noted once: otherwise the fallback to the current time would move on with each
                // poll and the grace time would never run out.
                quitNoted_ = true;
                const long long at = quitSignalTime();
                quitSeen_ = at > 0 ? Clock::time_point(std::chrono::nanoseconds(at)) : now;
            }
            if (std::chrono::duration<double>(now - quitSeen_).count() > options_.quitGraceSeconds) {
                log::warn("Frame", std::string("the run did not end within ") + seconds(options_.quitGraceSeconds) +
                                       " s of " + (quitSignalNumber() == SIGINT ? "SIGINT" : "SIGTERM") +
                                       " (it is at: " + FrameStage::describe() +
                                       "); ending now, every stored value is already saved");
                options_.forceExit();
                // Reached only when a supplied forceExit returns; the thread then ends and watches
                // no more frames.
                return;
            }
        }
    }
}

}  // namespace engine
