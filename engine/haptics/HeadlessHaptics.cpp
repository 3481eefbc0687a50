#include "engine/haptics/HeadlessHaptics.h"

#include <algorithm>

namespace engine {

int HeadlessHaptics::count(HapticPattern pattern) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), pattern));
}

}  // namespace engine
