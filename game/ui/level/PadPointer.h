#pragma once
// The HUD's pointer to the route point being approached. While the point is in view it hangs
// over it, pointing down at it (so a marker hidden under the truck is still found); otherwise it
// sits at the left or right edge of the screen, on the side the point lies, pointing that way.
// Nothing shows while no route point is shown.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class PadPointer : public engine::Component {
public:
    enum class Way { None, Ahead, Left, Right };

    // Its three faces, children of its object; the one for the way now shown is switched on.
    engine::Ref<engine::SceneObject> ahead, left, right;
    float edgeMargin = 0.1f;   // share of the screen kept free at the edges while in view
    float overPoint = 110.0f;  // canvas units the pointer hangs above the point in view

    Way way() const { return way_; }

    void onUpdate() override;

private:
    void Show(Way way);
    Way way_ = Way::None;
};

const char* WayName(PadPointer::Way way);

}  // namespace game
