#pragma once
// Touch and event feedback through the device's haptics, behind one stored switch
// ("IsVibrationEnabled": on when it holds exactly 1, which is also what an absent key means). The
// switch is read on every call, never cached.
//
// Per scene: each scene that gives haptics carries its own copy, which registers itself once the
// old scene's copy is gone; a second copy in the same scene destroys its own object. Between the
// two, Instance() is empty, so callers check it before use.

#include "engine/core/Component.h"
#include "engine/haptics/HapticPattern.h"
#include "game/data/Singleton.h"

namespace game {

class ZQVibrationsManager : public engine::Component {
public:
    static constexpr const char* kVibrationKey = "IsVibrationEnabled";

    static ZQVibrationsManager* Instance(const engine::World& world) { return instance_.get(world); }

    bool IsVibrationEnabled() const;
    void SetVibration(bool enabled);

    // Each plays its pattern when haptics are on and does nothing otherwise.
    void LightImpact();
    void MediumImpact();
    void HeavyImpact();
    void SoftImpact();
    void RigidImpact();
    void Success();
    void Failure();

    void onCreate() override;
    void onDestroy() override;

private:
    void give(engine::HapticPattern pattern);

    static constexpr InstanceSlot<ZQVibrationsManager> instance_{};
};

}  // namespace game
