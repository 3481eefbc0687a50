#pragma once
// What a camera or the sun's shadow box can see, as six planes taken from a view-projection
// matrix, and the bounding spheres tested against them. Pure maths, so culling is testable
// without a GPU.

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {

struct BoundingSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

class Frustum {
public:
    Frustum() = default;
    // Planes of the clip volume of `viewProj` (perspective or orthographic), facing inwards.
    explicit Frustum(const glm::mat4& viewProj);

    // False only when the sphere lies wholly outside one of the planes.
    bool intersects(const BoundingSphere& s) const;

private:
    std::array<glm::vec4, 6> planes_{};
};

// The sphere around every vertex of a mesh (the box's centre, its half diagonal).
BoundingSphere boundsOf(const std::vector<glm::vec3>& positions);
// A local sphere carried by a world matrix: scale grows the radius by its largest axis.
BoundingSphere transformed(const BoundingSphere& local, const glm::mat4& world);

}  // namespace engine
