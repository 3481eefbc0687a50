#include "engine/ui/CanvasList.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <memory>

namespace engine::ui {
namespace {

constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

bool insideAnotherCanvas(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

CanvasList& CanvasList::of(World& world) {
    if (auto* l = world.service<CanvasList>()) return *l;
    world.setService<CanvasList>(std::make_shared<CanvasList>());
    return *world.service<CanvasList>();
}

// Each canvas keeps its own index, so leaving swaps the last one into its place.
void CanvasList::add(Canvas& canvas) {
    if (canvas.listIndex_ != kAbsent) return;
    canvas.listIndex_ = canvases_.size();
    canvases_.push_back(&canvas);
}

void CanvasList::remove(Canvas& canvas) {
    const std::size_t i = canvas.listIndex_;
    if (i == kAbsent || i >= canvases_.size() || canvases_[i] != &canvas) return;
    canvases_[i] = canvases_.back();
    canvases_[i]->listIndex_ = i;
    canvases_.pop_back();
    canvas.listIndex_ = kAbsent;
}

const std::vector<Canvas*>& CanvasList::roots() {
    roots_.clear();
    for (Canvas* c : canvases_)
        if (!insideAnotherCanvas(c->object())) roots_.push_back(c);
    // Sort orders change at any time, so they are sorted each time; a few canvases at most.
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->madeAt_ < b->madeAt_;
    });
    return roots_;
}

}  // namespace engine::ui
