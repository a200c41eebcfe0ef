/*
 * Owns the game objects of one scene and runs their components through waking, enabling, starting,
 * ticking and destruction, along with delayed calls and coroutines. Callbacks may change the scene
 * in the middle of a walk, so walks use snapshots or indices, removals leave null slots or dead
 * marks, and weak Refs are resolved again before use. Removed entries are swept out at fixed
 * points: tick lists in Flush, calls and routines in RunScheduled, objects in EndOfFrame. The
 * enableSent_, awoken_, started_ and destroySent_ flags record which callbacks a component has
 * had, and keep the paths that lead to the same callback from sending it twice.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() { Unload(); }

// ---- objects ---------------------------------------------------------------------------

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    // Unload is emptying objects_, so nothing may be added to it.
    if (unloading_) return nullptr;
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject* go = objects_.back().get();
    if (parent) {
        // A transform is listed either in its parent's children_ or in roots_, never in both.
        // Destruction relies on finding it there.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        ++parent->childChangeCount_;
    } else {
        roots_.push_back(go->transform_);
    }
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(t->gameObject());
    return out;
}

void Scene::AddRoot(Transform* t, int index) {
    // An index outside the list appends: with three roots, both -1 and 3 put t last.
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(t);
    else roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it != roots_.end()) roots_.erase(it);
}

// Searches in creation order and skips inactive objects, so of several active objects with one
// name the oldest is returned.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& go : objects_)
        if (go->name == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag, bool firstOnly) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_) {
        if (go->tag == tag && go->activeInHierarchy()) {
            out.push_back(go.get());
            if (firstOnly) break;
        }
    }
    return out;
}

// Visits a parent before its children. `fn` must leave the visited object alive, because its
// children are read afterwards.
template <class Fn>
static void PreOrder(GameObject* go, const Fn& fn) {
    fn(go);
    // Index loop: callbacks may add children while we walk.
    for (size_t i = 0; i < go->transform()->children().size(); ++i)
        PreOrder(go->transform()->children()[i]->gameObject(), fn);
}

void Scene::ForEachInSubtree(GameObject* go, const auto& fn) { PreOrder(go, fn); }

// ---- lifecycle -------------------------------------------------------------------------

void Scene::AwakeAndEnable(Behaviour* b) {
    if (b->isDestroyPending() || unloading_) return;
    if (!b->awoken_) {
        // Set before the call, so that an activation from inside Awake does not run Awake again.
        // Awake also runs on a component that is not enabled.
        b->awoken_ = true;
        b->Awake();
    }
    // Everything is tested after Awake, which may have disabled, deactivated or destroyed the
    // component, or already caused it to be enabled.
    if (b->enabled_ && !b->enableSent_ && b->gameObject()->activeInHierarchy() && !b->isDestroyPending()) Enable(b);
}

void Scene::Enable(Behaviour* b) {
    b->enableSent_ = true;
    if (b->tickMask_ & Behaviour::kTickUpdate) updateList_.Add(b);
    if (b->tickMask_ & Behaviour::kTickLate) lateList_.Add(b);
    if (b->tickMask_ & Behaviour::kTickFixed) fixedList_.Add(b);
    if (!b->started_) startQueue_.push_back(b);
    // Called last, so a component that disables itself in OnEnable is already in the lists Disable
    // removes it from.
    b->OnEnable();
}

// tickMask_ must still have the bits it had in Enable, or a list would keep the pointer. The entry
// in startQueue_ stays; RunPendingStarts drops it while enableSent_ is false.
void Scene::Disable(Behaviour* b) {
    b->enableSent_ = false;
    if (b->tickMask_ & Behaviour::kTickUpdate) updateList_.Remove(b);
    if (b->tickMask_ & Behaviour::kTickLate) lateList_.Remove(b);
    if (b->tickMask_ & Behaviour::kTickFixed) fixedList_.Remove(b);
    b->OnDisable();
}

void Scene::ActivateSubtree(GameObject* root) {
    if (building()) return;  // the loader activates the whole batch when it is complete
    // The tree is collected before any callback runs, so children added by an Awake are not
    // visited by this walk.
    std::vector<GameObject*> order;
    PreOrder(root, [&](GameObject* go) { order.push_back(go); });
    for (GameObject* go : order) {
        if (!go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            if (auto* b = Behaviour::Of(go->components_[i].get())) {
                // An earlier component's Awake or OnEnable may have switched the object off; the
                // rest then wait for the next activation.
                if (!go->activeInHierarchy()) break;
                AwakeAndEnable(b);
            }
        }
    }
}

// Expects the active flag to be cleared already, since only components whose object is now
// inactive are disabled. Routines are stopped for good and do not resume on reactivation; delayed
// calls keep running.
void Scene::DeactivateSubtree(GameObject* root) {
    if (building()) return;
    std::vector<GameObject*> order;
    PreOrder(root, [&](GameObject* go) { order.push_back(go); });
    for (GameObject* go : order) {
        StopRoutinesOf(go);
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (b && b->enableSent_ && !go->activeInHierarchy()) Disable(b);
        }
    }
}

void Scene::BehaviourEnabledChanged(Behaviour* b) {
    if (building() || unloading_) return;
    // Compares the wanted state with the one last sent, so setting the same value twice does
    // nothing. Disabling a component does not stop its routines.
    if (b->enabled_) {
        if (!b->enableSent_ && b->gameObject()->activeInHierarchy()) AwakeAndEnable(b);
    } else if (b->enableSent_) {
        Disable(b);
    }
}

// ---- tick lists ------------------------------------------------------------------------

void Scene::TickList::Add(Behaviour* b) { pending.push_back(b); }

// A pending entry can be erased at once, but `items` may be in the middle of a tick: a null keeps
// the other positions steady until Flush.
void Scene::TickList::Remove(Behaviour* b) {
    if (auto it = std::find(pending.begin(), pending.end(), b); it != pending.end()) {
        pending.erase(it);
        return;
    }
    if (auto it = std::find(items.begin(), items.end(), b); it != items.end()) {
        *it = nullptr;
        holes = true;
    }
}

void Scene::TickList::Flush() {
    if (holes) {
        // Nulls must go before the merge, because byOrder reads through each pointer.
        std::erase(items, nullptr);
        holes = false;
    }
    if (pending.empty()) return;
    auto byOrder = [](const Behaviour* a, const Behaviour* b) { return a->creationOrder() < b->creationOrder(); };
    // `items` is kept in creation order, so only the newcomers need sorting: items 1, 4, 9 with
    // pending 7, 2 sorts to 2, 7 and merges to 1, 2, 4, 7, 9.
    std::sort(pending.begin(), pending.end(), byOrder);
    size_t mid = items.size();
    items.insert(items.end(), pending.begin(), pending.end());
    pending.clear();
    std::inplace_merge(items.begin(), items.begin() + static_cast<long>(mid), items.end(), byOrder);
}

void Scene::RunPendingStarts() {
    while (!startQueue_.empty()) {
        // Start may enable more components. They land in the emptied queue and are started by the
        // next turn of this loop, within the same call.
        startBatch_.swap(startQueue_);
        for (auto& ref : startBatch_) {
            Behaviour* b = ref.get();
            // A component disabled before its turn is dropped here; enabling it again puts it back
            // in the queue. One queued twice starts once.
            if (b && !b->started_ && b->enableSent_ && !b->isDestroyPending()) {
                b->started_ = true;
                b->Start();
            }
        }
        startBatch_.clear();
    }
}

// Flush runs once per pass, so a component enabled during the pass waits in `pending` until the
// next one. One that has not started is passed over.
#define LINERACER_TICK(list, call)                              \
    list.Flush();                                               \
    for (size_t i = 0; i < list.items.size(); ++i) {            \
        Behaviour* b = list.items[i];                           \
        if (b && b->started_) b->call();                        \
    }

void Scene::FixedUpdate() { LINERACER_TICK(fixedList_, FixedUpdate) }
void Scene::Update() { LINERACER_TICK(updateList_, Update) }
void Scene::LateUpdate() { LINERACER_TICK(lateList_, LateUpdate) }
#undef LINERACER_TICK

void Scene::BroadcastApplicationPause(bool paused) {
    // Weak handles are collected first, because a handler may create objects, which would break
    // the loop over objects_, or destroy components further down the list.
    std::vector<Ref<Behaviour>> all;
    for (auto& go : objects_)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enableSent_) all.emplace_back(b);
    for (auto& r : all)
        if (Behaviour* b = r.get()) b->OnApplicationPause(paused);
}

void Scene::BroadcastApplicationQuit() {
    std::vector<Ref<Behaviour>> all;
    for (auto& go : objects_)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enableSent_) all.emplace_back(b);
    for (auto& r : all)
        if (Behaviour* b = r.get()) b->OnApplicationQuit();
}

// ---- scheduler -------------------------------------------------------------------------

void Scene::ScheduleInvoke(Behaviour* owner, const MethodKey& key, void (*thunk)(Behaviour*, const MethodKey&),
                           double due, float repeat) {
    // A negative `repeat` means a single call; zero or more repeats. The id comes from the same
    // counter as the routine ids.
    invokes_.push_back({nextId_++, owner, key, thunk, due, repeat, false});
}

// Entries are only marked, since this may be called from a thunk while RunScheduled walks the
// list. A null key matches every call of the owner.
void Scene::CancelInvokes(const Behaviour* owner, const MethodKey* key) {
    for (auto& e : invokes_)
        if (!e.dead && e.owner.get() == owner && (!key || e.key == *key)) e.dead = true;
}

bool Scene::IsInvoking(const Behaviour* owner, const MethodKey* key) const {
    for (const auto& e : invokes_)
        if (!e.dead && e.owner.get() == owner && (!key || e.key == *key)) return true;
    return false;
}

size_t Scene::invokeCount() const {
    return static_cast<size_t>(std::count_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return !e.dead; }));
}

void Scene::ArmRoutine(RoutineEntry& r, double scaledTime, double unscaledTime) {
    auto& p = r.handle.promise();
    // Remembering the frame keeps a routine from being resumed again in the frame in which it last
    // ran.
    r.armedFrame = Engine::Current() ? Engine::Current()->clock().frameCount : 0;
    switch (p.wait) {
        // Waits are stored as end times: two seconds asked for at time 10 gives 12.
        case RoutineWait::ScaledSeconds: r.until = scaledTime + p.seconds; break;
        case RoutineWait::RealSeconds: r.until = unscaledTime + p.seconds; break;
        default: r.until = 0; break;
    }
}

// Resumes once; returns false when the routine has finished.
bool Scene::ResumeRoutine(RoutineEntry& r, double scaledTime, double unscaledTime) {
    r.handle.resume();
    if (r.handle.done()) {
        // An exception ends this routine alone: it is logged here and does not reach the frame
        // loop.
        if (auto err = r.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("Routine stopped by an error: ") + ex.what());
            } catch (...) {
                Debug::LogError("Routine stopped by an unknown error");
            }
        }
        return false;
    }
    ArmRoutine(r, scaledTime, unscaledTime);
    return true;
}

// Runs the routine up to its first wait before returning. One that finishes in that stretch is
// never stored, and its handle then matches nothing, as ids are not reused.
RoutineHandle Scene::StartRoutine(Behaviour* owner, Coroutine routine) {
    // From here the scene owns the coroutine frame and must destroy it itself.
    Coroutine::Handle h = routine.Release();
    if (!h) return {};
    Engine* e = Engine::Current();
    // Without an engine, the times of the last RunScheduled stand in for the clock.
    double st = e ? e->clock().time : lastScaledTime_, ut = e ? e->clock().unscaledTime : lastUnscaledTime_;
    RoutineEntry entry{nextId_++, owner, h, 0, 0, false};
    uint64_t id = entry.id;
    if (!ResumeRoutine(entry, st, ut)) {
        h.destroy();
        return {id};
    }
    routines_.push_back(entry);
    return {id};
}

void Scene::StopRoutine(RoutineHandle handle) {
    // The frame is not destroyed here because a routine may be stopping itself; destroying a
    // coroutine that is running is undefined.
    for (auto& r : routines_)
        if (r.id == handle.id) r.dead = true;
}

void Scene::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r.owner.get() == owner) r.dead = true;
}

void Scene::StopRoutinesOf(const GameObject* go) {
    if (routines_.empty()) return;
    for (auto& r : routines_) {
        Behaviour* b = r.owner.get();
        // Routines whose owner is already gone are marked along the way.
        if (!b || b->gameObject() == go) r.dead = true;
    }
}

size_t Scene::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.dead; }));
}

void Scene::RunScheduled(double scaledTime, double unscaledTime) {
    lastScaledTime_ = scaledTime;
    lastUnscaledTime_ = unscaledTime;
    int frame = Engine::Current() ? Engine::Current()->clock().frameCount : 0;

    // Delayed calls. Indices stay valid: entries are only appended until the sweep below.
    dueInvokes_.clear();
    // Due calls are picked before any of them runs, so a call scheduled by a thunk waits for the
    // next pass even if it is due at once.
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].dead && invokes_[i].due <= scaledTime) dueInvokes_.push_back(i);
    for (uint64_t idx : dueInvokes_) {
        InvokeEntry& e = invokes_[idx];
        // An earlier call in this pass may have cancelled this one.
        if (e.dead) continue;
        Behaviour* owner = e.owner.get();
        if (!owner || owner->isDestroyPending()) { e.dead = true; continue; }
        if (e.repeat < 0) {
            // Marked before the call, so inside it the method no longer counts as invoking and can
            // schedule itself anew.
            e.dead = true;
        } else {
            // Steps from the due time to keep the rhythm: due 1.0, repeat 0.5, run at 1.2 gives
            // 1.5. Run at 2.3, 1.5 is already past, so the next is 2.8 and the missed calls are
            // skipped. The minimum step keeps a zero repeat moving forward.
            e.due += std::max(e.repeat, 1e-4f);
            if (e.due <= scaledTime) e.due = scaledTime + std::max(e.repeat, 1e-4f);
        }
        auto thunk = e.thunk;
        MethodKey key = e.key;
        thunk(owner, key);  // may append to invokes_: `e` is not used after this
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });

    // Routines started during this pass wait for the next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Works on a copy, because resuming may start routines and reallocate the vector.
        RoutineEntry r = routines_[i];
        if (r.dead) continue;
        Behaviour* owner = r.owner.get();
        if (!owner || owner->isDestroyPending()) { routines_[i].dead = true; continue; }
        if (r.armedFrame >= frame) continue;
        auto& p = r.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case RoutineWait::None: ready = true; break;
            case RoutineWait::ScaledSeconds: ready = scaledTime >= r.until; break;
            case RoutineWait::RealSeconds: ready = unscaledTime >= r.until; break;
            // An empty predicate counts as fulfilled.
            case RoutineWait::Predicate: ready = !p.predicate || p.predicate(); break;
        }
        if (!ready) continue;
        bool alive = ResumeRoutine(r, scaledTime, unscaledTime);
        RoutineEntry& slot = routines_[i];  // the vector may have grown during resume
        // Only the wait is copied back. The copy's `dead` may be stale: a routine that stopped
        // itself while running has set the mark in the slot.
        slot.until = r.until;
        slot.armedFrame = r.armedFrame;
        if (!alive) slot.dead = true;
    }
    // Finished and stopped routines are destroyed here, never while running.
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (!r.dead) return false;
        r.handle.destroy();
        return true;
    });
}

// ---- destruction -----------------------------------------------------------------------

void Scene::RequestDestroy(Object* obj, double atScaledTime) {
    if (!obj || unloading_) return;
    // A game object keeps a pointer to its transform and uses it for its whole life.
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject");
        return;
    }
    double now = Engine::Current() ? Engine::Current()->clock().time : 0;
    // Marked at once, so starts, calls and routines skip the object for the rest of the frame,
    // although its storage lasts until EndOfFrame. A later time leaves it fully working until
    // then.
    if (atScaledTime <= now) obj->MarkDestroyPending();
    destroys_.push_back({obj, atScaledTime});
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->enableSent_) Disable(b);
        // OnDestroy is sent only to a component that had its Awake.
        if (b->awoken_ && !b->destroySent_) {
            b->destroySent_ = true;
            b->OnDestroy();
        }
        // Comes after OnDestroy to catch what that callback may have scheduled, and before the
        // erase, while the owner can still be matched.
        StopRoutines(b);
        CancelInvokes(b, nullptr);
    }
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// Works in passes over the whole tree: every OnDisable comes before the first OnDestroy, and
// storage goes last, so a callback can still reach the other objects of the tree.
void Scene::DestroyGameObjectNow(GameObject* root) {
    std::vector<GameObject*> order;
    PreOrder(root, [&](GameObject* go) { order.push_back(go); });
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (GameObject* go : order) {
        // The mark keeps AwakeAndEnable from enabling anything here again while the callbacks run.
        go->MarkDestroyPending();
        StopRoutinesOf(go);
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()); b && b->enableSent_) Disable(b);
    }
    for (auto& ref : refs) {
        GameObject* go = ref.get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (b && b->awoken_ && !b->destroySent_) {
                b->destroySent_ = true;
                b->OnDestroy();
            }
            if (b) CancelInvokes(b, nullptr);
        }
    }
    Transform* t = root->transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        // Relies on the parent listing t; erasing the end iterator would be undefined.
        sib.erase(std::find(sib.begin(), sib.end(), t));
        ++t->parent_->childChangeCount_;
        t->parent_ = nullptr;
    } else {
        RemoveRoot(t);
    }
    // Children before parents, so no object outlives its parent's storage.
    std::vector<GameObject*> doomed(order.rbegin(), order.rend());
    for (GameObject* go : doomed) {
        go->transform_->children_.clear();
        // Flagging first lets one sweep over objects_ remove the whole tree, instead of a search
        // for each object.
        go->doomed_ = true;
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->doomed_; });
}

void Scene::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
}

void Scene::EndOfFrame(double scaledTime) {
    // OnDestroy may destroy more; a few passes settle every cascade of this frame.
    for (int pass = 0; pass < 8 && !destroys_.empty(); ++pass) {
        destroyBatch_.clear();
        std::vector<PendingDestroy> later;
        for (auto& d : destroys_) {
            Object* o = d.target.get();
            if (!o) continue;
            if (d.at <= scaledTime) destroyBatch_.push_back(o);
            else later.push_back(d);
        }
        // Swapped in before any callback runs, so destroy requests made by OnDestroy are added
        // here and picked up by the next pass.
        destroys_.swap(later);
        if (destroyBatch_.empty()) break;
        // Destroying a parent also frees a child queued in the same batch; the child's handle then
        // reads null and is skipped. The same covers an object queued twice.
        std::vector<Ref<Object>> batch(destroyBatch_.begin(), destroyBatch_.end());
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
    // Only requests cut off by the pass limit are still due here. They are marked now and
    // destroyed at the end of the next frame.
    for (auto& d : destroys_)
        if (Object* o = d.target.get(); o && d.at <= scaledTime) o->MarkDestroyPending();
}

void Scene::Unload() {
    // Makes a second call harmless, as when the destructor follows an explicit unload.
    if (unloading_) return;
    std::vector<GameObject*> order;
    for (size_t i = 0; i < roots_.size(); ++i) PreOrder(roots_[i]->gameObject(), [&](GameObject* go) { order.push_back(go); });
    for (GameObject* go : order)
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()); b && b->enableSent_) Disable(b);
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        GameObject* go = ref.get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (b && b->awoken_ && !b->destroySent_) {
                b->destroySent_ = true;
                b->OnDestroy();
            }
        }
    }
    // Set only after the callbacks, which run while the scene is still whole. From here on,
    // creation and destroy requests are ignored.
    unloading_ = true;
    // Coroutine frames go first, while the objects their locals may point to still exist.
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    destroys_.clear();
    startQueue_.clear();
    // Tick lists hold plain pointers, so they are emptied before the components are freed.
    fixedList_ = {};
    updateList_ = {};
    lateList_ = {};
    roots_.clear();
    for (auto& go : objects_) go->transform_->children_.clear();
    while (!objects_.empty()) objects_.pop_back();  // newest first
    // Dropped last, after every object's destructor has run.
    states_.clear();
}
