#include "engine/haptics/HeadlessHaptics.h"

namespace engine {

void HeadlessHaptics::play(HapticPattern pattern) {
    // Dropped in halves, so keeping the window costs nothing per call.
    if (played_.size() >= 2 * kKept)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kKept));
    played_.push_back(pattern);
    ++counts_[static_cast<std::size_t>(pattern)];
}

void HeadlessHaptics::clear() {
    played_.clear();
    counts_.fill(0);
}

}  // namespace engine
