/*
 * Keeps one number, scroll_, and turns it into page positions. Drags and the glide in onUpdate
 * write it; layout, run on each update and drag step, places the content and the pages from it. A
 * press stops a glide where it stands, and a release, a cancel or goToPage ends in settle, which
 * fixes the glide's end point and reports a changed page.
 */
#include "engine/ui/ScrollSnap.h"

#include "engine/core/Easing.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

SceneObject* ScrollSnap::viewport() const { return object().child(0); }

SceneObject* ScrollSnap::content() const {
    SceneObject* v = viewport();
    return v ? v->child(0) : nullptr;
}

int ScrollSnap::pageCount() const {
    SceneObject* c = content();
    if (!c) return 0;
    int n = 0;
    for (SceneObject* p : c->children())
        if (!p->destroyed() && p->activeSelf()) ++n;
    return n;
}

float ScrollSnap::pageWidth() const {
    SceneObject* v = viewport();
    const Rect r = canvasRectOf(v ? *v : object());
    const float scale = contentScale();
    // At least 1, because callers divide by it. A view 1200 canvas units wide under a total scale
    // of 1.2 has pages of 1000.
    return std::max(1.0f, scale > 0.0f ? r.size.x / scale : r.size.x);
}

float ScrollSnap::contentScale() const {
    // The pages are placed in the content's own units: a scale on the view or above it (the
    // interface scale's zoom, a shrunk card) widens the view on the canvas, not in those units.
    SceneObject* v = viewport();
    float scale = 1.0f;
    for (const SceneObject* o = v ? v : &object(); o; o = o->parent()) {
        scale *= o->transform().scale.x;
        if (const auto* w = o->getComponent<Widget>()) scale *= w->zoom;
    }
    return scale;
}

void ScrollSnap::layout() {
    SceneObject* c = content();
    if (!c) return;
    const float w = pageWidth();
    const int last = std::max(0, pageCount() - 1);
    // Not clamped during a drag, or the pull past either end would not show. Otherwise this brings
    // the offset back in range when pages are hidden or the width shrinks.
    if (!dragging_) scroll_ = std::clamp(scroll_, 0.0f, w * static_cast<float>(last));
    if (Widget* cw = c->getComponent<Widget>()) cw->setPosition({-scroll_, cw->position().y});
    int i = 0;
    for (SceneObject* p : c->children()) {
        if (p->destroyed() || !p->activeSelf()) continue;
        if (Widget* pw = p->getComponent<Widget>()) {
            pw->stretch();
            pw->setPosition({w * static_cast<float>(i), 0.0f});
        }
        ++i;
    }
}

void ScrollSnap::setPage(int page) {
    if (page == page_) return;
    // Stored before the event, so a handler that reads currentPage gets the new page. This happens
    // as the glide starts, not when it ends.
    page_ = page;
    onPageChanged.invoke(page_);
}

void ScrollSnap::settle(int page) {
    const int last = std::max(0, pageCount() - 1);
    page = std::clamp(page, 0, last);
    gliding_ = true;
    glideFrom_ = scroll_;
    glideTo_ = pageWidth() * static_cast<float>(page);
    glideTime_ = 0.0f;
    setPage(page);
}

void ScrollSnap::goToPage(int page, bool animate) {
    dragging_ = false;
    settle(page);
    if (!animate) {
        gliding_ = false;
        scroll_ = glideTo_;
        layout();
    }
}

void ScrollSnap::pointerDown(const PointerData& p) {
    dragging_ = true;
    gliding_ = false;
    dragStartScroll_ = scroll_;
    dragStartX_ = p.screenPosition.x;
}

void ScrollSnap::pointerDrag(const PointerData& p) {
    if (!dragging_) return;
    const float scale = Canvas::scaleFactorFor(world().input().layoutSize()) * std::max(contentScale(), 1e-3f);
    const float w = pageWidth();
    const float last = w * static_cast<float>(std::max(0, pageCount() - 1));
    // The finger pulls the pages along; past either end they follow only a little.
    float s = dragStartScroll_ - (p.screenPosition.x - dragStartX_) / scale;
    // With three pages of 1000, last is 2000: s = -100 becomes -30 and s = 2100 becomes 2030.
    if (s < 0.0f) s *= 0.3f;
    if (s > last) s = last + (s - last) * 0.3f;
    scroll_ = s;
    layout();
}

void ScrollSnap::pointerUp(const PointerData& p, bool) {
    if (!dragging_) return;
    pointerDrag(p);
    dragging_ = false;
    const float w = pageWidth();
    const float moved = scroll_ - dragStartScroll_;
    const int from = static_cast<int>(std::lround(dragStartScroll_ / w));
    int target = static_cast<int>(std::lround(scroll_ / w));
    // Rounding alone needs half a page. With pages of 1000 and a fraction of 0.15, a swipe from 0
    // to 200 rounds back to page 0, but 200 >= 150 moves it on to page 1. Past the last page,
    // settle clamps the target.
    if (std::abs(moved) >= swipeFraction * w && target == from) target = from + (moved > 0 ? 1 : -1);
    settle(target);
}

void ScrollSnap::pointerCancel() {
    if (!dragging_) return;
    dragging_ = false;
    settle(static_cast<int>(std::lround(scroll_ / pageWidth())));
}

void ScrollSnap::onDisable() {
    // The cancel comes first because it starts a glide of its own; the block below then ends it at
    // once, leaving scroll_ on the page already reported.
    if (dragging_) pointerCancel();
    if (gliding_) {
        gliding_ = false;
        scroll_ = glideTo_;
    }
}

void ScrollSnap::onUpdate() {
    if (gliding_) {
        glideTime_ += world().time().unscaledDeltaTime;
        const float k = snapSeconds > 0.0f ? std::min(1.0f, glideTime_ / snapSeconds) : 1.0f;
        scroll_ = glideFrom_ + (glideTo_ - glideFrom_) * ease(Ease::OutCubic, k);
        if (k >= 1.0f) gliding_ = false;
    }
    layout();
}

}  // namespace engine::ui
