/*
 * Turns menu key presses into a focus that moves between buttons, and the select key into a
 * pointer tap on the focused one. On each press the reachable buttons are gathered afresh, so a
 * remembered button is checked against the screen as it is now. Which button has the focus and
 * whether the focus shows are kept apart, so hiding it does not lose the place.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/core/Input.h"
#include "engine/core/InputBindings.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

FocusNavigator& FocusNavigator::install(World& world) {
    // Returning the existing navigator keeps a second one out of the frame, where both would act
    // on the same key press.
    if (auto* n = world.service<FocusNavigator>()) return *n;
    auto n = std::make_shared<FocusNavigator>();
    world.setService<FocusNavigator>(n);
    world.addSystem(*n);
    UiSystem::install(world);
    return *n;
}

std::vector<Button*> FocusNavigator::candidates(World& world) {
    std::vector<Button*> out;
    for (SceneObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* b = o->getComponent<Button>();
        if (!b || !b->enabled() || !b->acceptsInput()) continue;
        SceneObject* hit = hitTest(world, screenRectOf(*o).centre());
        // The topmost object need not be the button's own; what counts is that its pointer target
        // is this button.
        if (hit && pointerTargetFor(*hit) == b) out.push_back(b);
    }
    return out;
}

Button* FocusNavigator::next(const std::vector<Button*>& from, glm::vec2 point, glm::vec2 direction) {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : from) {
        const glm::vec2 d = screenRectOf(b->object()).centre() - point;
        const float along = glm::dot(d, direction);
        // This also drops the button the search starts from, whose distance is 0.
        if (along < 1.0f) continue;  // not that way
        // Straight ahead beats a little nearer but off to the side.
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Going right, a button 100 ahead scores 100, while one 60 ahead and 40 to the side scores
        // 60 + 80 = 140 and loses. On a tie the earlier one in the list stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void FocusNavigator::move(World& world, glm::vec2 direction) {
    const std::vector<Button*> all = candidates(world);
    Button* current = focused_.get();
    const bool stillThere = current && std::find(all.begin(), all.end(), current) != all.end();
    if (!stillThere) {
        // First use, or the focused button went with its screen: start from the one nearest the
        // middle of the screen, where a screen's main button usually is.
        const glm::vec2 middle = world.input().screenSize() * 0.5f;
        Button* nearest = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (Button* b : all) {
            const float d = glm::length(screenRectOf(b->object()).centre() - middle);
            if (d < bestDistance) {
                bestDistance = d;
                nearest = b;
            }
        }
        // With no button to reach, this clears the focus and leaves it hidden.
        focused_.reset(nearest);
        shown_ = nearest != nullptr;
        return;
    }
    if (!shown_) {  // back from the mouse or a finger: show the focus where it was first
        shown_ = true;
        return;
    }
    // When nothing lies that way, the focus stays where it is.
    if (Button* b = next(all, screenRectOf(current->object()).centre(), direction)) focused_.reset(b);
}

void FocusNavigator::input(World& world) {
    Input& in = world.input();
    // The pad's own presses are passed over, since they are no sign that the player went back to
    // mouse or touch.
    for (const PointerEvent& e : in.pointerEvents())
        if (e.id != kPadPointer && e.phase == PointerPhase::Down) shown_ = false;

    const InputBindings& keys = InputBindings::of(world);
    // Window y grows downward, so up is -1.
    const struct {
        Action action;
        glm::vec2 direction;
    } moves[] = {{Action::MenuUp, {0, -1}},
                 {Action::MenuDown, {0, 1}},
                 {Action::MenuLeft, {-1, 0}},
                 {Action::MenuRight, {1, 0}}};
    for (const auto& m : moves)
        if (keys.pressed(in, m.action)) move(world, m.direction);

    if (keys.pressed(in, Action::Select)) {
        Button* b = focused();
        const std::vector<Button*> all = candidates(world);
        if (!b || std::find(all.begin(), all.end(), b) == all.end()) {
            // The zero direction is never searched: move returns early here, either picking the
            // button nearest the middle or showing the hidden focus again. The tap itself needs
            // another press.
            move(world, {0, 0});  // nothing focused yet: the first A shows the focus
            return;
        }
        const glm::vec2 at = screenRectOf(b->object()).centre();
        // Down and up share one point, so the release falls where the press did and can count as a
        // click.
        in.pushPointer({kPadPointer, PointerPhase::Down, at});
        in.pushPointer({kPadPointer, PointerPhase::Up, at});
    }
}

Button* FocusNavigator::focused() const { return shown_ ? focused_.get() : nullptr; }

std::optional<Rect> FocusNavigator::focusRect() const {
    Button* b = focused();
    // The focused button may have been switched off with its screen since the last key press, and
    // the focus is only chosen anew at the next one.
    if (!b || !b->object().activeInHierarchy()) return std::nullopt;
    return screenRectOf(b->object());
}

}  // namespace engine::ui
