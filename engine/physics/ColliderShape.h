#pragma once
// The geometry of a collider, as a plain value: a box, a cylinder or capsule standing along the
// object's Y axis, or a triangle mesh. Sizes are in the object's own units; the object's world
// scale is applied on top.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Triangles for a mesh collider: three indices per triangle into `vertices`.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

enum class ShapeType { Box, Cylinder, Capsule, Mesh };

struct ColliderShape {
    ShapeType type = ShapeType::Box;
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // cylinder, capsule
    float height = 1.0f;   // cylinder, capsule: full height, a capsule's caps included
    std::shared_ptr<const TriangleMesh> mesh;

    static ColliderShape box(glm::vec3 size) {
        ColliderShape s;
        s.type = ShapeType::Box;
        s.size = size;
        return s;
    }
    static ColliderShape cylinder(float radius, float height) {
        ColliderShape s;
        s.type = ShapeType::Cylinder;
        s.radius = radius;
        s.height = height;
        return s;
    }
    static ColliderShape capsule(float radius, float height) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
    // Meshes collide as triangles where they stand still (ground, ramps, scenery); on a moving body
    // Bullet cannot use triangles, so there they collide as their convex hull.
    static ColliderShape triangles(std::shared_ptr<const TriangleMesh> mesh) {
        ColliderShape s;
        s.type = ShapeType::Mesh;
        s.mesh = std::move(mesh);
        return s;
    }
};

}  // namespace engine
