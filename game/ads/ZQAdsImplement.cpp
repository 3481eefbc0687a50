/*
 * Gives the adapters a shared real-time clock for time-outs, a route to the manager on their own
 * object, and a test that keeps duplicates idle.
 */
#include "game/ads/ZQAdsImplement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/ads/ZQAdsManager.h"

#include <cmath>

namespace game {

ZQAdsManager* ZQAdsImplement::Manager() const { return object().getComponent<ZQAdsManager>(); }

double ZQAdsImplement::Now() const { return world().time().unscaledTime; }

double ZQAdsImplement::Deadline() const {
    const float t = requestTimeoutSeconds;
    // Infinity also falls back to 30 seconds, because such a deadline would never pass.
    return Now() + ((std::isfinite(t) && t > 0.0f) ? t : kDefaultRequestTimeoutSeconds);
}

bool ZQAdsImplement::IsDuplicate() const {
    if (object().destroyed()) return true;
    ZQAdsManager* mine = Manager();
    ZQAdsManager* live = ZQAdsManager::Instance(world());
    return mine && live && mine != live;
}

}  // namespace game
