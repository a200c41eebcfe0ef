#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneState.h"

class GameObject;
class Transform;

// One loaded scene: owns its objects, ticks its behaviours, runs their scheduled calls
// and routines, and applies deferred destroys at the end of the frame.
//
// Changes to the tree made while it is being walked (adding behaviours, destroying,
// activating) are safe: tick lists take new members at the start of the next pass, and
// destruction is queued until EndOfFrame.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return objects_.size(); }

    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag, bool firstOnly) const;

    // Module state of this scene, created on first use.
    template <class T>
    T& State() {
        auto& slot = states_[typeid(T)];
        if (!slot) slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindState() const {
        auto it = states_.find(typeid(T));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Frame phases, called by the engine in this order (see Engine::Frame).
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void RunScheduled(double scaledTime, double unscaledTime);
    void LateUpdate();
    void EndOfFrame(double scaledTime);
    // Application notices to every active behaviour.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    // Tears everything down: OnDisable, then OnDestroy, for every object.
    void Unload();

    // While building (scene files, templates), new behaviours wait for the end of the
    // batch before they wake up.
    bool building() const { return building_ > 0; }
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }

    // Called by the object model.
    void ActivateSubtree(GameObject* go);
    void DeactivateSubtree(GameObject* go);
    void BehaviourEnabledChanged(Behaviour* b);
    void AwakeAndEnable(Behaviour* b);
    void RequestDestroy(Object* obj, double atScaledTime);
    void AddRoot(Transform* t, int index = -1);
    void RemoveRoot(Transform* t);

    // Scheduler, used through Behaviour.
    void ScheduleInvoke(Behaviour* owner, const MethodKey& key, void (*thunk)(Behaviour*, const MethodKey&),
                        double due, float repeat);
    void CancelInvokes(const Behaviour* owner, const MethodKey* key);
    bool IsInvoking(const Behaviour* owner, const MethodKey* key) const;
    RoutineHandle StartRoutine(Behaviour* owner, Coroutine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Behaviour* owner);
    void StopRoutinesOf(const GameObject* go);
    size_t routineCount() const;
    size_t invokeCount() const;

private:
    friend class GameObject;
    struct TickList {
        std::vector<Behaviour*> items;    // sorted by creation order; null = removed
        std::vector<Behaviour*> pending;  // joins at the next pass
        bool holes = false;
        void Add(Behaviour* b);
        void Remove(Behaviour* b);
        void Flush();
    };
    struct InvokeEntry {
        uint64_t id;
        Ref<Behaviour> owner;
        MethodKey key;
        void (*thunk)(Behaviour*, const MethodKey&);
        double due;
        float repeat;  // < 0: once
        bool dead;
    };
    struct RoutineEntry {
        uint64_t id;
        Ref<Behaviour> owner;
        Coroutine::Handle handle;
        double until;
        int armedFrame;
        bool dead;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };

    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void DestroyNow(Object* obj);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    bool ResumeRoutine(RoutineEntry& r, double scaledTime, double unscaledTime);
    void ArmRoutine(RoutineEntry& r, double scaledTime, double unscaledTime);
    void ForEachInSubtree(GameObject* go, const auto& fn);

    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    TickList fixedList_, updateList_, lateList_;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Behaviour>> startBatch_;
    std::vector<InvokeEntry> invokes_;
    std::vector<uint64_t> dueInvokes_;
    std::vector<RoutineEntry> routines_;
    std::vector<PendingDestroy> destroys_;
    std::vector<Object*> destroyBatch_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneState>> states_;
    uint64_t nextId_ = 1;
    int building_ = 0;
    bool unloading_ = false;
    double lastScaledTime_ = 0, lastUnscaledTime_ = 0;
};
