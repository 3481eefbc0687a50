#pragma once
// The rule both volume setters share.

#include <algorithm>
#include <cmath>

namespace game {

// min(max(value, 0), 1). A value that is not a number is stored as 0, which is how it would read
// back anyway (it is not above 0), instead of leaving a not-a-number in the player's settings.
inline float ClampVolume(float value) { return std::isnan(value) ? 0.0f : std::min(std::max(value, 0.0f), 1.0f); }

}  // namespace game
