/*
 * Turns a view-projection matrix into six inward planes and tests spheres against them. boundsOf
 * measures a mesh in its own space, and transformed carries that sphere into the world, where
 * intersects can test it.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major: m[column][row]).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length makes dot plus w a true distance, comparable with a radius:
    // (0, 0, 2, 6) becomes (0, 0, 1, 3).
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::intersects(const BoundingSphere& s) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

BoundingSphere boundsOf(const std::vector<glm::vec3>& positions) {
    if (positions.empty()) return {};
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    for (const glm::vec3& p : positions) r2 = std::max(r2, glm::dot(p - centre, p - centre));
    return {centre, std::sqrt(r2)};
}

BoundingSphere transformed(const BoundingSphere& local, const glm::mat4& world) {
    // Squared column lengths are squared axis scales: scales of 1, 2 and 3 give a maximum of 9, so
    // the radius triples.
    const float sx = glm::dot(glm::vec3(world[0]), glm::vec3(world[0]));
    const float sy = glm::dot(glm::vec3(world[1]), glm::vec3(world[1]));
    const float sz = glm::dot(glm::vec3(world[2]), glm::vec3(world[2]));
    return {glm::vec3(world * glm::vec4(local.centre, 1.0f)), local.radius * std::sqrt(std::max({sx, sy, sz}))};
}

}  // namespace engine
