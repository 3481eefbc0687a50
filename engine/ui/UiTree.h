#pragma once
// Walking the widget trees: computed rectangles, combined group settings, draw order and hit
// tests. The renderer and the UI system both read the trees through these functions, so what is
// drawn on top is exactly what takes the tap.

#include "engine/ui/Rect.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Image;
class Sketch;
class Text;

// One object of a tree as it is laid out this moment.
struct UiNode {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas of its tree
    Rect rect;                       // canvas units, after every scale on the way down
    Rect screenRect;                 // window pixels
    float textScale = 1.0f;          // the scales on the way down, which its text's size follows
    float alpha = 1.0f;              // product of the canvas groups above and on it
    bool interactable = true;        // no canvas group above or on it forbids interaction
    bool blocksRaycasts = true;      // no canvas group above or on it lets pointers through
    int depth = 0;                   // 0 for the canvas object
    bool clipped = false;            // a RectMask above or on it limits what shows
    Rect clipRect;                   // window pixels; where it may show when clipped
    Image* image = nullptr;          // the object's first image and text, if any (switched on or not)
    Text* text = nullptr;
    Sketch* sketch = nullptr;  // and its sketch
};

// Root canvases that are switched on, in draw order (sort order, then creation order).
std::vector<Canvas*> rootCanvases(World& world);

// Every switched-on object of every root canvas tree, back to front: a parent before its
// children, earlier siblings before later ones. The trees are read first and visited after, so a
// visitor that changes them sees the trees as they were.
void forEachNode(World& world, const std::function<void(const UiNode&)>& visit);
// The same nodes into `out` (emptied first). Drawing calls this every frame with a list of its
// own, whose room is then reused: only the canvases the world keeps are walked, no component is
// looked for by a cast, and nothing is allocated once the list has grown to the trees' size.
void collectNodes(World& world, std::vector<UiNode>& out);

// The topmost object at a window position that catches pointers: an enabled graphic marked as a
// raycast target, or an enabled pointer target, inside no group that lets pointers through.
SceneObject* hitTest(World& world, glm::vec2 screenPosition);

// Whether one opaque plain rectangle of the trees hides every pixel of a window of this size: an
// image with no picture, filled whole, whose colour and groups leave it fully opaque, laid over
// the whole window and not clipped inside it. Nothing drawn before the widgets can show then.
bool coversWindow(World& world, glm::vec2 windowSize);

// The rectangle of any object of a tree (its parent's for an object without a Widget). An object
// outside every canvas is laid out as if its hierarchy's root were a canvas.
Rect canvasRectOf(const SceneObject& object);
Rect screenRectOf(const SceneObject& object);
float effectiveAlpha(const SceneObject& object);
bool groupsAllowInteraction(const SceneObject& object);

}  // namespace engine::ui
