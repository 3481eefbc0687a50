#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace engine::physics_detail {

void ContactTracker::touchTrigger(const ContactSide& body, const ContactSide& volume) {
    touches_.push_back({Kind::Trigger, body.serial, volume.serial, body.object, volume.object, body.collider,
                        volume.collider, body.colliderSerial, volume.colliderSerial});
}

void ContactTracker::touchSolid(const ContactSide& a, const ContactSide& b) {
    if (a.serial == b.serial) return;
    const ContactSide& lo = a.serial < b.serial ? a : b;
    const ContactSide& hi = a.serial < b.serial ? b : a;
    touches_.push_back({Kind::Solid, lo.serial, hi.serial, lo.object, hi.object, lo.collider, hi.collider,
                        lo.colliderSerial, hi.colliderSerial});
}

void ContactTracker::endStep() {
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return std::tie(x.kind, x.a, x.b, x.colSerialA, x.colSerialB) <
               std::tie(y.kind, y.a, y.b, y.colSerialA, y.colSerialB);
    });
    // One run of touches per pair; its first touch, with the earliest colliders, names the pair.
    runs_.clear();
    for (std::size_t k = 0; k < touches_.size(); ++k) {
        const Touch& t = touches_[k];
        if (runs_.empty() || !sameKey(touches_[runs_.back().first], t))
            runs_.push_back({k, k + 1});
        else
            runs_.back().second = k + 1;
    }

    // Merge the old and new sorted lists: what only the old has has ended, what only the new has
    // has begun.
    std::vector<Event> exits, enters, begins;
    // The pairs still touching move over (their handles are not copied: a copy of each at every
    // step added up), into a list whose room is kept from step to step.
    std::vector<Pair>& next = nextPairs_;
    next.clear();
    next.reserve(runs_.size());
    auto less = [](const Pair& p, const Touch& t) { return std::tie(p.kind, p.a, p.b) < std::tie(t.kind, t.a, t.b); };
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < runs_.size()) {
        if (j == runs_.size() || (i < pairs_.size() && less(pairs_[i], touches_[runs_[j].first]))) {
            const Pair& p = pairs_[i++];
            if (p.kind == Kind::Trigger) exits.push_back({Hook::Exit, p.objA, p.objB, p.colA, p.colB, {}, {}});
        } else if (i < pairs_.size() && sameKey(pairs_[i], touches_[runs_[j].first])) {
            next.push_back(std::move(pairs_[i++]));
            ++j;
        } else {
            const auto [from, to] = runs_[j++];
            const Touch& t = touches_[from];
            Pair p{t.kind,
                   t.a,
                   t.b,
                   Ref<SceneObject>(t.objA),
                   Ref<SceneObject>(t.objB),
                   Ref<SceneObject>(t.colA),
                   Ref<SceneObject>(t.colB)};
            Event e{t.kind == Kind::Trigger ? Hook::Enter : Hook::Begin, p.objA, p.objB, p.colA, p.colB, {}, {}};
            // Every collider of each side that takes part, each once.
            for (std::size_t k = from; k < to; ++k) {
                auto add = [](std::vector<Ref<SceneObject>>& list, SceneObject* o) {
                    for (const auto& r : list)
                        if (r.is(o)) return;
                    list.emplace_back(o);
                };
                add(e.allA, touches_[k].colA);
                add(e.allB, touches_[k].colB);
            }
            (t.kind == Kind::Trigger ? enters : begins).push_back(std::move(e));
            next.push_back(std::move(p));
        }
    }
    pairs_.swap(next);
    next.clear();  // the old list: what moved over is empty, what ended goes now

    // Exits first, then enters, then collisions. Handlers may destroy objects or run queries; they
    // never reach back into this list.
    std::vector<Event> events;
    events.reserve(exits.size() + enters.size() + begins.size());
    for (auto* list : {&exits, &enters, &begins})
        for (Event& e : *list) events.push_back(std::move(e));
    for (const Event& e : events) deliver(e);
}

void ContactTracker::deliver(const Event& e) {
    SceneObject* a = e.objA.get();
    SceneObject* b = e.objB.get();
    if (!a || !b) return;
    // A contact that begins with an object already destroyed (by an earlier handler of this step)
    // is news to no one; an exit still reaches the side that is left.
    if (e.hook != Hook::Exit && (a->destroyed() || b->destroyed())) return;
    deliverTo(*a, e.objB, e.colA.get(), e.colB.get(), e.allA, e.allB, e.hook);
    // If the first side's handlers destroyed the second, deliverTo skips it.
    if (SceneObject* second = e.objB.get())
        deliverTo(*second, e.objA, e.colB.get(), e.colA.get(), e.allB, e.allA, e.hook);
}

void ContactTracker::deliverTo(SceneObject& self, const Ref<SceneObject>& other, SceneObject* selfCollider,
                               SceneObject* otherCollider, const std::vector<Ref<SceneObject>>& selfAll,
                               const std::vector<Ref<SceneObject>>& otherAll, Hook hook) {
    if (self.destroyed() || !self.activeInHierarchy()) return;
    auto live = [](const std::vector<Ref<SceneObject>>& refs) {
        std::vector<SceneObject*> out;
        for (const auto& r : refs)
            if (SceneObject* o = r.get()) out.push_back(o);
        return out;
    };
    std::vector<Ref<Component>> receivers;
    receivers.reserve(self.components().size());
    for (const auto& c : self.components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        SceneObject* o = other.get();
        if (!c || !o) continue;
        if (!c->isActiveAndEnabled()) continue;
        current_ = {&self, o, selfCollider, otherCollider, live(selfAll), live(otherAll)};
        ++delivering_;
        switch (hook) {
            case Hook::Enter: c->onTriggerEnter(*o); break;
            case Hook::Exit: c->onTriggerExit(*o); break;
            case Hook::Begin: c->onCollisionBegin(*o); break;
        }
        --delivering_;
    }
}

void ContactTracker::objectDestroyed(SceneObject& object) {
    std::vector<Event> exits;
    std::erase_if(pairs_, [&](const Pair& p) {
        if (!p.objA.is(&object) && !p.objB.is(&object)) return false;
        if (p.kind == Kind::Trigger) exits.push_back({Hook::Exit, p.objA, p.objB, p.colA, p.colB, {}, {}});
        return true;
    });
    for (const Event& e : exits) deliver(e);
}

}  // namespace engine::physics_detail
