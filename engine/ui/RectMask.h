#pragma once
// Clips its subtree to its own rectangle: parts of children outside it are neither drawn nor hit
// (the viewport of a scroll view, where pages off to the side must not take taps).

#include "engine/core/Component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
