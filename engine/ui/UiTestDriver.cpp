/*
 * Plays a player's finger from code: finds an object by name, turns a point on its rectangle into
 * a screen position and queues pointer events there. Nothing is pressed during the call; the UI
 * system handles the queued events, in order, in the frame's input phase, so their effect shows
 * only after that has run.
 */
#include "engine/ui/UiTestDriver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {
namespace {

void queue(World& world, PointerPhase phase, glm::vec2 position, int id) {
    // Makes sure the world has a system that will consume the event.
    UiSystem::install(world);
    world.input().pushPointer({id, phase, position});
}

std::optional<glm::vec2> pointOrLog(World& world, const std::string& name, glm::vec2 fraction) {
    auto p = screenPointOf(world, name, fraction);
    if (!p) log::warn("UI", "nothing switched on is named '" + name + "'; no pointer event was queued");
    return p;
}

}  // namespace

SceneObject* findActiveControl(World& world, const std::string& name) {
    SceneObject* fallback = nullptr;
    for (SceneObject* o : world.objects()) {
        if (o->name() != name || !o->activeInHierarchy()) continue;
        if (!o->getComponents<PointerTarget>().empty()) return o;
        // An object with a pointer target wins over an earlier namesake without one, such as a
        // label; failing that, the first active match is returned.
        if (!fallback) fallback = o;
    }
    return fallback;
}

std::optional<glm::vec2> screenPointOf(World& world, const std::string& name, glm::vec2 fraction) {
    SceneObject* o = findActiveControl(world, name);
    if (!o) return std::nullopt;
    return screenRectOf(*o).at(fraction);
}

bool wouldReach(World& world, const std::string& name) {
    SceneObject* o = findActiveControl(world, name);
    return o && wouldReach(world, *o);
}

bool wouldReach(World& world, SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    PointerTarget* control = pointerTargetFor(o);
    if (!control || !control->acceptsInput()) return false;
    // Follows the route of a real press: the topmost hit at the centre must lead to the same
    // control. A label on the button passes, a panel covering it does not.
    SceneObject* hit = hitTest(world, screenRectOf(o).centre());
    return hit && pointerTargetFor(*hit) == control;
}

bool tap(World& world, const std::string& name, int pointerId) {
    auto p = pointOrLog(world, name, {0.5f, 0.5f});
    if (!p) return false;
    tapAt(world, *p, pointerId);
    return true;
}

void tap(World& world, SceneObject& control, int pointerId) { tapAt(world, screenRectOf(control).centre(), pointerId); }

bool press(World& world, const std::string& name, int pointerId) {
    auto p = pointOrLog(world, name, {0.5f, 0.5f});
    if (!p) return false;
    pressAt(world, *p, pointerId);
    return true;
}

bool release(World& world, const std::string& name, int pointerId) {
    auto p = pointOrLog(world, name, {0.5f, 0.5f});
    if (!p) return false;
    // The position is looked up afresh, but the release goes to whatever this pointerId holds; the
    // position only decides whether it counts as over the control.
    releaseAt(world, *p, pointerId);
    return true;
}

bool drag(World& world, const std::string& name, glm::vec2 from, glm::vec2 to, int moves, int pointerId) {
    auto a = pointOrLog(world, name, from);
    // Both ends are found before anything is queued, so a failure leaves no press without its
    // release. Only the first lookup logs, as both use the same name.
    auto b = screenPointOf(world, name, to);
    if (!a || !b) return false;
    pressAt(world, *a, pointerId);
    const int n = moves < 1 ? 1 : moves;
    // Starts at 1 because the press already stands at the start: four moves land at 0.25, 0.5,
    // 0.75 and 1 of the way, the last on the release point.
    for (int i = 1; i <= n; ++i)
        moveTo(world, glm::mix(*a, *b, static_cast<float>(i) / static_cast<float>(n)), pointerId);
    releaseAt(world, *b, pointerId);
    return true;
}

void tapAt(World& world, glm::vec2 position, int pointerId) {
    pressAt(world, position, pointerId);
    releaseAt(world, position, pointerId);
}

void pressAt(World& world, glm::vec2 position, int pointerId) { queue(world, PointerPhase::Down, position, pointerId); }
void moveTo(World& world, glm::vec2 position, int pointerId) { queue(world, PointerPhase::Move, position, pointerId); }
void releaseAt(World& world, glm::vec2 position, int pointerId) { queue(world, PointerPhase::Up, position, pointerId); }

}  // namespace engine::ui
