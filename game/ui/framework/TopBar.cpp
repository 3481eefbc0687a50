#include "game/ui/framework/TopBar.h"

#include "engine/core/World.h"

namespace game {

void TopBar::onCreate() {
    if (!instance_.claim(this)) world().destroy(object());
}

void TopBar::onDestroy() { instance_.release(this); }

void TopBar::UpdateUI(int /*previousCoinsValue*/) {}

}  // namespace game
