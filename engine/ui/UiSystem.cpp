#include "engine/ui/UiSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiTree.h"

#include <memory>

namespace engine::ui {

UiSystem& UiSystem::install(World& world) {
    if (UiSystem* existing = world.service<UiSystem>()) return *existing;
    auto system = std::make_shared<UiSystem>();
    world.setService<UiSystem>(system);
    world.addSystem(*system);
    return *system;
}

// Whether the control accepts input is left to the caller, so an inert control is still found here
// and does not pass the press to one above it.
PointerTarget* pointerTargetFor(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->parent())
        for (PointerTarget* t : o->getComponents<PointerTarget>())
            if (t->enabled()) return t;
    return nullptr;
}

namespace {

// The nearest scrolling control above a control, if any.
PointerTarget* scrollerAbove(PointerTarget& control) {
    SceneObject* parent = control.object().parent();
    for (PointerTarget* t = parent ? pointerTargetFor(*parent) : nullptr; t;) {
        if (t->wantsDrag()) return t;
        SceneObject* up = t->object().parent();
        t = up ? pointerTargetFor(*up) : nullptr;
    }
    return nullptr;
}

}  // namespace

PointerTarget* UiSystem::pressedBy(int pointerId) const {
    auto it = pressed_.find(pointerId);
    return it == pressed_.end() ? nullptr : it->second.target.get();
}

bool UiSystem::handOver(World& world, int id, Held& held, const PointerData& data) {
    PointerTarget* current = held.target.get();
    if (!current || current->wantsDrag()) return false;
    const float moved =
        glm::length(data.screenPosition - held.origin) / Canvas::scaleFactorFor(world.input().layoutSize());
    if (moved < kDragThreshold) return false;
    PointerTarget* scroller = scrollerAbove(*current);
    if (!scroller || !scroller->acceptsInput()) return false;
    const glm::vec2 origin = held.origin;
    held.target = Ref<PointerTarget>(scroller);
    current->pointerCancel();
    scroller->pointerDown({id, origin});
    scroller->pointerDrag(data);
    return true;
}

void UiSystem::input(World& world) {
    if (world.time().held) {
        // Covered from outside (a full-screen advert): as a phone cancels the touches of an app
        // it stops showing, every control held down lets go without a click, so no pedal or
        // wheel is still pressed when the game comes back.
        std::map<int, Held> held;
        held.swap(pressed_);
        for (auto& [id, h] : held)
            if (PointerTarget* t = h.target.get()) t->pointerCancel();
        return;
    }
    // A handler may queue more input (the autopilot reacting to a click); that waits for the next
    // frame, so walk this frame's list as it stands.
    const std::vector<PointerEvent> events = world.input().pointerEvents();
    for (const PointerEvent& e : events) handle(world, e);
}

void UiSystem::handle(World& world, const PointerEvent& event) {
    const PointerData data{event.id, event.position};
    PointerTarget* held = pressedBy(event.id);
    switch (event.phase) {
        case PointerPhase::Down: {
            if (held) {  // the last lift of this pointer never arrived
                pressed_.erase(event.id);
                held->pointerCancel();
            }
            SceneObject* hit = hitTest(world, event.position);
            PointerTarget* target = hit ? pointerTargetFor(*hit) : nullptr;
            // A control that takes no input (a locked level) still lies on its scroll view's page:
            // the press goes to the view, so a swipe that starts there scrolls, and a tap does
            // nothing. Outside a scroll view it swallows the press.
            if (target && !target->acceptsInput() && !target->wantsDrag()) {
                PointerTarget* scroller = scrollerAbove(*target);
                target = scroller && scroller->acceptsInput() ? scroller : nullptr;
            }
            if (target && target->acceptsInput()) {
                pressed_[event.id] = Held{Ref<PointerTarget>(target), event.position};
                target->pointerDown(data);
            }
            break;
        }
        case PointerPhase::Move:
            if (!held) break;
            if (held->acceptsInput()) {
                if (handOver(world, event.id, pressed_[event.id], data)) break;
                held->pointerDrag(data);
            } else {
                pressed_.erase(event.id);
                held->pointerCancel();
            }
            break;
        case PointerPhase::Up: {
            if (!held) break;
            pressed_.erase(event.id);
            if (!held->acceptsInput()) {
                held->pointerCancel();
                break;
            }
            SceneObject* hit = hitTest(world, event.position);
            const bool over = hit && pointerTargetFor(*hit) == held;
            held->pointerUp(data, over);
            break;
        }
    }
}

}  // namespace engine::ui
