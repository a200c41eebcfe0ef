#pragma once
#include <btBulletDynamicsCommon.h>

// Bullet's dynamics world whose bounds pass visits only the objects that can move.
// Bullet walks every object each step to skip the sleeping ones; our statics sleep for
// good (nothing wakes a static object, and the world re-fits a moved one by hand), so
// the awake objects are listed once whenever an object comes or goes, in the world's
// own order, and the step refits them alone: the same bounds in the same order.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* obj, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* obj) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

private:
    btAlignedObjectArray<btCollisionObject*> awake_;
    bool awakeStale_ = true;
};
