#pragma once
// An ordered catalogue of records that are shared by identity. Every record lives in its own
// allocation, so a pointer or reference to one stays valid while the list lives, even when more
// records are added; the list itself cannot be copied, so nobody ends up holding a look-alike
// record whose index would read as -1.

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class T>
class RecordList {
    using Storage = std::vector<std::unique_ptr<T>>;

    template <class Value, class Base>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        explicit Iterator(Base it) : it_(it) {}
        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const Iterator& other) const { return it_ == other.it_; }

    private:
        Base it_{};
    };

public:
    using iterator = Iterator<T, typename Storage::iterator>;
    using const_iterator = Iterator<const T, typename Storage::const_iterator>;

    RecordList() = default;
    RecordList(RecordList&&) noexcept = default;
    RecordList& operator=(RecordList&&) noexcept = default;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    // Moves the record into the list and answers the list's own copy.
    T& add(T record) {
        items_.push_back(std::make_unique<T>(std::move(record)));
        return *items_.back();
    }
    void clear() { items_.clear(); }

    int count() const { return static_cast<int>(items_.size()); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    T& operator[](std::size_t index) { return *items_[index]; }
    const T& operator[](std::size_t index) const { return *items_[index]; }

    // The record at index, or nullptr outside the list.
    T* at(int index) const {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    T* first() const { return at(0); }
    T* last() const { return at(count() - 1); }

    // Position of this very record (not of an equal one), or -1.
    int indexOf(const T* record) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == record) return static_cast<int>(i);
        return -1;
    }
    int indexOf(const T& record) const { return indexOf(&record); }
    bool holds(const T& record) const { return indexOf(&record) >= 0; }

    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    Storage items_;
};

}  // namespace game
