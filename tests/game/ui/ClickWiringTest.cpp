// A click reaches its owner's handler only while the owner lives and is not on its way out: a
// click that arrives while the scene is being torn down (the owner destroyed, not yet freed) or
// after the owner is gone does nothing.

#include "game/ui/framework/ClickWiring.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

int gClicks = 0;

struct Owner : engine::Component {
    void Clicked() { ++gClicks; }
};

// Destroys the owner, then clicks in the same frame, before the owner is freed.
struct DestroyThenClick : engine::Component {
    engine::Ref<Owner> owner;
    engine::ui::Button* button = nullptr;
    bool clickedWhileMarked = false;
    void onUpdate() override {
        if (!owner || !button) return;
        Owner* o = owner.get();
        world().destroy(o->object());
        clickedWhileMarked = o->object().destroyed();
        button->onClick.invoke();
        button = nullptr;
    }
};

TEST(ClickWiring, AClickReachesTheOwnerOnlyWhileItIsNotDestroyed) {
    for (bool member : {true, false}) {
        SCOPED_TRACE(member ? "a member function" : "a function of the owner");
        gClicks = 0;
        engine::World w;
        Owner& owner = w.createObject("Owner").addComponent<Owner>();
        auto& button = w.createObject("Button").addComponent<engine::ui::Button>();
        if (member)
            game::OnClick(button, owner, &Owner::Clicked);
        else
            game::OnClick<Owner>(button, owner, [](Owner& o) { o.Clicked(); });
        button.onClick.invoke();
        EXPECT_EQ(gClicks, 1);

        engine::Ref<Owner> kept(&owner);
        auto& closer = w.createObject("Closer").addComponent<DestroyThenClick>();
        closer.owner = kept;
        closer.button = &button;
        w.step(1.0f / 60.0f);
        ASSERT_TRUE(closer.clickedWhileMarked) << "the click came while the owner was marked, not yet freed";
        EXPECT_EQ(gClicks, 1) << "a click reached an owner on its way out";
        EXPECT_FALSE(kept) << "freed at the end of the frame";
        button.onClick.invoke();
        EXPECT_EQ(gClicks, 1) << "a click reached a freed owner";
    }
}

}  // namespace
