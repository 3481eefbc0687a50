#pragma once
// The one way a button's clicks reach the screen, bar or pop-up that owns the handler. A click
// can arrive after its owner has begun to go: the scene is being torn down (its object destroyed,
// not yet freed) or the owner is already freed. Either way the click does nothing, so a handler
// never runs on a screen that is leaving.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <utility>

namespace game {

// Runs `handler` on every click of the button for as long as `owner` lives and is not destroyed.
template <class Owner>
void OnClick(engine::ui::Button& button, Owner& owner, std::function<void(Owner&)> handler) {
    engine::Ref<Owner> ref(&owner);
    button.onClick.subscribe([ref, handler = std::move(handler)] {
        Owner* o = ref.get();
        if (o && !o->object().destroyed()) handler(*o);
    });
}

// The same for a member function of the owner.
template <class Owner>
void OnClick(engine::ui::Button& button, Owner& owner, void (Owner::*handler)()) {
    OnClick<Owner>(button, owner, std::function<void(Owner&)>([handler](Owner& o) { (o.*handler)(); }));
}

}  // namespace game
