#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Sums of float frame times drift below round numbers; a wait of 1 s must end on the 50th step
// of 0.02 s, not the 51st.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId_;
    entry->owner = &owner;
    entry->handle = routine.release();
    entry->handle.promise().scheduler = this;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    RoutineHandle result{e.id};
    resume(e);
    if (depth_ == 0) sweep();
    return result;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    if (depth_ == 0) sweep();
}

bool RoutineScheduler::due(const Entry& e) const {
    const WaitState& w = e.handle.promise().wait;
    if (time_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::RealSeconds: return time_.unscaledTime + kTimeEpsilon >= w.until;
        case WaitKind::ScaledSeconds: return time_.time + kTimeEpsilon >= w.until;
        case WaitKind::Until: return !w.predicate || w.predicate();
    }
    return true;
}

void RoutineScheduler::resume(Entry& e) {
    if (e.stopped || e.resuming || !e.handle || e.handle.done()) return;
    e.resuming = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.resuming = false;
}

void RoutineScheduler::tick() {
    // Nothing is freed while routines run (sweep waits for depth 0), so the snapshot of entry
    // pointers stays valid; entries started during the pass are left for the next one.
    ++depth_;
    std::vector<Entry*> snapshot;
    snapshot.reserve(entries_.size());
    for (auto& e : entries_) snapshot.push_back(e.get());
    for (Entry* e : snapshot) {
        if (e->stopped || !e->handle || e->handle.done()) continue;
        if (due(*e)) resume(*e);
    }
    --depth_;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::sweep() {
    // Destroy finished and stopped frames, but never one that is running right now: a routine
    // that switches off its own owner keeps running until its next wait, and goes then.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        bool finished = !e->handle || e->handle.done() || e->stopped;
        if (!finished || e->resuming) return false;
        if (e->handle) e->handle.destroy();
        return true;
    });
}

std::size_t RoutineScheduler::running() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->stopped && e->handle && !e->handle.done();
    }));
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->id == handle.id && !e->stopped && e->handle && !e->handle.done();
    });
}

}  // namespace engine
