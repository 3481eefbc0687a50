/*
 * Keeps a table of registered components in each world, indexed by class slot number. The numbers
 * come from one process-wide counter, while a world's table grows only when a slot is claimed, so
 * look-ups check the bounds first. Registration goes through claim, which relies on get to read a
 * destroyed holder's slot as empty.
 */
#include "game/data/Singleton.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <atomic>
#include <memory>
#include <vector>

namespace game::instance_slots {
namespace {

// One world's registered managers, by class; a service of that world.
struct Slots {
    std::vector<engine::Ref<engine::Component>> bySlot;
};

Slots& slotsOf(engine::World& world) {
    if (Slots* s = world.service<Slots>()) return *s;
    world.setService<Slots>(std::make_shared<Slots>());
    return *world.service<Slots>();
}

}  // namespace

std::size_t nextSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

engine::Component* get(const engine::World& world, std::size_t slot) {
    const Slots* slots = world.service<Slots>();
    if (!slots || slot >= slots->bySlot.size()) return nullptr;
    engine::Component* c = slots->bySlot[slot].get();
    return (c && !c->object().destroyed()) ? c : nullptr;
}

bool claim(engine::Component& c, std::size_t slot) {
    engine::Component* current = get(c.world(), slot);
    // The current holder may claim its own slot again.
    if (current && current != &c) return false;
    Slots& slots = slotsOf(c.world());
    // Claiming slot 5 in a table of 2 entries grows it to 6, the new ones empty.
    if (slots.bySlot.size() <= slot) slots.bySlot.resize(slot + 1);
    slots.bySlot[slot].reset(&c);
    return true;
}

bool registerOrDestroy(engine::Component& c, std::size_t slot) {
    if (claim(c, slot)) return true;
    c.world().destroy(c.object());
    return false;
}

bool registerAppWide(engine::Component& c, std::size_t slot) {
    if (!registerOrDestroy(c, slot)) return false;
    c.object().keepAcrossLoads();
    return true;
}

void release(const engine::Component& c, std::size_t slot) {
    Slots* slots = c.world().service<Slots>();
    if (!slots || slot >= slots->bySlot.size()) return;
    // A rejected duplicate may call this too while being destroyed; comparing holders keeps the
    // registered instance in place.
    if (slots->bySlot[slot].get() == &c) slots->bySlot[slot].reset(nullptr);
}

}  // namespace game::instance_slots
