#include "engine/ui/InterfaceScale.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine::ui {
namespace {

// Canvas units of a widget's parent to those of the canvas: a scale and an offset, as the tree's
// own frames compose them.
struct Placement {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
};

constexpr float kSpanSlack = 1.0f;  // canvas units short of the whole width that still span it
constexpr float kApart = 1.0f;      // canvas units between two pieces that keep them apart

// The tightest zoom at which two pieces, apart now, still do not meet: each grows about its own
// pivot, so along an axis where they are apart the gap closes as both grow.
float KeepApart(const InterfaceScale::Piece& a, const InterfaceScale::Piece& b) {
    float best = 1.0f;
    bool apart = false;
    for (int axis = 0; axis < 2; ++axis) {
        const InterfaceScale::Piece& first = a.lo[axis] <= b.lo[axis] ? a : b;
        const InterfaceScale::Piece& second = &first == &a ? b : a;
        if (second.lo[axis] - first.hi[axis] < kApart) continue;
        apart = true;
        const float growth = (first.hi[axis] - first.pivot[axis]) + (second.pivot[axis] - second.lo[axis]);
        const float room = second.pivot[axis] - first.pivot[axis] - kApart;
        best = std::max(best, growth > 0.0f ? room / growth : 1e6f);
    }
    return apart ? best : 1e6f;  // pieces that touch or overlap already are not kept apart
}

void Lay(SceneObject& o, const Rect& parentLocal, const Placement& toCanvas, glm::vec2 canvas, float wanted,
         std::vector<InterfaceScale::Piece>& pieces) {
    const std::size_t first = pieces.size();
    for (SceneObject* c : o.children()) {
        if (c->destroyed()) continue;
        Widget* w = c->getComponent<Widget>();
        if (!w) {
            Lay(*c, parentLocal, toCanvas, canvas, wanted, pieces);
            continue;
        }
        const Rect local = w->layoutIn(parentLocal);
        const glm::vec2 pivotAt = local.min + w->pivot * local.size;
        const glm::vec2 own{c->transform().scale.x, c->transform().scale.y};
        // Where it lies on the canvas at its own scale, before any zoom.
        const Placement mine{toCanvas.scale * own, toCanvas.apply(pivotAt) - toCanvas.scale * own * pivotAt};
        const glm::vec2 a = mine.apply(local.min), b = mine.apply(local.max());
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        const bool spans = hi.x - lo.x >= canvas.x - kSpanSlack || hi.y - lo.y >= canvas.y - kSpanSlack;
        if (spans) {
            w->zoom = 1.0f;
            Lay(*c, local, mine, canvas, wanted, pieces);
            continue;
        }
        pieces.push_back({w, lo, hi, toCanvas.apply(pivotAt), c->activeSelf()});
    }
    // The pieces of one frame grow together, by as much as the tightest of them allows: none
    // leaves the canvas and none runs into a neighbour it stands apart from, so the frame keeps
    // its look, only larger.
    float zoom = wanted;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        const InterfaceScale::Piece& p = pieces[i];
        if (!p.shown) continue;
        zoom = std::min(zoom, InterfaceScale::fit(p.lo, p.hi, p.pivot, glm::vec2(0.0f), canvas, wanted));
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[j].shown) zoom = std::min(zoom, KeepApart(p, pieces[j]));
    }
    zoom = std::max(1.0f, zoom);
    for (std::size_t i = first; i < pieces.size(); ++i) pieces[i].widget->zoom = zoom;
    pieces.resize(first);
}

}  // namespace

InterfaceScale& InterfaceScale::install(World& world) {
    if (auto* s = world.service<InterfaceScale>()) return *s;
    auto s = std::make_shared<InterfaceScale>();
    world.setService<InterfaceScale>(s);
    world.addSystem(*s);
    return *s;
}

float InterfaceScale::of(const World& world) {
    const auto* s = world.service<InterfaceScale>();
    return s ? s->scale() : 1.0f;
}

void InterfaceScale::setScale(float scale) {
    scale_ = std::clamp(scale, kMin, kMax);
    if (!(scale_ == scale_)) scale_ = kMin;  // not a number
    dirty_ = true;
}

float InterfaceScale::fit(glm::vec2 rectMin, glm::vec2 rectMax, glm::vec2 pivot, glm::vec2 areaMin, glm::vec2 areaMax,
                          float wanted) {
    float z = wanted;
    for (int axis = 0; axis < 2; ++axis) {
        const float before = pivot[axis] - rectMin[axis], after = rectMax[axis] - pivot[axis];
        if (before > 0.0f) z = std::min(z, (pivot[axis] - areaMin[axis]) / before);
        if (after > 0.0f) z = std::min(z, (areaMax[axis] - pivot[axis]) / after);
    }
    // What does not fit at its own size is left at it: the zoom only ever grows a piece.
    return std::max(1.0f, z);
}

void InterfaceScale::apply(World& world) {
    // At 100 % nothing is zoomed, and once the pieces are back at 1 a frame costs nothing.
    if (scale_ <= 1.0f && !dirty_) return;
    dirty_ = false;
    for (Canvas* c : CanvasList::of(world).roots()) {
        const glm::vec2 size = c->size();
        Lay(c->object(), Rect{glm::vec2(0.0f), size}, Placement{}, size, scale_, pieces_);
    }
}

}  // namespace engine::ui
