#include "game/ui/framework/AdvertRoom.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/platform/ads/StripLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

const engine::ui::Canvas* RootCanvasOf(const engine::SceneObject& o) {
    const engine::ui::Canvas* canvas = nullptr;
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (const auto* c = p->getComponent<engine::ui::Canvas>()) canvas = c;
    return canvas;
}

}  // namespace

void KeepClearOfRectangleAdvert::onStart() { Apply(); }

void KeepClearOfRectangleAdvert::onLateUpdate() { Apply(); }

std::optional<engine::ui::Rect> KeepClearOfRectangleAdvert::rectangleInCanvas() const {
    const engine::ui::Canvas* canvas = RootCanvasOf(object());
    if (!canvas) return std::nullopt;
    engine::World& w = world();
    std::vector<engine::ads::AdSandbox*> kits;
    if (auto* k = w.service<engine::ads::AdMobSandbox>()) kits.push_back(k);
    if (auto* k = w.service<engine::ads::IronSourceSandbox>()) kits.push_back(k);
    const float scale = canvas->scaleFactor();
    if (!(scale > 0.0f)) return std::nullopt;
    for (const engine::ads::PlacedStrip& p : engine::ads::placeStrips(kits, w.input().screenSize())) {
        if (p.strip.format != engine::ads::AdFormat::Rectangle) continue;
        // Window pixels to canvas units: the canvas starts under the top band.
        const glm::vec2 at = (p.at - glm::vec2(0.0f, w.input().reservedTop())) / scale;
        return engine::ui::Rect{at, p.size / scale};
    }
    return std::nullopt;
}

KeepClearOfRectangleAdvert::Placement KeepClearOfRectangleAdvert::PlaceBeside(const engine::ui::Rect& canvas,
                                                                              const engine::ui::Rect& advert,
                                                                              glm::vec2 size, float margin) {
    const glm::vec2 lo = canvas.min, hi = canvas.max();
    const glm::vec2 alo = glm::clamp(advert.min, lo, hi), ahi = glm::clamp(advert.max(), lo, hi);
    const engine::ui::Rect regions[] = {
        {lo, {alo.x - lo.x, hi.y - lo.y}},             // left of it
        {{ahi.x, lo.y}, {hi.x - ahi.x, hi.y - lo.y}},  // right of it
        {lo, {hi.x - lo.x, alo.y - lo.y}},             // above it
        {{lo.x, ahi.y}, {hi.x - lo.x, hi.y - ahi.y}},  // below it
    };
    Placement best{canvas.centre(), 0.0f};
    for (const engine::ui::Rect& r : regions) {
        const glm::vec2 room = r.size - glm::vec2(2.0f * margin);
        if (room.x <= 0.0f || room.y <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) continue;
        const float s = std::min({1.0f, room.x / size.x, room.y / size.y});
        if (s > best.scale) best = {r.centre(), s};
    }
    return best;
}

void KeepClearOfRectangleAdvert::Apply() {
    auto* widget = object().getComponent<engine::ui::Widget>();
    const engine::ui::Canvas* canvas = RootCanvasOf(object());
    if (!widget || !canvas) return;
    engine::Transform& t = object().transform();
    if (!homeKnown_) {
        homePosition_ = widget->position();
        homeScale_ = t.scale;
        homeKnown_ = true;
    }
    const std::optional<engine::ui::Rect> advert = rectangleInCanvas();
    if (!advert) {
        widget->setPosition(homePosition_);
        t.scale = homeScale_;
        return;
    }
    // The widget's own size as laid out at home: put it back first, then measure.
    widget->setPosition(homePosition_);
    t.scale = homeScale_;
    // Moves are in the parent's frame; a scaled parent would need them divided by its scale.
    const engine::ui::Rect home = engine::ui::canvasRectOf(object());
    const engine::ui::Rect whole{{0.0f, 0.0f}, canvas->size()};
    const Placement p = PlaceBeside(whole, *advert, home.size, margin);
    if (p.scale <= 0.0f) return;  // no room at all: leave it where it is
    // The widget's pivot sits `position` away from its anchor point in the parent; moving the
    // pivot moves the rectangle's centre by the same amount at any scale about the pivot.
    const glm::vec2 pivotAt = home.min + home.size * widget->pivot;
    const glm::vec2 centreOffset = home.centre() - pivotAt;
    const glm::vec2 newPivot = p.centre - centreOffset * p.scale;
    widget->setPosition(homePosition_ + (newPivot - pivotAt));
    t.scale = glm::vec3(homeScale_.x * p.scale, homeScale_.y * p.scale, homeScale_.z);
}

}  // namespace game
