#pragma once
// The avatar screen's grid: one cell per catalogue avatar with its portrait and a badge telling
// how a locked one is obtained (a price in coins or gems, or a watch badge), and a marker that
// glides to the current avatar's cell. Tapping an owned avatar makes it current; tapping a
// coin-priced one buys it when the coins suffice. Ownership and payment are AvatarManager's.
//
// The grid is built when the component first starts and rebuilt only after a purchase. The
// marker glides every physics step by a spherical interpolation (factor 0.15) of its position in
// the panel towards the target cell's, and parks inside the cell once closer than 0.05. A
// current avatar that has no cell leaves the marker where it is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class UI_AvatarSelection : public engine::Component {
public:
    using Template = std::function<engine::SceneObject&(engine::SceneObject& gridContainer)>;

    static constexpr float kGlideFactor = 0.15f;
    static constexpr float kParkDistance = 0.05f;

    // One grid cell: portrait image, a button, "Image_Watch" and "Image_Buy" (holding
    // "Text_Cost", "Image_Coins" and "Image_Gem").
    Template itemAvatar;
    engine::Ref<engine::SceneObject> gridContainer;  // the cells' parent; its parent is the panel
    engine::Ref<engine::SceneObject> imageSelected;  // the marker
    std::vector<engine::Ref<engine::SceneObject>> avatarObjects;
    glm::vec3 vTarget{0.0f};
    int columns = 8;  // the grid's layout
    glm::vec2 cellStep{190.0f, 210.0f};

    void SelectAvatar(engine::SceneObject* id);
    void Button_Back();

    bool isGliding() const { return isMoving; }

    void onStart() override;
    void onEnable() override;
    void onFixedUpdate() override;

private:
    void RefreshAvatars();
    void CleanAvatars();
    void ShowAvatars();
    engine::Routine SelectAvatarObject();
    engine::SceneObject* CellOf(int id) const;
    void SetTopBarAvatar() const;
    // Position of a point of the canvas in the marker's frame (the panel).
    glm::vec3 InPanel(const engine::SceneObject& o) const;
    void MoveMarkerToPanel();

    int currentAvatar = 0;
    bool isMoving = false;
    bool built_ = false;
};

}  // namespace game
