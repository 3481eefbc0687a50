#pragma once
// Route coins and interface coins.
//
// CoinsController sits on a coin along the route: when a collider of the truck tagged "Vehicle"
// enters its volume, it plays the coin sound and flies up out of sight over 4 s, then counts 10
// for the run and hides. CoinAnimation sits on an interface coin that flies to a target whenever
// it is switched on.

#include "engine/core/Component.h"
#include "engine/core/Easing.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class CoinsController : public engine::Component {
public:
    float flightHeight = 400.0f;
    float flightSeconds = 4.0f;

    int flights() const { return flights_; }
    void onTriggerEnter(engine::SceneObject& other) override;

private:
    int flights_ = 0;
};

class CoinAnimation : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Ease easeType = engine::Ease::OutQuad;

    void onEnable() override;
};

}  // namespace game
