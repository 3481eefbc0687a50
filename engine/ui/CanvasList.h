#pragma once
// The world's switched-on canvases, kept as they switch on and off, so drawing and hit-testing
// find the widget trees without walking every object of the scene. A world service, made on
// first use.

#include <cstddef>
#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;

class CanvasList {
public:
    static CanvasList& of(World& world);

    // Called by the canvases themselves when they are enabled and disabled; O(1) each.
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    std::size_t size() const { return canvases_.size(); }

    // The switched-on canvases that sit inside no other canvas, in draw order: sort order, then
    // the order they were made in. The list is this one's own, good until the next call.
    const std::vector<Canvas*>& roots();

private:
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
};

}  // namespace engine::ui
