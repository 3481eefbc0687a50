#pragma once
// Sets the renderer's quality level when the game starts, from the player's stored choice
// ("GRAPHICS_QUALITY": LOW, MEDIUM or HIGH give levels 1, 3 and 5). An absent or unknown stored
// value starts at MEDIUM's level 3. A quality given on the command line (--quality) wins for that
// run and is not stored. It does nothing afterwards; the Settings screen changes the
// level from then on.
//
// App-wide: the first copy registers itself and is kept across scene loads; a later copy destroys
// its own object.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"

namespace game {

class ZQQualityLevelController : public engine::Component {
public:
    static ZQQualityLevelController* Instance(const engine::World& world) { return instance_.get(world); }

    // The level a stored "GRAPHICS_QUALITY" value starts the game at.
    static int StartLevelFor(int storedQuality);

    void onCreate() override;
    void onDestroy() override;

private:
    static constexpr InstanceSlot<ZQQualityLevelController> instance_{};
};

}  // namespace game
