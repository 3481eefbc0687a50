#pragma once
// Timed routines as C++20 coroutines:
//
//   engine::Routine Screen::blink() {
//       co_await engine::WaitRealSeconds{0.5f};   // real time: runs out while paused
//       co_await engine::WaitSeconds{1.0f};       // scaled time: stands still at time scale 0
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[&] { return ready; }};
//   }
//   startRoutine(blink());
//
// A routine belongs to the component that started it and ends when that component is disabled or
// destroyed. It runs at once up to its first wait; every wait, even of 0 s, resumes on a later pass.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class RoutineScheduler;

enum class WaitKind { None, RealSeconds, ScaledSeconds, NextFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::uint64_t frame = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Identifies a started routine; stopping a finished one does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Awaitables. They record what the routine waits for; the scheduler decides when to resume.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
