#pragma once
// Asks for a rating after the player's first level win: RateGame opens the rating prompt over the
// current screen and hands it the application identifier. App-wide: the first copy registers
// itself and is kept across scene loads; a later copy destroys its own object.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"

namespace engine {
class World;
}

namespace game {

class ZQRateManager : public engine::Component {
public:
    static ZQRateManager* Instance(const engine::World& world) { return instance_.get(world); }

    void RateGame();

    void onCreate() override;
    void onDestroy() override;

private:
    static constexpr InstanceSlot<ZQRateManager> instance_{};
};

// The kept object "ZQRateManager" with its manager; not built again while one is alive.
ZQRateManager* CreateRateManager(engine::World& world);

// What the level win screen does with each win: counts it in LEVEL_SESSIONS and, when the count
// becomes exactly 1 (the first win on this install), asks for a rating. True when it asked.
bool CountWinAndAskForRating(const engine::World& world);

// The native review request of another platform; nothing here.
struct iOSReviewRequest {
    static void Request() {}
};

}  // namespace game
