/*
 * Fills in the WaitState that RoutineScheduler polls: each awaitable notes its kind, its deadline
 * or predicate, and the current frame. Recording the frame is what stops even a 0 s wait from
 * resuming within the same frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

#include <exception>

namespace engine {

// Rethrows to learn the exception's type. Once it returns, the coroutine reaches its final suspend
// and the scheduler retires it as finished.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("Routine", std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        log::error("Routine", "a routine stopped on an unknown exception");
    }
}

namespace {
WaitState& stateOf(Routine::Handle h) { return h.promise().wait; }
// Valid only after start() has set the scheduler; the initial suspend keeps the body from waiting
// earlier.
const Time& timeOf(Routine::Handle h) { return h.promise().scheduler->time(); }
}  // namespace

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& w = stateOf(h);
    w.kind = WaitKind::RealSeconds;
    w.until = timeOf(h).unscaledTime + seconds;
    w.frame = timeOf(h).frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& w = stateOf(h);
    w.kind = WaitKind::ScaledSeconds;
    w.until = timeOf(h).time + seconds;
    w.frame = timeOf(h).frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = stateOf(h);
    w.kind = WaitKind::NextFrame;
    w.frame = timeOf(h).frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = stateOf(h);
    w.kind = WaitKind::Until;
    w.predicate = predicate;
    w.frame = timeOf(h).frameCount;
}

}  // namespace engine
