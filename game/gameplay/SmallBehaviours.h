#pragma once
// Self-contained behaviours level content attaches to its objects: a blinking arrow sign, a
// scrolling texture, a timed self-destruction, a constant spin, an editor marker, a mesh holder,
// and the real-time clock.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class SceneObject;
struct MeshData;
}  // namespace engine

namespace game {

// Lights the arrows one after another, then darkens them all; waits in real time.
class ArrowAnimator : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> arrowObjects;
    float activateTime = 0.2f;

    void onStart() override;

private:
    engine::Routine Blink();
};

// Scrolls its own material's texture by the scaled time since the game started.
class MaterialTilesRotator : public engine::Component {
public:
    float offset_X = 0.0f;
    float offset_Y = 0.0f;

    void onStart() override;
    void onUpdate() override;

private:
    float scrollSpeed = 0.5f;
    engine::Ref<engine::MeshRenderer> rend;
};

// Destroys its own object timeToDestroy seconds (scaled time) after it starts, or on demand.
class ObjectDestroyer : public engine::Component {
public:
    float timeToDestroy = 2.0f;

    void DestryObject();
    void onStart() override;

private:
    engine::Routine DestroyAfter(float seconds);
};

// Turns its object by direction x speed degrees about its local axes every frame.
class ObjectRotator : public engine::Component {
public:
    glm::vec3 direction{0.0f};
    float speed = 10.0f;

    void onUpdate() override;
};

// An editor marker: no effect in the running game.
class Gizmose : public engine::Component {
public:
    float gizmoseSize = 1.0f;
};

// A mesh reference kept for the scene; no behaviour.
class MeshSize : public engine::Component {
public:
    std::shared_ptr<const engine::MeshData> meshFilter;
};

// Real time since the game started and the real length of the last frame.
struct RealTime {
    static double time(const engine::World& world);
    static float deltaTime(const engine::World& world);
};

}  // namespace game
