#pragma once
// The light and air of a scene: one directional sun, ambient light, fog and a sky that fades from
// the fog's colour at the horizon to its own overhead (so fog hides where the world ends). A
// world service, so each scene's builder sets its own mood.

#include <glm/glm.hpp>

namespace engine {

struct Environment {
    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.3f));  // the way the light travels
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    glm::vec3 ambient{0.38f, 0.42f, 0.5f};        // from the sky, on faces turned up
    glm::vec3 groundAmbient{0.3f, 0.29f, 0.26f};  // bounced off the ground, on faces turned down
    glm::vec3 fogColor{0.62f, 0.74f, 0.88f};
    float fogStart = 120.0f;
    float fogEnd = 420.0f;
    glm::vec3 skyColor{0.33f, 0.55f, 0.86f};  // overhead
    bool sky = true;                          // false: the camera's clear colour instead
};

}  // namespace engine
