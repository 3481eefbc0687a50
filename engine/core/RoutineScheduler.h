#pragma once
// Resumes routines whose wait is over, once per frame, walking the routines in the order they
// were started so a routine may start or stop others (or switch off its own owner) while it runs.
//
// Starting, stopping and finding routines cost the same however many run: each routine is found
// by its handle and by its owner through indexes, and finished routines leave the list in batches
// (at the end of a pass, or once they make up half of it), never by a scan per stop.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component* owner);
    void tick();  // resumes every routine whose wait is over

    std::size_t running() const;
    bool isRunning(RoutineHandle handle) const;

    const Time& time() const { return time_; }

private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        Routine::Handle handle;
        bool stopped = false;       // stopped, or ran to its end: never resumed again
        bool resuming = false;      // running right now (its frame must not be destroyed)
        std::size_t ownerSlot = 0;  // where it sits in its owner's list while live
    };

    bool due(const Entry& e) const;
    void resume(Entry& e);
    // Takes a routine out of the indexes once it is stopped or has ended; its frame waits for
    // collect().
    void retire(Entry& e);
    // Destroys the frames of retired routines that are not running and, when enough of them have
    // gathered (or a pass is over), drops their entries. Only when no routine runs.
    void collect(bool passOver);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;                        // start order; retired ones until collected
    std::unordered_map<std::uint64_t, Entry*> byId_;                     // live routines
    std::unordered_map<const Component*, std::vector<Entry*>> byOwner_;  // live routines
    std::vector<Entry*> retired_;                                        // frames still to destroy
    std::size_t retiredEntries_ = 0;  // entries of retired routines still in entries_
    std::uint64_t lastId_ = 0;
    int depth_ = 0;  // nested resumes (a routine starting another that runs at once) and passes
};

}  // namespace engine
