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
    byId_.emplace(e.id, &e);
    std::vector<Entry*>& owned = byOwner_[&owner];
    e.ownerSlot = owned.size();
    owned.push_back(&e);
    RoutineHandle result{e.id};
    resume(e);
    if (depth_ == 0) collect(false);
    return result;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return;
    retire(*it->second);
    if (depth_ == 0) collect(false);
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    std::vector<Entry*> owned = std::move(it->second);
    byOwner_.erase(it);
    for (Entry* e : owned) {
        e->stopped = true;
        byId_.erase(e->id);
        retired_.push_back(e);
        ++retiredEntries_;
    }
    if (depth_ == 0) collect(false);
}

void RoutineScheduler::retire(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    byId_.erase(e.id);
    if (auto it = byOwner_.find(e.owner); it != byOwner_.end()) {
        std::vector<Entry*>& owned = it->second;
        if (e.ownerSlot < owned.size() && owned[e.ownerSlot] == &e) {
            owned[e.ownerSlot] = owned.back();
            owned[e.ownerSlot]->ownerSlot = e.ownerSlot;
            owned.pop_back();
        }
        if (owned.empty()) byOwner_.erase(it);
    }
    retired_.push_back(&e);
    ++retiredEntries_;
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
    if (e.handle.done()) retire(e);
}

void RoutineScheduler::tick() {
    // Nothing is freed while routines run (collect waits for depth 0), so entries stay where they
    // are; routines started during the pass are appended and left for the next one.
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.resuming) continue;
        if (due(e)) resume(e);
    }
    --depth_;
    if (depth_ == 0) collect(true);
}

void RoutineScheduler::collect(bool passOver) {
    // Never the frame of a routine that is running right now: a routine that switches off its own
    // owner keeps running until its next wait, and goes then.
    // A frame's locals may stop or start routines as they go: work on a batch of its own.
    std::vector<Entry*> batch;
    batch.swap(retired_);
    for (Entry* e : batch) {
        if (e->resuming) {
            retired_.push_back(e);
            continue;
        }
        Routine::Handle frame = e->handle;
        e->handle = {};
        if (frame) frame.destroy();
    }
    if (retiredEntries_ == 0 || (!passOver && retiredEntries_ * 2 < entries_.size())) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->handle; });
    retiredEntries_ = static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return e->stopped; }));
}

std::size_t RoutineScheduler::running() const { return byId_.size(); }

bool RoutineScheduler::isRunning(RoutineHandle handle) const { return byId_.count(handle.id) > 0; }

}  // namespace engine
