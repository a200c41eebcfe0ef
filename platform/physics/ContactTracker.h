#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsEntries.h"

class Collider;

struct TouchingPair {
    PairKey key;
    Ref<Collider> a, b;  // a has the lower creation order
    bool trigger = false;
};

struct ContactEvent {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    PairKey key;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // as seen from a
    Vector3 velocityA, velocityB;      // at the first contact point, for relativeVelocity
};

// Which pairs of colliders touch, step after step: a pair that begins touching makes an
// enter, a trigger pair that stops an exit, and the behaviours of both sides hear about
// it. Resting contacts stay touching until they drift apart, so they do not flicker.
class ContactTracker {
public:
    using FreshDistance = std::function<float(ColliderEntry*, ColliderEntry*)>;
    // The contacts that began or ended against the last step, in pair order. A trigger
    // pair is measured afresh by `freshDistance`.
    std::vector<ContactEvent> Update(std::vector<Candidate>& candidates, const FreshDistance& freshDistance);
    // Runs the callbacks; they may disable, destroy or move anything.
    static void Deliver(std::vector<ContactEvent>& events);
    // A collider that leaves ends its contacts silently; coming back starts them anew.
    void Forget(const Collider* c);
    // Registered and not destroyed (not even through a parent): part of the contacts.
    static bool Live(const Collider* c) { return c && c->handle_ && !DestroyedInHierarchy(c); }

private:
    std::vector<TouchingPair> touching_;  // sorted by key
    std::vector<TouchingPair> now_;       // scratch of Update
};
