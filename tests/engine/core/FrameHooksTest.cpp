// The frame calls a component only for the hooks its type overrides, and keeps the list of each
// hook right as objects and components are switched on and off, added, destroyed and moved.

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Being told of its enabling is not one of the four frame hooks, so this override must not put the
// type on any list.
struct NoHooks : Component {
    int enables = 0;
    void onEnable() override { ++enables; }
};
struct UpdateOnly : Component {
    int updates = 0;
    void onUpdate() override { ++updates; }
};
struct FixedOnly : Component {
    void onFixedUpdate() override {}
};
struct AnimateAndLate : Component {
    void onAnimate() override {}
    void onLateUpdate() override {}
};
// Inherits the update and adds its own late one.
struct UpdateThenLate : UpdateOnly {
    void onLateUpdate() override {}
};
// An override the world cannot see from outside: it must still be called.
class HiddenUpdate : public Component {
public:
    int updates = 0;

private:
    void onUpdate() override { ++updates; }
};

constexpr std::uint8_t F = hookBit(Hook::FixedUpdate), U = hookBit(Hook::Update), A = hookBit(Hook::Animate),
                       L = hookBit(Hook::LateUpdate);

// The order is fixed update, update, animate, late update; the expected lists in the tests rely on
// it.
std::vector<std::size_t> counts(const World& w) {
    return {w.componentsWith(Hook::FixedUpdate), w.componentsWith(Hook::Update), w.componentsWith(Hook::Animate),
            w.componentsWith(Hook::LateUpdate)};
}

}  // namespace

TEST(FrameHooks, ATypeHasTheHooksItOverridesAndNoOthers) {
    // These are worked out at compile time, so a wrong set of hooks stops the build instead of
    // failing a test.
    static_assert(hooksOf<Component>() == 0);
    static_assert(hooksOf<NoHooks>() == 0);
    static_assert(hooksOf<UpdateOnly>() == U);
    static_assert(hooksOf<FixedOnly>() == F);
    static_assert(hooksOf<AnimateAndLate>() == (A | L));
    static_assert(hooksOf<UpdateThenLate>() == (U | L));
    // Only the update bit is asked for here. The override is private, and the steps at the end of
    // the test prove that it is really called.
    static_assert(hooksOf<HiddenUpdate>() & U);

    World w;
    SceneObject& o = w.createObject("o");
    o.addComponent<NoHooks>();
    EXPECT_EQ(counts(w), (std::vector<std::size_t>{0, 0, 0, 0}));
    o.addComponent<UpdateOnly>();
    o.addComponent<FixedOnly>();
    o.addComponent<AnimateAndLate>();
    o.addComponent<UpdateThenLate>();
    // Update counts two because UpdateThenLate inherits its update from UpdateOnly. Late update
    // also counts two, from AnimateAndLate and UpdateThenLate.
    EXPECT_EQ(counts(w), (std::vector<std::size_t>{1, 2, 1, 2}));
    // Added after the counts were compared, so it does not disturb them. Two steps must then give
    // exactly two calls.
    auto& hidden = o.addComponent<HiddenUpdate>();
    w.step(0.02f);
    w.step(0.02f);
    EXPECT_EQ(hidden.updates, 2);
}

