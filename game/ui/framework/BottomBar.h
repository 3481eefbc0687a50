#pragma once
// The bar along the bottom of the menu screens: settings, and the store page that lists the
// publisher's other games. One per scene.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"

namespace game {

class BottomBar : public engine::Component {
public:
    static BottomBar* Instance(const engine::World& world) { return instance_.get(world); }

    void Show();
    void Hide();
    void Button_SettingsClicked();
    void Button_MoreGameClicked();

    void onCreate() override;
    void onDestroy() override;

private:
    static constexpr InstanceSlot<BottomBar> instance_{};
};

}  // namespace game
