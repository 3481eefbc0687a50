#pragma once
// Meshes built in code: the game's roads, pads, trucks and props are all simple shapes, so no
// model files are needed. Pure data; the renderer uploads it once per mesh.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Adds a flat quad (a, b, c, d counter-clockwise seen from the front) with its own normal.
    void addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvSize = {1, 1});
    void append(const MeshData& other, const glm::mat4& transform);
    std::size_t triangleCount() const { return indices.size() / 3; }
};

namespace meshes {

// A box centred on the origin.
std::shared_ptr<const MeshData> box(glm::vec3 size);
// A cylinder around the Y axis, centred on the origin.
std::shared_ptr<const MeshData> cylinder(float radius, float height, int segments = 24);
// A cylinder lying along the Z axis (a tanker's tank, a wheel when rotated).
std::shared_ptr<const MeshData> cylinderZ(float radius, float length, int segments = 24);
// A wedge rising along -Z from height 0 to `height` over `length`.
std::shared_ptr<const MeshData> ramp(float width, float length, float height);
// A flat strip on the ground along -Z, its UVs repeating every `tile` metres (road markings).
std::shared_ptr<const MeshData> strip(float width, float length, float tile = 4.0f);
// A thin flat disc on the ground (marker pads).
std::shared_ptr<const MeshData> disc(float radius, int segments = 32);
// A flat arrow pointing along -Z (route arrows).
std::shared_ptr<const MeshData> arrow(float length, float width);

}  // namespace meshes
}  // namespace engine
