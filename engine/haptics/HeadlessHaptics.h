#pragma once
// Haptics for tests and headless runs: nothing is felt, every pattern asked for is recorded.

#include "engine/haptics/HapticsBackend.h"

#include <vector>

namespace engine {

class HeadlessHaptics : public HapticsBackend {
public:
    std::string_view name() const override { return "headless"; }
    void play(HapticPattern pattern) override { played_.push_back(pattern); }

    const std::vector<HapticPattern>& played() const { return played_; }
    int count(HapticPattern pattern) const;
    void clear() { played_.clear(); }

private:
    std::vector<HapticPattern> played_;
};

}  // namespace engine
