/*
 * Computes where each widget lies, how its groups combine and what a pointer hits. A Frame carries
 * layout, transform, group settings and clip from parent to child; rootFrame() starts it and
 * childFrame() derives each next one. forEachNode() does this for whole trees, while frameOf()
 * does it along the one path from the top to an object. Both share these two steps, so a layout
 * change belongs there to keep their results equal. Results are in canvas units until toScreen()
 * converts them.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace engine::ui {
namespace {

// x -> x * scale + offset: how a local frame maps onto the canvas (widget scales nest).
struct Affine {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
    // Applies inner first, then this one. Outer 2x + 10 around inner 3x + 1 gives 6x + 12.
    Affine then(const Affine& inner) const { return {scale * inner.scale, scale * inner.offset + offset}; }
    Rect apply(const Rect& r) const {
        const glm::vec2 a = apply(r.min), b = apply(r.max());
        // A negative scale swaps the corners, so they are sorted again to keep the size positive.
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo, hi - lo};
    }
};

struct Frame {
    Rect local;  // the rectangle children lay out in, before this frame's transform
    Affine toCanvas;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    bool clipped = false;
    Rect clip;  // canvas units
};

Rect intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    // Rectangles that do not meet give size zero, which contains no point.
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

void applyMask(const SceneObject& o, Frame& f) {
    const RectMask* m = o.getComponent<RectMask>();
    if (!m || !m->enabled()) return;
    // Needs the object's own rectangle and transform, so childFrame() calls this after setting
    // both. Nested masks narrow the clip and cannot widen it.
    const Rect own = f.toCanvas.apply(f.local);
    f.clip = f.clipped ? intersect(f.clip, own) : own;
    f.clipped = true;
}

void applyGroups(const SceneObject& o, Frame& f) {
    for (const CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Settings accumulate downwards: two groups at 0.5 give 0.25, and a child cannot switch
        // back on what a group above it forbids.
        f.alpha *= g->alpha();
        f.interactable = f.interactable && g->interactable;
        f.blocks = f.blocks && g->blocksRaycasts;
    }
}

// The root covers the whole canvas; a Widget on it is not consulted.
Frame rootFrame(const SceneObject& root, glm::vec2 canvasSize) {
    Frame f;
    f.local = {glm::vec2(0.0f), canvasSize};
    applyGroups(root, f);
    return f;
}

Frame childFrame(const Frame& parent, const SceneObject& o) {
    Frame f = parent;
    if (const Widget* w = o.getComponent<Widget>()) {
        f.local = w->layoutIn(parent.local);
        const glm::vec2 pivotAt = f.local.min + w->pivot * f.local.size;
        const glm::vec2 s{o.transform().scale.x, o.transform().scale.y};
        // The offset keeps the pivot in place while scaling around it. With the pivot at 50 and
        // scale 2 the offset is -50, so 50 stays at 50 and 60 moves to 70. An object without a
        // Widget keeps its parent's rectangle, and its own scale is ignored.
        f.toCanvas = parent.toCanvas.then(Affine{s, pivotAt - s * pivotAt});
    }
    applyGroups(o, f);
    applyMask(o, f);
    return f;
}

bool isRootCanvas(const SceneObject& o) {
    if (!o.getComponent<Canvas>()) return false;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

glm::vec2 canvasSizeOf(World& world) {
    const glm::vec2 window = world.input().layoutSize();
    // Without a usable window size, lay out at the reference size rather than derive a scale from
    // zero.
    if (window.x <= 0.0f || window.y <= 0.0f) return Canvas::kReferenceSize;
    return window / Canvas::scaleFactorFor(window);
}

float scaleOf(World& world) { return Canvas::scaleFactorFor(world.input().layoutSize()); }

// Canvas units to window pixels: scaled, then moved below the reserved band at the top.
Rect toScreen(const Rect& canvas, float scale, float top) {
    Rect r = canvas.scaled(scale);
    r.min.y += top;
    return r;
}

// The frame of an object, computed from the top of its tree down.
Frame frameOf(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
    // The tree starts at the outermost canvas, or at the hierarchy's root when there is none.
    std::size_t top = chain.size() - 1;
    // The chain runs from the object up, so searching from its end meets the outermost canvas
    // first. For button, panel, canvas, root this stops at index 2, and the loop below then
    // applies panel and button.
    for (std::size_t i = chain.size(); i-- > 0;)
        if (chain[i]->getComponent<Canvas>()) {
            top = i;
            break;
        }
    Frame f = rootFrame(*chain[top], canvasSizeOf(object.world()));
    for (std::size_t i = top; i-- > 0;) f = childFrame(f, *chain[i]);
    return f;
}

void walk(SceneObject& o, const Frame& f, const Canvas* canvas, float scale, float top, int depth,
          const std::function<void(const UiNode&)>& visit) {
    UiNode node;
    node.object = &o;
    node.canvas = canvas;
    node.rect = f.toCanvas.apply(f.local);
    node.screenRect = toScreen(node.rect, scale, top);
    node.alpha = f.alpha;
    node.interactable = f.interactable;
    node.blocksRaycasts = f.blocks;
    node.depth = depth;
    node.clipped = f.clipped;
    node.clipRect = toScreen(f.clip, scale, top);
    visit(node);
    // A visitor may change the tree (a click handler opening a screen); walk a copy of the list.
    const std::vector<SceneObject*> children = o.children();
    // Tested just before each child is entered, so one that an earlier visit destroyed or switched
    // off is skipped.
    for (SceneObject* c : children)
        if (!c->destroyed() && c->activeSelf()) walk(*c, childFrame(f, *c), canvas, scale, top, depth + 1, visit);
}

// Interactability plays no part: an inert control still catches the pointer and shields what lies
// beneath.
bool catchesPointers(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const PointerTarget*>(c.get())) return true;
    }
    return false;
}

}  // namespace

std::vector<Canvas*> rootCanvases(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.findComponents<Canvas>())
        if (c->enabled() && isRootCanvas(c->object())) out.push_back(c);
    // Stable, so canvases of equal sort order keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void forEachNode(World& world, const std::function<void(const UiNode&)>& visit) {
    const float scale = scaleOf(world);
    const glm::vec2 size = canvasSizeOf(world);
    const float top = world.input().reservedTop();
    for (Canvas* c : rootCanvases(world)) walk(c->object(), rootFrame(c->object(), size), c, scale, top, 0, visit);
}

SceneObject* hitTest(World& world, glm::vec2 screenPosition) {
    SceneObject* top = nullptr;
    // Back to front, so the last hit is the topmost one.
    forEachNode(world, [&](const UiNode& n) {
        // The component search comes last because it uses dynamic casts; the cheaper tests rule
        // out most objects first.
        if (n.blocksRaycasts && n.screenRect.contains(screenPosition) && (!n.clipped || n.clipRect.contains(screenPosition)) &&
            catchesPointers(*n.object))
            top = n.object;
    });
    return top;
}

// Recomputed from the top of the tree on each call, so it reflects the current layout, at a cost
// that grows with depth.
Rect canvasRectOf(const SceneObject& object) {
    const Frame f = frameOf(object);
    return f.toCanvas.apply(f.local);
}

Rect screenRectOf(const SceneObject& object) {
    World& world = object.world();
    return toScreen(canvasRectOf(object), scaleOf(world), world.input().reservedTop());
}

float effectiveAlpha(const SceneObject& object) { return frameOf(object).alpha; }

bool groupsAllowInteraction(const SceneObject& object) { return frameOf(object).interactable; }

}  // namespace engine::ui
