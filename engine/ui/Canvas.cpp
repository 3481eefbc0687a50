#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine::ui {

float Canvas::scaleFactorFor(glm::vec2 windowSize) {
    // A minimised window reports zero; keep the layout finite rather than dividing by it.
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return 1.0f;
    return std::min(windowSize.x / kReferenceSize.x, windowSize.y / kReferenceSize.y);
}

float Canvas::scaleFactor() const { return scaleFactorFor(world().input().layoutSize()); }

glm::vec2 Canvas::size() const {
    glm::vec2 window = world().input().layoutSize();
    if (window.x <= 0.0f || window.y <= 0.0f) return kReferenceSize;
    return window / scaleFactor();
}

Canvas::Canvas() {
    static std::uint64_t made = 0;  // scene objects live on the main thread only
    madeAt_ = ++made;
}

void Canvas::onCreate() { UiSystem::install(world()); }
void Canvas::onEnable() { CanvasList::of(world()).add(*this); }
void Canvas::onDisable() { CanvasList::of(world()).remove(*this); }

}  // namespace engine::ui
