#pragma once
// Resumes routines whose wait is over, once per frame, walking a snapshot so a routine may start
// or stop others (or switch off its own owner) while it runs.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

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
        bool stopped = false;
        bool resuming = false;
    };

    bool due(const Entry& e) const;
    void resume(Entry& e);
    void sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
    int depth_ = 0;  // nested resumes (a routine starting another that runs at once)
};

}  // namespace engine
