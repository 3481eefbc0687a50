#include "game/ads/ZQAdsImplement.h"

#include "engine/core/SceneObject.h"
#include "game/ads/ZQAdsManager.h"

namespace game {

ZQAdsManager* ZQAdsImplement::Manager() const { return object().getComponent<ZQAdsManager>(); }

bool ZQAdsImplement::IsDuplicate() const {
    if (object().destroyed()) return true;
    ZQAdsManager* mine = Manager();
    ZQAdsManager* live = ZQAdsManager::Instance(world());
    return mine && live && mine != live;
}

}  // namespace game
