#include "engine/physics/PhysicsRay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::physics_detail {

namespace {

// Slab test of the segment o + t d, t in [0, 1], against the box of half extents h, in the box's
// frame. Gives the entry and the entered face's normal.
bool segmentBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, btVector3& normal) {
    // The interval starts as the whole segment and each axis narrows it. With o.x = -3, d.x = 4
    // and h.x = 1, x gives entry 0.5 and exit 1.
    btScalar enter = 0.0f, leave = 1.0f;
    int axis = -1;
    btScalar side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and a start outside them can
        // never get in.
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - o[i]) / d[i];
        btScalar t2 = (h[i] - o[i]) / d[i];
        btScalar s = -1.0f;  // entering through the -h face
        // Travelling in the negative direction meets the +h face first, so the two crossings and
        // the normal's sign swap.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    t = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

struct Visitor : btBroadphaseRayCallback {
    btCollisionWorld& world;
    btVector3 from, to;
    btScalar length;
    const RayFilter& filter;
    RayResult best;

    Visitor(btCollisionWorld& w, const btVector3& f, const btVector3& t, const RayFilter& fl)
        : world(w), from(f), to(t), length((t - f).length()), filter(fl) {
        // Needs a nonzero length, which castRay checks before building the visitor.
        btVector3 dir = (to - from) / length;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        // The direction is normalised, so this limit is a distance, whereas hits are kept as
        // fractions of the segment.
        m_lambda_max = length;
    }

    void offer(const btCollisionObject* co, int child, btScalar fraction, const btVector3& normal) {
        // Since best starts at fraction 1, a hit exactly at the far end is not reported; on a tie
        // the first one found stays.
        if (fraction >= best.fraction) return;
        best.object = co;
        best.childIndex = child;
        best.fraction = fraction;
        best.point = from.lerp(to, fraction);
        best.normal = normal;
        m_lambda_max = fraction * length;  // farther boxes of the broadphase need not be visited
    }

    void testShape(const btCollisionObject* co, const btCollisionShape* shape, const btTransform& at, int child) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            // Moving the segment into the box's frame leaves fractions along it unchanged, so t
            // can be offered as it is; only the normal must be rotated back.
            const btTransform inv = at.inverse();
            const btVector3 o = inv * from;
            const btVector3 d = inv.getBasis() * (to - from);
            btScalar t;
            btVector3 n;
            if (segmentBox(o, d, box->getHalfExtentsWithMargin(), t, n)) offer(co, child, t, at.getBasis() * n);
            return;
        }
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // In nested compounds the outermost child's index is kept for everything below it.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                testShape(co, compound->getChildShape(i), at * compound->getChildTransform(i), child >= 0 ? child : i);
            return;
        }
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // Starting from the best fraction so far lets Bullet discard hits that are farther away.
        cb.m_closestHitFraction = best.fraction;
        btTransform rayFrom = btTransform::getIdentity(), rayTo = btTransform::getIdentity();
        rayFrom.setOrigin(from);
        rayTo.setOrigin(to);
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(co), shape, at, cb);
        if (cb.hasHit()) offer(co, child, cb.m_closestHitFraction, cb.m_hitNormalWorld.normalized());
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (filter.accept(*co)) testShape(co, co->getCollisionShape(), co->getWorldTransform(), -1);
        return true;
    }
};

// Whether any triangle of a mesh lies in a box of its own frame (by the boxes of its tree's
// leaves, which hold their triangles whole).
struct AnyNode : btNodeOverlapCallback {
    bool any = false;
    void processNode(int, int) override { any = true; }
};

bool meshMeetsBox(const btBvhTriangleMeshShape& mesh, const btVector3& lo, const btVector3& hi) {
    const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(mesh).getOptimizedBvh();
    if (!bvh) return true;
    AnyNode any;
    bvh->reportAabbOverlappingNodex(&any, lo, hi);
    return any.any;
}

// The accepted objects whose boxes meet a box, in the broadphase's order.
struct Gather : btBroadphaseAabbCallback {
    const RayFilter& filter;
    std::vector<const btCollisionObject*>& found;
    Gather(const RayFilter& f, std::vector<const btCollisionObject*>& out) : filter(f), found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (filter.accept(*co)) found.push_back(co);
        return true;
    }
};

}  // namespace

