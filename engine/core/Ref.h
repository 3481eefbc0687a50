#pragma once
// Handles that read as empty once their target is gone. Scene objects and components are freed at
// the end of a frame; anything that keeps a reference across frames keeps one of these instead of
// a raw pointer, so a late callback finds "nothing there" rather than freed memory.

#include <memory>

namespace engine {

// Owned by every object that can be referred to; dropping it (when the object is freed, or marked
// destroyed) empties every Ref that points at it.
class Lifeline {
public:
    Lifeline() : token_(std::make_shared<char>(0)) {}
    Lifeline(const Lifeline&) : token_(std::make_shared<char>(0)) {}  // a copy is a new identity
    // Keeps its own identity: the Refs to this object stay with it, none are taken from the other.
    Lifeline& operator=(const Lifeline&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

    std::weak_ptr<char> watch() const { return token_; }
    void cut() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        if (target) {
            ptr_ = target;
            token_ = target->lifeline().watch();
        } else {
            ptr_ = nullptr;
            token_.reset();
        }
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool is(const T* other) const { return get() == other && other != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
