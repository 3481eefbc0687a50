#pragma once
// The game's random draws come from one seedable source, so a run with a fixed seed repeats.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(engine_);
    }
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
        return d(engine_);
    }
    float value01() { return range(0.0f, 1.0f); }

    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
