#pragma once
// Counts the heap allocations of the calling thread, for tests and benchmarks that hold a steady
// frame to making none. Include it in exactly one source file of a test binary: it replaces the global operator
// new and delete of the whole binary (they still allocate with malloc, only counted).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace test {

inline thread_local std::uint64_t allocationsOfThisThread = 0;

// Allocations made by this thread while `f` runs.
template <class F>
std::uint64_t allocationsDuring(F&& f) {
    const std::uint64_t before = allocationsOfThisThread;
    f();
    return allocationsOfThisThread - before;
}

inline void* countedAllocation(std::size_t n) {
    ++allocationsOfThisThread;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

inline void* countedAlignedAllocation(std::size_t n, std::align_val_t align) {
    ++allocationsOfThisThread;
    void* p = nullptr;
    const std::size_t a =
        static_cast<std::size_t>(align) < sizeof(void*) ? sizeof(void*) : static_cast<std::size_t>(align);
    if (posix_memalign(&p, a, n ? n : 1) == 0) return p;
    throw std::bad_alloc();
}

}  // namespace test

// The replacements themselves: defined here on purpose, as the one file of a binary that
// includes this header is where they belong.
// NOLINTBEGIN(misc-definitions-in-headers)
void* operator new(std::size_t n) { return test::countedAllocation(n); }
void* operator new[](std::size_t n) { return test::countedAllocation(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++test::allocationsOfThisThread;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++test::allocationsOfThisThread;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return test::countedAlignedAllocation(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return test::countedAlignedAllocation(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// NOLINTEND(misc-definitions-in-headers)
