#include "engine/ui/UiTree.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <typeinfo>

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

// What the trees read of a component, by its type: worked out with casts once per type, then
// found by the type's identity. A tree is read every frame, and a cast per component of every
// widget would cost more than the rest of the walk.
enum Kind : unsigned { kWidget = 1, kGroup = 2, kMask = 4, kImage = 8, kText = 16, kCanvas = 32, kSketch = 64 };

unsigned kindOf(const Component& c) {
    struct Known {
        const std::type_info* type;
        unsigned kinds;
    };
    static std::vector<Known> known;  // a few dozen types at most; the main thread's alone
    const std::type_info& type = typeid(c);
    for (const Known& k : known)
        if (k.type == &type) return k.kinds;
    unsigned kinds = 0;
    if (dynamic_cast<const Widget*>(&c)) kinds |= kWidget;
    if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kGroup;
    if (dynamic_cast<const RectMask*>(&c)) kinds |= kMask;
    if (dynamic_cast<const Image*>(&c)) kinds |= kImage;
    if (dynamic_cast<const Text*>(&c)) kinds |= kText;
    if (dynamic_cast<const Canvas*>(&c)) kinds |= kCanvas;
    if (dynamic_cast<const Sketch*>(&c)) kinds |= kSketch;
    known.push_back({&type, kinds});
    return kinds;
}

// The parts of one object a tree reads, in one pass over its components: the first of each kind
// that is not destroyed (as getComponent finds it), and every group's settings folded in.
struct Parts {
    const Widget* widget = nullptr;
    const RectMask* mask = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Sketch* sketch = nullptr;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
};

Parts partsOf(const SceneObject& o) {
    Parts p;
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        if (c->destroyed()) continue;
        const unsigned kinds = kindOf(*c);
        if (!kinds) continue;
        if ((kinds & kWidget) && !p.widget) p.widget = static_cast<const Widget*>(c);
        if ((kinds & kMask) && !p.mask) p.mask = static_cast<const RectMask*>(c);
        if ((kinds & kImage) && !p.image) p.image = static_cast<Image*>(c);
        if ((kinds & kText) && !p.text) p.text = static_cast<Text*>(c);
        if ((kinds & kSketch) && !p.sketch) p.sketch = static_cast<Sketch*>(c);
        if ((kinds & kGroup) && c->enabled()) {
            const auto* g = static_cast<const CanvasGroup*>(c);
            p.alpha *= g->alpha();
            p.interactable = p.interactable && g->interactable;
            p.blocks = p.blocks && g->blocksRaycasts;
        }
    }
    return p;
}

void applyMask(const Parts& parts, Frame& f) {
    if (!parts.mask || !parts.mask->enabled()) return;
    const Rect own = f.toCanvas.apply(f.local);
    f.clip = f.clipped ? intersect(f.clip, own) : own;
    f.clipped = true;
}

void applyGroups(const Parts& parts, Frame& f) {
    f.alpha *= parts.alpha;
    f.interactable = f.interactable && parts.interactable;
    f.blocks = f.blocks && parts.blocks;
}

Frame rootFrame(const Parts& parts, glm::vec2 canvasSize) {
    Frame f;
    f.local = {glm::vec2(0.0f), canvasSize};
    applyGroups(parts, f);
    return f;
}

Frame childFrame(const Frame& parent, const SceneObject& o, const Parts& parts) {
    Frame f = parent;
    if (const Widget* w = parts.widget) {
        f.local = w->layoutIn(parent.local);
        const glm::vec2 pivotAt = f.local.min + w->pivot * f.local.size;
        const glm::vec2 s = glm::vec2{o.transform().scale.x, o.transform().scale.y} * w->zoom;
        f.toCanvas = parent.toCanvas.then(Affine{s, pivotAt - s * pivotAt});
    }
    applyGroups(parts, f);
    applyMask(parts, f);
    return f;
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
    for (std::size_t i = chain.size(); i-- > 0;)
        if (chain[i]->getComponent<Canvas>()) {
            top = i;
            break;
        }
    Frame f = rootFrame(partsOf(*chain[top]), canvasSizeOf(object.world()));
    for (std::size_t i = top; i-- > 0;) f = childFrame(f, *chain[i], partsOf(*chain[i]));
    return f;
}

void walk(SceneObject& o, const Frame& f, const Parts& parts, const Canvas* canvas, float scale, float top, int depth,
          std::vector<UiNode>& out) {
    UiNode& node = out.emplace_back();
    node.object = &o;
    node.canvas = canvas;
    node.rect = f.toCanvas.apply(f.local);
    node.textScale = f.toCanvas.scale.y;
    node.screenRect = toScreen(node.rect, scale, top);
    node.alpha = f.alpha;
    node.interactable = f.interactable;
    node.blocksRaycasts = f.blocks;
    node.depth = depth;
    node.clipped = f.clipped;
    node.clipRect = toScreen(f.clip, scale, top);
    node.image = parts.image;
    node.text = parts.text;
    node.sketch = parts.sketch;
    for (SceneObject* c : o.children()) {
        if (c->destroyed() || !c->activeSelf()) continue;
        const Parts childParts = partsOf(*c);
        walk(*c, childFrame(f, *c, childParts), childParts, canvas, scale, top, depth + 1, out);
    }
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

std::vector<Canvas*> rootCanvases(World& world) { return CanvasList::of(world).roots(); }

void collectNodes(World& world, std::vector<UiNode>& out) {
    out.clear();
    const float scale = scaleOf(world);
    const glm::vec2 size = canvasSizeOf(world);
    const float top = world.input().reservedTop();
    for (Canvas* c : CanvasList::of(world).roots()) {
        const Parts parts = partsOf(c->object());
        walk(c->object(), rootFrame(parts, size), parts, c, scale, top, 0, out);
    }
}

void forEachNode(World& world, const std::function<void(const UiNode&)>& visit) {
    std::vector<UiNode> nodes;
    collectNodes(world, nodes);
    for (const UiNode& n : nodes) visit(n);
}

SceneObject* hitTest(World& world, glm::vec2 screenPosition) {
    SceneObject* top = nullptr;
    // Back to front, so the last hit is the topmost one.
    forEachNode(world, [&](const UiNode& n) {
        if (n.blocksRaycasts && n.screenRect.contains(screenPosition) &&
            (!n.clipped || n.clipRect.contains(screenPosition)) && catchesPointers(*n.object))
            top = n.object;
    });
    return top;
}

bool coversWindow(World& world, glm::vec2 windowSize) {
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return false;
    auto spans = [windowSize](const Rect& r) {
        return r.min.x <= 0.0f && r.min.y <= 0.0f && r.max().x >= windowSize.x && r.max().y >= windowSize.y;
    };
    std::vector<UiNode> nodes;
    collectNodes(world, nodes);
    return std::any_of(nodes.begin(), nodes.end(), [&spans](const UiNode& n) {
        const Image* image = n.image;
        // Only exactly 1: anything less lets what lies beneath blend through.
        return image && image->enabled() && image->picture.empty() && image->fillAmount() >= 1.0f &&
               image->color.a * n.alpha >= 1.0f && spans(n.screenRect) && (!n.clipped || spans(n.clipRect));
    });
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
