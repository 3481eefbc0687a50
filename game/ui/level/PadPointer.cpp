#include "game/ui/level/PadPointer.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widget.h"
#include "game/gameplay/LevelHandler.h"

#include <algorithm>
#include <cmath>

namespace game {

const char* WayName(PadPointer::Way way) {
    switch (way) {
        case PadPointer::Way::None: return "none";
        case PadPointer::Way::Ahead: return "ahead";
        case PadPointer::Way::Left: return "left";
        case PadPointer::Way::Right: return "right";
    }
    return "none";
}

void PadPointer::Show(Way way) {
    way_ = way;
    if (auto* o = ahead.get()) o->setActive(way == Way::Ahead);
    if (auto* o = left.get()) o->setActive(way == Way::Left);
    if (auto* o = right.get()) o->setActive(way == Way::Right);
}

void PadPointer::onUpdate() {
    // Placed by the camera, which an unwatched run leaves where it is.
    if (!world().watched()) {
        if (way_ != Way::None) Show(Way::None);
        return;
    }
    auto* handler = LevelHandler::Instance(world());
    engine::SceneObject* point = handler ? handler->shownPoint() : nullptr;
    engine::Camera* camera = engine::Camera::current(world());
    auto* widget = object().getComponent<engine::ui::Widget>();
    if (!point || !point->activeInHierarchy() || !camera || !widget) {
        Show(Way::None);
        return;
    }
    const engine::Input& input = world().input();
    const glm::vec2 screen = input.screenSize();
    // The HUD lays out between the advert bands; the camera sees the whole window.
    const float top = input.reservedTop(), layoutHeight = std::max(1.0f, input.layoutSize().y);
    auto layoutV = [&](float screenV) { return (screenV * screen.y - top) / layoutHeight; };
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
    const glm::vec4 clip = camera->projection(aspect) * camera->view() * glm::vec4(point->worldPosition(), 1.0f);
    // Left or right as the camera sees it, which also holds for a point behind it.
    const glm::vec3 inView = glm::vec3(camera->view() * glm::vec4(point->worldPosition(), 1.0f));
    if (clip.w > 1e-3f) {
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const float limit = 1.0f - 2.0f * edgeMargin;
        if (std::fabs(ndc.x) <= limit && std::fabs(ndc.y) <= limit) {
            // Anchored at the point's place on screen (0..1, y down), hanging above it.
            const glm::vec2 at(0.5f + 0.5f * ndc.x, layoutV(0.5f - 0.5f * ndc.y));
            widget->setAnchors(at, at);
            widget->setPosition({0.0f, -overPoint});
            Show(Way::Ahead);
            return;
        }
    }
    const bool onLeft = inView.x < 0.0f;
    float v = 0.5f;
    if (clip.w > 1e-3f) v = std::clamp(layoutV(0.5f - 0.5f * clip.y / clip.w), 0.25f, 0.75f);
    widget->setAnchors({onLeft ? 0.0f : 1.0f, v}, {onLeft ? 0.0f : 1.0f, v});
    widget->setPosition({onLeft ? 90.0f : -90.0f, 0.0f});
    Show(onLeft ? Way::Left : Way::Right);
}

}  // namespace game
