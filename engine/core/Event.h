#pragma once
// A list of callbacks raised by code: the scene events of screens and buttons, and the game's own
// notifications. Raising walks a snapshot, so a callback may subscribe or unsubscribe anything.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id subscribe(Callback callback) {
        Id id = ++lastId_;
        entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }

    void unsubscribe(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }

    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    void invoke(Args... args) const {
        auto snapshot = entries_;
        for (const Entry& e : snapshot) {
            // Skip callbacks removed by an earlier callback of the same raise.
            bool stillThere = false;
            for (const Entry& live : entries_) stillThere = stillThere || live.id == e.id;
            if (stillThere) (*e.callback)(args...);
        }
    }

    void operator()(Args... args) const { invoke(args...); }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Callback> callback;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

}  // namespace engine
