#pragma once
// The measures every screen shares, in units of the 1920 x 1080 reference canvas: the bars'
// heights, which the screens between them lay themselves out around. Written once here, a bar
// that grows moves what sits beside it too.

namespace game::uimetrics {

inline constexpr float kTopBarHeight = 120.0f;
inline constexpr float kBottomBarHeight = 110.0f;

}  // namespace game::uimetrics
