#pragma once
// Haptics for tests and headless runs: nothing is felt; the patterns asked for are recorded. Only
// the latest ones are kept (with exact counts of all of them), so a long run stays flat in memory.

#include "engine/haptics/HapticsBackend.h"

#include <array>
#include <vector>

namespace engine {

class HeadlessHaptics : public HapticsBackend {
public:
    static constexpr std::size_t kKept = 1024;

    std::string_view name() const override { return "headless"; }
    void play(HapticPattern pattern) override;

    // The latest patterns, oldest first: at least the last kKept, at most twice that.
    const std::vector<HapticPattern>& played() const { return played_; }
    // Every pattern since the last clear(), however many were kept.
    int count(HapticPattern pattern) const { return counts_[static_cast<std::size_t>(pattern)]; }
    void clear();

private:
    std::vector<HapticPattern> played_;
    std::array<int, std::size(kAllHapticPatterns)> counts_{};
};

}  // namespace engine
