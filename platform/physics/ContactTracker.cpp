/*
 * Turns the pairs gathered after a step into enter and exit events, then calls the behaviours on
 * both sides. Update compares the candidates with touching_, the pairs of the step before, and
 * replaces that list. Deliver works from the returned events alone, so its callbacks run once the
 * list is settled. Forget takes a leaving collider's pairs out of the list.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Everyone who hears about a contact of `c`: the behaviours on its object and, when its
// body sits on another object, on the body's object.
void CollectListeners(const Collider* c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    auto addFrom = [&out](GameObject* go) {
        // Held as Refs because a callback early in the list may destroy a behaviour later in it.
        for (const auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !b->isDestroyPending()) out.emplace_back(b);
    };
    addFrom(c->gameObject());
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) addFrom(rb->gameObject());
}

Collision MakeCollision(Collider* other, const std::vector<ContactPoint>& points, bool flip, Vector3 relative) {
    Collision col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    col.relativeVelocity = relative;
    col.contacts = points;
    // Points are stored as seen from a; for b the normal turns round and the two colliders trade
    // places.
    if (flip)
        for (ContactPoint& p : col.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    return col;
}

}  // namespace

std::vector<ContactEvent> ContactTracker::Update(std::vector<Candidate>& candidates, const FreshDistance& freshDistance) {
    // Which pairs touch now, against the pairs that touched after the last step.
    std::vector<TouchingPair>& now = now_;
    now.clear();
    std::vector<ContactEvent> events;
    now.reserve(candidates.size());
    for (Candidate& c : candidates) {
        PairKey key{OrderOf(c.a->collider), OrderOf(c.b->collider)};
        bool trigger = c.a->isTrigger || c.b->isTrigger;
        auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                                   [](const TouchingPair& t, const PairKey& k) { return t.key < k; });
        // The trigger flag must match too: a touching pair that turns from trigger to solid begins
        // anew with a collision enter, and makes no exit since its key is still present.
        bool was = it != touching_.end() && it->key == key && it->trigger == trigger;
        // Taking the larger distance means the fresh measure can part a pair that stale points
        // hold together, but never join one.
        if (trigger) c.minDistance = std::max(c.minDistance, freshDistance(c.a, c.b));
        // At a distance of 0.01 a pair that was touching stays so (limit 0.02), while a new pair
        // does not begin (limit 0).
        if (c.minDistance > (was ? kKeepTouching : 0.0f)) continue;
        now.push_back({key, c.a->collider, c.b->collider, trigger});
        if (was) continue;
        ContactEvent ev{trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, key, c.a->collider,
                        c.b->collider, std::move(c.points), {}, {}};
        if (!trigger && !ev.points.empty()) {
            Vector3 at = ev.points.front().point;
            // Read before any callback runs, so both sides are told the speeds found here even if
            // the first one's handler changes a body. A side without a body keeps the default
            // velocity.
            if (Rigidbody* ra = c.a->body ? c.a->body->rb : nullptr) ev.velocityA = ra->GetPointVelocity(at);
            if (Rigidbody* rbb = c.b->body ? c.b->body->rb : nullptr) ev.velocityB = rbb->GetPointVelocity(at);
        }
        events.push_back(std::move(ev));
    }
    // The binary searches, in the exit pass below and in the next Update, rely on this order.
    std::sort(now.begin(), now.end(), [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; });
    for (const TouchingPair& old : touching_) {
        if (!old.trigger) continue;
        auto it = std::lower_bound(now.begin(), now.end(), old.key,
                                   [](const TouchingPair& t, const PairKey& k) { return t.key < k; });
        if (it != now.end() && it->key == old.key) continue;
        events.push_back({ContactEvent::TriggerExit, old.key, old.a, old.b, {}, {}, {}});
    }
    // The old list becomes the scratch, so both vectors keep their storage from step to step.
    std::swap(touching_, now);
    // Exits were appended after all enters; sorting by key mixes them into one order that does not
    // hang on the order of the candidates.
    std::stable_sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
        return x.key < y.key;
    });
    return events;
}

void ContactTracker::Deliver(std::vector<ContactEvent>& events) {
    // Callbacks may disable, destroy or move anything; each event checks both sides again.
    std::vector<Ref<Behaviour>> listeners;
    for (ContactEvent& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.a.get() : ev.b.get();
            Collider* other = side == 0 ? ev.b.get() : ev.a.get();
            // Asked again for the second side, since the first side's callbacks may have removed
            // either collider; the rest of the event is then dropped.
            if (!Live(self) || !Live(other)) break;
            CollectListeners(self, listeners);
            if (ev.kind == ContactEvent::CollisionEnter) {
                // With a at 10 and b at 4 along one axis, a hears 6 and b hears -6.
                Vector3 rel = side == 0 ? ev.velocityA - ev.velocityB : ev.velocityB - ev.velocityA;
                Collision col = MakeCollision(other, ev.points, side == 1, rel);
                for (auto& l : listeners)
                    if (Behaviour* b = l.get(); b && Live(self) && Live(other)) b->OnCollisionEnter(&col);
            } else {
                for (auto& l : listeners) {
                    Behaviour* b = l.get();
                    if (!b || !Live(self) || !Live(other)) continue;
                    if (ev.kind == ContactEvent::TriggerEnter) b->OnTriggerEnter(other);
                    else b->OnTriggerExit(other);
                }
            }
        }
    }
}

// If the pairs stayed, the next Update could raise an exit for them, or take a collider that came
// straight back as still touching and skip its enter.
void ContactTracker::Forget(const Collider* c) {
    std::erase_if(touching_, [c](const TouchingPair& t) { return t.a.get() == c || t.b.get() == c; });
}
