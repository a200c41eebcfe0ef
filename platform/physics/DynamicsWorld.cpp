/*
 * Keeps a list of the objects that may need their bounds refitted, so the bounds pass need not
 * visit the rest. Each add or remove goes to Bullet first and then marks the list stale;
 * updateAabbs rebuilds it at the next pass that uses it, so several changes cost one rebuild and
 * no removed object is met through it.
 */
#include "platform/physics/DynamicsWorld.h"

void DynamicsWorld::addCollisionObject(btCollisionObject* obj, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(obj, group, mask);
    awakeStale_ = true;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* obj) {
    btDiscreteDynamicsWorld::removeCollisionObject(obj);
    awakeStale_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    awakeStale_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    awakeStale_ = true;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    awakeStale_ = true;
}

void DynamicsWorld::updateAabbs() {
    // Asked to refit every object: Bullet's own pass.
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    if (awakeStale_) {
        awake_.resize(0);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* obj = m_collisionObjects[i];
            // Bodies and the triggers riding them never sleep; a static never wakes.
            if (obj->isActive() || !obj->isStaticObject()) awake_.push_back(obj);
        }
        awakeStale_ = false;
    }
    for (int i = 0; i < awake_.size(); ++i)
        if (awake_[i]->isActive()) updateSingleAabb(awake_[i]);
}
