/*
 * Forwards a behaviour's delayed calls and coroutines to the scene of its object, which keeps and
 * runs them; the behaviour itself stores only its flags. Most methods therefore first check that
 * there is an object, and without one they do nothing or answer false.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

Behaviour* Behaviour::Of(Component* c) {
    if (const ComponentType* t = c->type()) return t->isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
    return dynamic_cast<Behaviour*>(c);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the scene is told, so code it calls in response already sees the new state.
    enabled_ = value;
    if (gameObject() && gameObject()->scene()) gameObject()->scene()->BehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::ScheduleInvoke(const MethodKey& key, Thunk thunk, float delay, float repeat) {
    Engine* e = Engine::Current();
    if (!e || !gameObject() || isDestroyPending()) return;
    // The scene gets an absolute time: at clock 12 a delay of 0.5 is due at 12.5, and a negative
    // delay counts as 0.
    gameObject()->scene()->ScheduleInvoke(this, key, thunk, e->clock().time + std::max(0.0f, delay), repeat);
}

void Behaviour::CancelInvokeKey(const MethodKey& key) {
    if (gameObject()) gameObject()->scene()->CancelInvokes(this, &key);
}

bool Behaviour::IsInvokingKey(const MethodKey& key) const {
    return gameObject() && gameObject()->scene()->IsInvoking(this, &key);
}

void Behaviour::CancelInvoke() {
    // A null key stands for all pending calls of this behaviour, whatever the method.
    if (gameObject()) gameObject()->scene()->CancelInvokes(this, nullptr);
}

bool Behaviour::IsInvoking() const { return gameObject() && gameObject()->scene()->IsInvoking(this, nullptr); }

RoutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    // Only the object's state counts: a disabled behaviour on an active object can still start
    // routines.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return gameObject()->scene()->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (gameObject()) gameObject()->scene()->StopRoutine(handle);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject()) gameObject()->scene()->StopRoutines(this);
}
