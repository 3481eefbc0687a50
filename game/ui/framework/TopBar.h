#pragma once
// The bar across the top of every screen: title, coin balance, avatar button, back, settings and
// the free-coins button. One per scene.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"

namespace game {

class TopBar : public engine::Component {
public:
    static TopBar* Instance() { return instance_.get(); }

    // Refreshes avatar picture, free-coins amount and coin counter, counting from the balance
    // passed in to the current one.
    void UpdateUI(int previousCoinsValue);

    void onCreate() override;
    void onDestroy() override;

private:
    static inline InstanceSlot<TopBar> instance_;
};

}  // namespace game
