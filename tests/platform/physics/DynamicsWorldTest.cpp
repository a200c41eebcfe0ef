/*
 * Plays one scripted scene through Bullet's own discrete world and again through DynamicsWorld,
 * and asks for exactly equal results. Scene owns the Bullet parts and the objects, Play runs the
 * script and records bounds and origins after each of its sixty steps, and the test compares the
 * two records value by value. The world type is the only thing that differs between the runs, so a
 * mismatch comes from the world and not from the script.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/DynamicsWorld.h"

namespace {

// One Bullet world and the objects a script puts into it.
template <class World>
struct Scene {
    // The world holds pointers to the four parts declared before it, so they must be built first
    // and outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(1, 0.5f, 2)};
    btSphereShape ball{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    Scene() {
        // With this off Bullet refits only active objects each step, so a sleeping static keeps
        // its old bounds until someone refits it by hand.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -10, 0));
    }
    ~Scene() {
        // An object taken out mid-run has no broadphase handle any more and must not be removed
        // twice.
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }
    btCollisionObject* AddStatic(btVector3 at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(&box);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setActivationState(ISLAND_SLEEPING);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Statics are group 1 and meet only group 2; bodies are group 2 with mask 3, so they meet
        // statics and each other, while two statics never pair (1 & 2 is 0).
        world.addCollisionObject(obj.get(), 1, 2);
        objects.push_back(std::move(obj));
        return objects.back().get();
    }
    btRigidBody* AddBody(btVector3 at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic) ball.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, &ball, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw, 2, 3);
        objects.push_back(std::move(body));
        return raw;
    }
    // Each object's broadphase bounds, in the order the objects were made.
    std::vector<btVector3> Bounds() const {
        std::vector<btVector3> out;
        for (const auto& o : objects) {
            const btBroadphaseProxy* p = o->getBroadphaseHandle();
            // Removed objects stay in the list but give no values, so later ones move down by
            // three places per removed object.
            if (!p) continue;
            out.push_back(p->m_aabbMin);
            out.push_back(p->m_aabbMax);
            out.push_back(o->getWorldTransform().getOrigin());
        }
        return out;
    }
};

// Objects coming and going mid-run, a static moved by hand, a kinematic body carried
// along and bodies falling onto the statics: every step, every object's bounds and
// place match Bullet's own world to the bit.
template <class World>
std::vector<std::vector<btVector3>> Play() {
    Scene<World> s;
    btCollisionObject* moved = s.AddStatic(btVector3(0, -1, 0));
    btCollisionObject* leaving = s.AddStatic(btVector3(4, -1, 0));
    s.AddStatic(btVector3(-4, -1, 0));
    s.AddBody(btVector3(0, 2, 0), false);
    btRigidBody* carried = s.AddBody(btVector3(-6, 0.2f, 0), true);
    btRigidBody* late = nullptr;
    std::vector<std::vector<btVector3>> steps;
    for (int i = 0; i < 60; ++i) {
        carried->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-6 + 0.2f * i, 0.2f, 0)));
        if (i == 10) late = s.AddBody(btVector3(4, 3, 0.5f), false);
        if (i == 15) {
            moved->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0.5f, -1, 0)));
            // The static sleeps, so the step would not refit it after the move.
            s.world.updateSingleAabb(moved);
        }
        if (i == 25) s.world.removeCollisionObject(leaving);
        if (i == 30) s.AddStatic(btVector3(4, -2, 0));
        if (i == 45) s.world.removeRigidBody(late);
        // Zero substeps makes Bullet advance once by exactly the time given, with no leftover time
        // carried over.
        s.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        steps.push_back(s.Bounds());
    }
    return steps;
}

TEST(DynamicsWorldTest, RefitsTheSameBoundsAsBulletWhileObjectsComeAndGo) {
    const auto bullet = Play<btDiscreteDynamicsWorld>();
    const auto ours = Play<DynamicsWorld>();
    ASSERT_EQ(bullet.size(), ours.size());
    for (size_t i = 0; i < bullet.size(); ++i) {
        // The sizes must agree before the loops below index both records.
        ASSERT_EQ(bullet[i].size(), ours[i].size()) << "step " << i;
        for (size_t k = 0; k < bullet[i].size(); ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(bullet[i][k][c], ours[i][k][c]) << "step " << i << ", value " << k << ", axis " << c;
    }
    // The script did move things: the falling body is well below where it started.
    EXPECT_LT(ours.back()[8].y(), 1.5f);  // the falling body, third of those left
}

}  // namespace