TEST(FrameHooks, TheListsFollowSwitchesMovesAdditionsAndDestruction) {
    World w;
    SceneObject& on = w.createObject("on");
    SceneObject& off = w.createObject("off");
    off.setActive(false);
    SceneObject& o = w.createObject("o", &on);
    auto& u = o.addComponent<UpdateOnly>();
    // Runs one frame and returns how many calls the first component got in it. A second
    // component's calls are not included, which is why the row that adds one lists 2 but expects 1
    // call.
    auto frame = [&] {
        const int before = u.updates;
        w.step(0.02f);
        return u.updates - before;
    };
    // What to do, how many components the update list must then hold, and how often the first
    // component must be called in the next frame.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::size_t listed;
        int called;
    };
    // The rows build on each other and can't be reordered: each starts from the state that the one
    // before it left. For example, the object is moved out from under its parent only after the
    // row that switched that parent off.
    const Case cases[] = {
        {"as added", [] {}, 1, 1},
        {"object switched off", [&] { o.setActive(false); }, 0, 0},
        {"object switched on", [&] { o.setActive(true); }, 1, 1},
        {"component switched off", [&] { u.setEnabled(false); }, 0, 0},
        {"component switched on", [&] { u.setEnabled(true); }, 1, 1},
        {"parent switched off", [&] { on.setActive(false); }, 0, 0},
        {"moved out from under the switched-off parent", [&] { o.setParent(nullptr); }, 1, 1},
        {"moved under a switched-off parent", [&] { o.setParent(&off); }, 0, 0},
        {"that parent switched on", [&] { off.setActive(true); }, 1, 1},
        {"a second one added", [&] { o.addComponent<UpdateOnly>(); }, 2, 1},
        {"the second one destroyed", [&] { w.destroy(*o.getComponents<UpdateOnly>()[1]); }, 1, 1},
        {"switched off and on between frames",
         [&] {
             // However often it is switched between two frames, the component must end up listed
             // once and called once, not once for each time it was switched on.
             for (int i = 0; i < 500; ++i) {
                 o.setActive(false);
                 o.setActive(true);
             }
         },
         1, 1},
    };
    for (const Case& c : cases) {
        c.change();
        // The count is checked before the frame as well as after it: it must be right as soon as
        // the change is made, and running the frame must not alter it.
        EXPECT_EQ(w.componentsWith(Hook::Update), c.listed) << c.what;
        EXPECT_EQ(frame(), c.called) << c.what;
        EXPECT_EQ(w.componentsWith(Hook::Update), c.listed) << c.what;
    }
    // Destroying the object takes its remaining component off the list, and the two parents never
    // had any.
    w.destroy(o);
    w.step(0.02f);
    EXPECT_EQ(counts(w), (std::vector<std::size_t>{0, 0, 0, 0}));
}

TEST(FrameHooks, ComponentsSwitchedBackOnAreCalledInCreationOrder) {
    std::vector<std::string> order;
    struct Named : Component {
        // Points at the vector declared before the world. Locals are destroyed in reverse order,
        // so the vector outlives the components that write to it.
        std::vector<std::string>* out;
        std::string name;
        Named(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
        void onUpdate() override { out->push_back(name); }
    };
    World w;
    std::vector<SceneObject*> objects;
    for (const char* n : {"a", "b", "c", "d"}) {
        objects.push_back(&w.createObject(n));
        objects.back()->addComponent<Named>(&order, n);
    }
    w.step(0.02f);
    // Back on in another order than they were made, and a new one among them.
    objects[2]->setActive(false);
    objects[0]->setActive(false);
    w.step(0.02f);
    // The third comes back first, then a new one is made, then the first returns and the second is
    // switched off and on. Simply appending each to the list would give d, c, e, a, b, so the
    // sorted result shows that creation order is restored.
    objects[2]->setActive(true);
    w.createObject("e").addComponent<Named>(&order, "e");
    objects[0]->setActive(true);
    objects[1]->getComponent<Named>()->setEnabled(false);
    objects[1]->getComponent<Named>()->setEnabled(true);
    // Drops the names written by the first two steps, so that only the last frame is compared.
    order.clear();
    w.step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(FrameHooks, OneSwitchedOffDuringAPassIsSkippedAndOneSwitchedOnJoinsTheNext) {
    // Makes its switches from inside an update pass, then clears both pointers so that later
    // frames do not repeat them.
    struct Switcher : Component {
        Component* toOff = nullptr;
        Component* toOn = nullptr;
        void onUpdate() override {
            if (toOff) toOff->setEnabled(false);
            if (toOn) toOn->setEnabled(true);
            toOff = toOn = nullptr;
        }
    };
    World w;
    // Created first, so its update comes before that of the two components it switches.
    auto& s = w.createObject("s").addComponent<Switcher>();
    auto& later = w.createObject("later").addComponent<UpdateOnly>();
    auto& sleeper = w.createObject("sleeper").addComponent<UpdateOnly>();
    w.step(0.02f);
    sleeper.setEnabled(false);
    s.toOff = &later;
    s.toOn = &sleeper;
    // The switcher acts before either of the others has its turn. One is switched off and skipped
    // at once, so it stays at 1; the other is switched on but waits for the next pass, so it stays
    // at 1 too although it comes later in creation order.
    w.step(0.02f);
    EXPECT_EQ(later.updates, 1);
    EXPECT_EQ(sleeper.updates, 1);
    w.step(0.02f);
    EXPECT_EQ(later.updates, 1);
    EXPECT_EQ(sleeper.updates, 2);
}
