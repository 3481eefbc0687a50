#include "game/data/Singleton.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <memory>
#include <unordered_map>

namespace game::instance_slots {
namespace {

// One world's registered managers, by class; a service of that world.
struct Slots {
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> byType;
};

Slots& slotsOf(engine::World& world) {
    if (Slots* s = world.service<Slots>()) return *s;
    world.setService<Slots>(std::make_shared<Slots>());
    return *world.service<Slots>();
}

}  // namespace

engine::Component* get(const engine::World& world, std::type_index type) {
    const Slots* slots = world.service<Slots>();
    if (!slots) return nullptr;
    auto it = slots->byType.find(type);
    engine::Component* c = it == slots->byType.end() ? nullptr : it->second.get();
    return (c && !c->object().destroyed()) ? c : nullptr;
}

bool claim(engine::Component& c, std::type_index type) {
    engine::Component* current = get(c.world(), type);
    if (current && current != &c) return false;
    slotsOf(c.world()).byType[type].reset(&c);
    return true;
}

bool registerOrDestroy(engine::Component& c, std::type_index type) {
    if (claim(c, type)) return true;
    c.world().destroy(c.object());
    return false;
}

bool registerAppWide(engine::Component& c, std::type_index type) {
    if (!registerOrDestroy(c, type)) return false;
    c.object().keepAcrossLoads();
    return true;
}

void release(const engine::Component& c, std::type_index type) {
    Slots* slots = c.world().service<Slots>();
    if (!slots) return;
    auto it = slots->byType.find(type);
    if (it != slots->byType.end() && it->second.get() == &c) slots->byType.erase(it);
}

}  // namespace game::instance_slots
