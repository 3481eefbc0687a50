#pragma once
// What a player sees of the truck at work, apart from the game's rules: exhaust that puffs harder
// with the throttle, dust thrown up behind at speed, fuel running in while a fuel panel shows
// (buying at the station or delivering into the tank), and a shower of sparks over the truck when
// the level is won. Drawn only; nothing here changes the run.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

class TruckEffects : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> exhaust;
    engine::Ref<engine::ParticleEmitter> dust;
    engine::Ref<engine::ParticleEmitter> fuel;
    engine::Ref<engine::ParticleEmitter> celebration;

    void onCreate() override;
    void onUpdate() override;

private:
    bool celebrated_ = false;
};

}  // namespace game
