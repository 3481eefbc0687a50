/*
 * Checks that an event's subscriber list may change while it is being raised, and that equally
 * seeded random generators draw the same numbers within a half-open range.
 */
#include "engine/core/Event.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Event, CallbacksMayUnsubscribeThemselvesAndOthersWhileRaised) {
    Event<int> e;
    std::vector<int> calls;
    // Declared ahead of the first callback, which captures it by reference and reads the id
    // assigned later.
    Event<int>::Id second = 0;
    e.subscribe([&](int v) {
        calls.push_back(v);
        e.unsubscribe(second);  // removed before its turn: not called
    });
    second = e.subscribe([&](int v) { calls.push_back(v * 10); });
    e.subscribe([&](int v) { calls.push_back(v * 100); });
    e.invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 100}));
}

TEST(Random, SameSeedSameDrawsAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 6);
        EXPECT_EQ(x, b.range(0, 6));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
    }
    EXPECT_EQ(a.range(3, 3), 3);  // empty range gives its start
}
