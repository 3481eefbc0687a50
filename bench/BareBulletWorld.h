#pragma once
// A Bullet world with nothing of ours around it: the benchmarks step it beside the engine's physics
// with the same bodies, so the engine's own share of a step can be read off. Whoever adds bodies
// removes them again in its own destructor, before these members go.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct BareBulletWorld {
    BareBulletWorld() = default;
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};
