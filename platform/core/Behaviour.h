#pragma once
#include <array>
#include <cstring>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class Collider;
class Collision;

// Key of a "named method": the member-function pointer itself, compared bytewise
// together with the class it belongs to.
struct MethodKey {
    std::type_index owner = typeid(void);
    std::array<unsigned char, 16> bytes{};
    bool operator==(const MethodKey& o) const { return owner == o.owner && bytes == o.bytes; }

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= 16, "member pointer too large for MethodKey");
        MethodKey k;
        k.owner = typeid(T);
        std::memcpy(k.bytes.data(), &method, sizeof(method));
        return k;
    }
};

// A component with an enabled flag and the lifecycle callbacks.
//
// Lifecycle contract (what the scene guarantees):
// - Awake: once, when the object is first active in the hierarchy (even if disabled).
//   Objects created together (a scene file, a template) are fully built and their
//   references resolved before the first Awake runs; then, per object in hierarchy order
//   and per component in creation order: Awake, then OnEnable if enabled.
// - OnEnable: each time the behaviour becomes enabled on an object active in the hierarchy.
// - Start: once, before the first Update (or FixedUpdate) after the first OnEnable.
// - FixedUpdate (every 0.02 s of scaled time), Update, LateUpdate: only while enabled and
//   active; only behaviours that override them are ticked.
// - OnDisable: when disabled, when its object leaves the active hierarchy (a parent's
//   SetActive(false) cascades), and before OnDestroy.
// - OnDestroy: once, at the end of the frame of Destroy (or at scene teardown), if Awake ran.
// Routines stop when the object is deactivated; routines and Invokes die with the behaviour.
class Behaviour : public Component {
public:
    // The component as a behaviour, or null. Asks its registered type when it has one,
    // which is cheaper than a dynamic_cast on every component of a new scene.
    static Behaviour* Of(Component* c);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Delayed and repeating calls of a member of this behaviour, in scaled seconds.
    template <class T> void Invoke(void (T::*method)(), float seconds);
    template <class T> void InvokeRepeating(void (T::*method)(), float seconds, float repeatRate);
    template <class T> void CancelInvoke(void (T::*method)());
    template <class T> bool IsInvoking(void (T::*method)()) const;
    void CancelInvoke();
    bool IsInvoking() const;

    // Runs the routine to its first suspension now; the scene resumes it afterwards.
    RoutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(Collision* /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Which of Update / LateUpdate / FixedUpdate the concrete type overrides.
    enum TickBits : uint8_t { kTickUpdate = 1, kTickLate = 2, kTickFixed = 4 };
    template <class T>
    static constexpr uint8_t TickMaskOf() {
        uint8_t m = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kTickUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kTickLate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kTickFixed;
        return m;
    }

protected:
    Behaviour() = default;

private:
    friend class GameObject;
    friend class Scene;
    using Thunk = void (*)(Behaviour*, const MethodKey&);
    void ScheduleInvoke(const MethodKey& key, Thunk thunk, float delay, float repeat);
    void CancelInvokeKey(const MethodKey& key);
    bool IsInvokingKey(const MethodKey& key) const;

    template <class T>
    static void CallThunk(Behaviour* b, const MethodKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes.data(), sizeof(method));
        (static_cast<T*>(b)->*method)();
    }

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool destroySent_ = false;
    uint8_t tickMask_ = 0;
};

template <class T>
void Behaviour::Invoke(void (T::*method)(), float seconds) {
    ScheduleInvoke(MethodKey::Of(method), &CallThunk<T>, seconds, -1.0f);
}
template <class T>
void Behaviour::InvokeRepeating(void (T::*method)(), float seconds, float repeatRate) {
    ScheduleInvoke(MethodKey::Of(method), &CallThunk<T>, seconds, repeatRate);
}
template <class T>
void Behaviour::CancelInvoke(void (T::*method)()) {
    CancelInvokeKey(MethodKey::Of(method));
}
template <class T>
bool Behaviour::IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(MethodKey::Of(method));
}
