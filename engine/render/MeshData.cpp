/*
 * Builds simple solids and flat ground shapes on the CPU as vertex arrays (positions, normals and
 * UVs kept equally long) plus a triangle index list. A builder starts an empty mesh, adds faces
 * through addQuad or by writing the arrays directly, and hands it back as shared and const.
 * Triangles wind counter-clockwise seen from the side their normal points to, so new faces must
 * keep that order. Each call makes a new mesh even for equal sizes, and the renderer keys its
 * uploads by mesh address, so callers who want instanced drawing must share one pointer.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace engine {

// The corners go counter-clockwise seen from the front. The one flat normal comes from a, b and c
// alone, so d must lie in their plane, and those three must not fall on one line or the normalize
// divides by zero.
void MeshData::addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvSize) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // Taken before the corners are added, so the new indices point past the vertices already
    // there.
    auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c, d});
    normals.insert(normals.end(), {n, n, n, n});
    uvs.insert(uvs.end(), {{0, 0}, {uvSize.x, 0}, {uvSize.x, uvSize.y}, {0, uvSize.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling; it
    // needs a transform that can be inverted. Indices are copied in their old order, so a
    // mirroring transform would turn the faces inside out.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        uvs.push_back(other.uvs[i]);
    }
    for (std::uint32_t idx : other.indices) indices.push_back(base + idx);
}

namespace meshes {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

std::shared_ptr<const MeshData> box(glm::vec3 size) {
    auto m = std::make_shared<MeshData>();
    m->name = "box";
    glm::vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z faces, each counter-clockwise from outside.
    m->addQuad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z});
    m->addQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z});
    m->addQuad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z});
    m->addQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});
    m->addQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    m->addQuad({h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z});
    return m;
}

std::shared_ptr<const MeshData> cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<MeshData>();
    m->name = "cylinder";
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    float hy = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The minus on the sine makes growing angles run counter-clockwise seen from above, which
        // the winding of the sides and caps relies on.
        glm::vec3 p0{std::cos(a0) * radius, 0, -std::sin(a0) * radius};
        glm::vec3 p1{std::cos(a1) * radius, 0, -std::sin(a1) * radius};
        // Side with smooth normals.
        auto base = static_cast<std::uint32_t>(m->positions.size());
        // The normals point straight out from the axis, so neighbouring segments agree at their
        // shared edge and the side shades as round; addQuad would give flat facets. The radius
        // must not be zero, as a zero vector has no direction.
        glm::vec3 n0 = glm::normalize(p0), n1 = glm::normalize(p1);
        m->positions.insert(m->positions.end(), {p0 + glm::vec3(0, -hy, 0), p1 + glm::vec3(0, -hy, 0),
                                                 p1 + glm::vec3(0, hy, 0), p0 + glm::vec3(0, hy, 0)});
        m->normals.insert(m->normals.end(), {n0, n1, n1, n0});
        // Segments share no vertices, so the last one can end at u = 1 where the first starts at u
        // = 0, without the pattern running backwards across the seam.
        float u0 = static_cast<float>(i) / static_cast<float>(segments),
              u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        m->uvs.insert(m->uvs.end(), {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // Caps.
        for (float y : {hy, -hy}) {
            auto c = static_cast<std::uint32_t>(m->positions.size());
            glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
            m->positions.insert(m->positions.end(),
                                {glm::vec3(0, y, 0), p0 + glm::vec3(0, y, 0), p1 + glm::vec3(0, y, 0)});
            m->normals.insert(m->normals.end(), {n, n, n});
            m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
            // Seen from below, the same three points run clockwise, so the lower cap swaps its
            // last two.
            if (y > 0)
                m->indices.insert(m->indices.end(), {c, c + 1, c + 2});
            else
                m->indices.insert(m->indices.end(), {c, c + 2, c + 1});
        }
    }
    return m;
}

std::shared_ptr<const MeshData> cylinderZ(float radius, float length, int segments) {
    auto upright = cylinder(radius, length, segments);
    auto m = std::make_shared<MeshData>();
    m->name = "cylinderZ";
    // A quarter turn about X carries +Y to +Z, so the upper cap ends up facing +Z.
    m->append(*upright, glm::rotate(glm::mat4(1.0f), kPi / 2, glm::vec3(1, 0, 0)));
    return m;
}

std::shared_ptr<const MeshData> ramp(float width, float length, float height) {
    auto m = std::make_shared<MeshData>();
    m->name = "ramp";
    float hx = width * 0.5f, hz = length * 0.5f;
    // The base lies at y = 0 rather than centred on the origin, and the slope climbs toward -Z:
    // length 6 and height 2 run from y = 0 at z = 3 to y = 2 at z = -3.
    glm::vec3 a{-hx, 0, hz}, b{hx, 0, hz}, c{hx, height, -hz}, d{-hx, height, -hz};
    m->addQuad(a, b, c, d);                                              // slope
    m->addQuad({hx, 0, -hz}, {-hx, 0, -hz}, d, c);                       // back wall
    m->addQuad({-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz});  // bottom
    // Sides as triangles.
    for (float x : {hx, -hx}) {
        auto base = static_cast<std::uint32_t>(m->positions.size());
        glm::vec3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
        m->positions.insert(m->positions.end(), {glm::vec3(x, 0, hz), glm::vec3(x, 0, -hz), glm::vec3(x, height, -hz)});
        m->normals.insert(m->normals.end(), {n, n, n});
        m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {1, 1}});
        if (x > 0)
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
        else
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
    }
    return m;
}

std::shared_ptr<const MeshData> strip(float width, float length, float tile) {
    auto m = std::make_shared<MeshData>();
    m->name = "strip";
    float hx = width * 0.5f, hz = length * 0.5f;
    // u spans the width once while v counts tiles along the length: length 100 with tile 4 gives v
    // from 0 to 25. The floor of 0.01 keeps a zero or negative tile from dividing by zero or
    // flipping v.
    m->addQuad({-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {1.0f, length / std::max(0.01f, tile)});
    return m;
}

std::shared_ptr<const MeshData> disc(float radius, int segments) {
    auto m = std::make_shared<MeshData>();
    m->name = "disc";
    segments = std::max(3, segments);
    m->positions.push_back({0, 0, 0});
    m->normals.push_back({0, 1, 0});
    m->uvs.push_back({0.5f, 0.5f});
    // The rim's first point is repeated at the end, so the fan needs no wrap-around: 8 segments
    // give rim vertices 1 to 9, and the last triangle is 0, 8, 9.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        m->positions.push_back({std::cos(a) * radius, 0, -std::sin(a) * radius});
        m->normals.push_back({0, 1, 0});
        m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 1; i <= segments; ++i)
        m->indices.insert(m->indices.end(), {0u, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
    return m;
}

std::shared_ptr<const MeshData> arrow(float length, float width) {
    auto m = std::make_shared<MeshData>();
    m->name = "arrow";
    float shaft = width * 0.4f, headLen = length * 0.45f;
    // The arrow points to -Z, centred on the origin. With length 2 the head takes 0.9, so the
    // shaft runs from z = 1 to the neck at -0.1 and the tip sits at -1.
    float tail = length * 0.5f, neck = tail - (length - headLen);
    m->addQuad({-shaft / 2, 0, tail}, {shaft / 2, 0, tail}, {shaft / 2, 0, neck}, {-shaft / 2, 0, neck});
    auto base = static_cast<std::uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(),
                        {glm::vec3(-width / 2, 0, neck), glm::vec3(width / 2, 0, neck), glm::vec3(0, 0, -tail)});
    m->normals.insert(m->normals.end(), {glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)});
    m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    return m;
}

}  // namespace meshes
}  // namespace engine
