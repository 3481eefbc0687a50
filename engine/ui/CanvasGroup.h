#pragma once
// Settings for a whole subtree: its alpha multiplies down the tree, and it can make every control
// below it inert (interactable) or transparent to pointers (blocksRaycasts). Several groups on the
// way down combine: alphas multiply, and any group that says no wins.

#include "engine/core/Component.h"

#include <algorithm>

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
    bool interactable = true;
    bool blocksRaycasts = true;

private:
    float alpha_ = 1.0f;
};

}  // namespace engine::ui