void castRays(btCollisionWorld& world, const btVector3& from, const btVector3* to, std::size_t count,
              const RayFilter& filter, RayResult* out) {
    btVector3 lo = from, hi = from;
    for (std::size_t i = 0; i < count; ++i) {
        lo.setMin(to[i]);
        hi.setMax(to[i]);
    }
    // Kept between calls: the driving camera asks every frame, and a frame allocates nothing.
    thread_local std::vector<const btCollisionObject*> found;
    found.clear();
    Gather gather(filter, found);
    world.getBroadphase()->aabbTest(lo, hi, gather);
    // A level's scenery is one mesh whose box is the whole level, so the broadphase always
    // offers it; its tree, asked once for the box around the rays in the mesh's own frame,
    // tells whether any ray could meet a triangle. A ray's own walk of the tree only reaches
    // leaves whose boxes meet its own box, which lies inside that one (a centimetre is added
    // for rounding).
    const btVector3 margin(btScalar(0.01), btScalar(0.01), btScalar(0.01));
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const btCollisionObject* co) {
                                   const btCollisionShape* shape = co->getCollisionShape();
                                   if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
                                   const btTransform inv = co->getWorldTransform().inverse();
                                   btVector3 a = inv * from, b = a;
                                   for (std::size_t i = 0; i < count; ++i) {
                                       const btVector3 p = inv * to[i];
                                       a.setMin(p);
                                       b.setMax(p);
                                   }
                                   return !meshMeetsBox(*static_cast<const btBvhTriangleMeshShape*>(shape), a - margin,
                                                        b + margin);
                               }),
                found.end());
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = {};
        if ((to[i] - from).length2() < btScalar(1e-12)) continue;
        Visitor visitor(world, from, to[i], filter);
        for (const btCollisionObject* co : found)
            visitor.testShape(co, co->getCollisionShape(), co->getWorldTransform(), -1);
        out[i] = visitor.best;
    }
}

void gatherRayCandidates(btCollisionWorld& world, const btVector3& lo, const btVector3& hi, const RayFilter& filter,
                         std::vector<const btCollisionObject*>& out) {
    out.clear();
    Gather gather(filter, out);
    world.getBroadphase()->aabbTest(lo, hi, gather);
    // The level's scenery mesh spans the level: its tree says whether a triangle lies near, over
    // the box in the mesh's own frame (its eight corners carried there, a centimetre added).
    const btVector3 margin(btScalar(0.01), btScalar(0.01), btScalar(0.01));
    std::erase_if(out, [&](const btCollisionObject* co) {
        const btCollisionShape* shape = co->getCollisionShape();
        if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
        const btTransform inv = co->getWorldTransform().inverse();
        btVector3 a = inv * lo, b = a;
        for (int corner = 1; corner < 8; ++corner) {
            const btVector3 p = inv * btVector3(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
                                                corner & 4 ? hi.z() : lo.z());
            a.setMin(p);
            b.setMax(p);
        }
        return !meshMeetsBox(*static_cast<const btBvhTriangleMeshShape*>(shape), a - margin, b + margin);
    });
}

RayResult castRayAmong(btCollisionWorld& world, const std::vector<const btCollisionObject*>& candidates,
                       const btVector3& from, const btVector3& to, const RayFilter& filter) {
    if ((to - from).length2() < btScalar(1e-12)) return {};
    Visitor visitor(world, from, to, filter);
    for (const btCollisionObject* co : candidates)
        visitor.testShape(co, co->getCollisionShape(), co->getWorldTransform(), -1);
    return visitor.best;
}

RayResult castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter) {
    // A segment shorter than about a millionth of a unit has no usable direction and reports no
    // hit.
    if ((to - from).length2() < btScalar(1e-12)) return {};
    Visitor visitor(world, from, to, filter);
    world.getBroadphase()->rayTest(from, to, visitor);
    return visitor.best;
}

}  // namespace engine::physics_detail
