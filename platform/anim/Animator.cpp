/*
 * Plays a controller's layers on an object: each layer holds a state and its time, and Evaluate
 * advances the time, poses the transforms, fires the clip's events and then takes at most one
 * transition. Layers, parameters and bindings belong to the controller in builtFor_; Ready must
 * come before they are used, as it rebuilds them after a change of controller. OnEnable resets
 * playback and joins the scene's AnimationSystem, which calls Evaluate once per tick.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {

// Some pass k (k >= 0) reaches k + exit inside (from, to].
bool CrossesEachPass(float from, float to, float exit) {
    // Takes the first pass whose exit point lies beyond from: for 0.8 to 1.3 with exit 0.25, k is
    // floor(0.55) + 1 = 1, and 1.25 is inside.
    float k = std::max(std::floor(from - exit) + 1.0f, 0.0f);
    return k + exit > from && k + exit <= to;
}

// Runaway guard for absurdly short clips under a long frame.
constexpr int kMaxPassesPerFrame = 64;

}  // namespace

bool Animator::Ready() {
    if (!controller || controller->layers.empty()) return false;
    if (builtFor_ != controller) ResetToDefaults();
    return true;
}

void Animator::ResetToDefaults() {
    builtFor_ = controller;
    bindings_.clear();
    layers_.clear();
    parameters_.clear();
    if (!controller) return;
    for (const auto& p : controller->parameters) parameters_.push_back(p.defaultValue ? 1 : 0);
    layers_.resize(controller->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) EnterState(static_cast<int>(i), controller->layers[i].defaultState, 0);
}

float Animator::LengthOf(int layer, int state) const {
    const AnimationClip* clip = controller->ClipOf(controller->layers[layer].states[state]);
    return clip ? clip->length : 0.0f;
}

// Time is kept in seconds, so 0.25 of a 2 s clip starts at 0.5. The atStart flag lets an event
// exactly at that point fire in the next Evaluate, which otherwise excludes the start of its
// range.
void Animator::EnterState(int layer, int state, float normalizedTime) {
    LayerState& l = layers_[layer];
    l.state = state;
    l.time = std::max(normalizedTime, 0.0f) * LengthOf(layer, state);
    l.atStart = true;
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ready()) {
        Debug::LogError("Animator on \"" + transform()->HierarchyPath() + "\" has no controller; cannot play \"" +
                        std::string(stateName) + "\"");
        return;
    }
    int state = -1;
    if (layer < 0) {
        for (int i = 0; i < layerCount() && state < 0; ++i)
            if ((state = controller->FindState(i, stateName)) >= 0) layer = i;
    } else {
        state = controller->FindState(layer, stateName);
    }
    if (state < 0) {
        Debug::LogError("Animator on \"" + transform()->HierarchyPath() + "\" has no state \"" + std::string(stateName) +
                        "\"" + (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
        return;
    }
    // Negative infinity leaves a state that is already playing where it is and starts another at
    // 0; a finite time restarts even the current state.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (layers_[layer].state == state) return;
        normalizedTime = 0;
    }
    EnterState(layer, state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller || layer < 0 || layer >= layerCount()) return info;
    const auto& l = controller->layers[layer];
    // A const method can't rebuild, so until Ready has run for this controller the answer is the
    // default state at time 0.
    bool live = builtFor_ == controller;
    int state = live ? layers_[layer].state : l.defaultState;
    float time = live ? layers_[layer].time : 0.0f;
    const auto& st = l.states[state];
    info.name = st.name;
    info.length = LengthOf(layer, state);
    // Not wrapped: 3 s into a looping 2 s clip gives 1.5, the whole part counting finished passes.
    info.normalizedTime = info.length > 0 ? time / info.length : 0.0f;
    info.speed = st.speed;
    info.loop = controller->Loops(st);
    return info;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Ready()) return;
    int p = controller->FindParameter(name);
    if (p < 0) {
        Debug::LogError("Animator on \"" + transform()->HierarchyPath() + "\" has no parameter \"" + std::string(name) + "\"");
        return;
    }
    parameters_[p] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    // Before the parameters are built for this controller, its defaults answer. An unknown name
    // gives false without an error.
    if (!controller || builtFor_ != controller) {
        int p = controller ? controller->FindParameter(name) : -1;
        return p >= 0 && controller->parameters[p].defaultValue;
    }
    int p = controller->FindParameter(name);
    return p >= 0 && parameters_[p] != 0;
}

// A trigger is stored like a bool and stays set, over frames if need be, until a transition that
// tests it is taken or it is reset.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

Animator::Binding& Animator::BindingFor(const AnimationClip& clip) {
    for (Binding& b : bindings_)
        if (b.clip == &clip) return b;
    Binding b;
    b.clip = &clip;
    for (const auto& curve : clip.curves) {
        Transform* t = curve.path.empty() ? transform() : transform()->Find(curve.path);
        if (!t) {
            if (controller->FirstReport("path:" + std::to_string(reinterpret_cast<uintptr_t>(&clip)) + ":" + curve.path)) {
                Debug::LogError("Animation clip \"" + (clip.path().empty() ? clip.name : clip.path()) + "\" animates \"" +
                                curve.path + "\", which is not below \"" + transform()->HierarchyPath() + "\"");
            }
        }
        // Missing targets are stored as well, because Apply uses one index for curves, targets and
        // hints; it skips the empty ones.
        b.targets.emplace_back(t);
        b.hints.push_back(0);
    }
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

void Animator::Apply(const AnimationClip& clip, float clipTime) {
    Binding& b = BindingFor(clip);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        Transform* t = b.targets[i].get();
        if (!t) continue;
        const auto& curve = clip.curves[i];
        Vector3 v = AnimationClip::Sample(curve, clipTime, b.hints[i]);
        switch (curve.property) {
            case AnimationClip::Property::LocalPosition: t->SetLocalPosition(v); break;
            case AnimationClip::Property::LocalRotation: t->SetLocalRotation(Quaternion::Euler(v)); break;
            case AnimationClip::Property::LocalScale: t->SetLocalScale(v); break;
            case AnimationClip::Property::Active: {
                bool on = v.x > 0.5f;
                if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
                break;
            }
        }
    }
}

// Times are unwrapped seconds and from itself is excluded, so an event on the border of two frames
// fires once: one at 0.5 belongs to 0.4 to 0.5, not to 0.5 to 0.6.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, bool loops) {
    if (clip.events.empty() || to < from) return;
    const float len = clip.length;
    auto due = [&](float t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    auto fire = [&](const AnimationEvent& e) {
        if (AnimationEventHandlers::Dispatch(gameObject(), e)) return;
        if (!controller->FirstReport("event:" + std::to_string(reinterpret_cast<uintptr_t>(&clip)) + ":" + e.functionName))
            return;
        Debug::LogError("Animation event \"" + e.functionName + "\" of clip \"" +
                        (clip.path().empty() ? clip.name : clip.path()) + "\" has no handler on \"" +
                        transform()->HierarchyPath() + "\"");
    };
    if (!loops || len <= 0) {
        for (const auto& e : clip.events)
            if (e.time <= len && due(e.time)) {
                fire(e);
                if (!isActiveAndEnabled()) return;
            }
        return;
    }
    // With a 2 s clip, 1.5 to 4.5 covers passes 0 to 2: an event at 1 fires once, at 3, and an
    // event at 0 twice, at 2 and 4.
    int first = static_cast<int>(std::floor(from / len));
    int last = std::min(static_cast<int>(std::floor(to / len)), first + kMaxPassesPerFrame);
    for (int k = std::max(first, 0); k <= last; ++k)
        for (const auto& e : clip.events)
            if (e.time <= len && due(k * len + e.time)) {
                fire(e);
                if (!isActiveAndEnabled()) return;
            }
}

void Animator::Evaluate(float seconds) {
    if (!Ready()) return;
    const AnimatorController* ctl = controller;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& layerDef = ctl->layers[i];
        const int stateBefore = layers_[i].state;
        const auto& st = layerDef.states[stateBefore];
        const AnimationClip* clip = ctl->ClipOf(st);
        const float len = clip ? clip->length : 0.0f;
        const bool loops = ctl->Loops(st);
        const float prev = layers_[i].time;
        const bool includeFrom = layers_[i].atStart;
        // A negative animator speed counts as 0. A negative state speed runs back to 0 at most,
        // and FireEvents fires nothing while time falls.
        const float now = std::max(prev + seconds * std::max(speed, 0.0f) * st.speed, 0.0f);
        layers_[i].time = now;
        // Cleared before the events fire, so a handler that restarts the same state sets it again
        // and the check after the events notices.
        layers_[i].atStart = false;
        if (clip) {
            // A looping clip wraps, 5 s of a 2 s clip being sampled at 1; others hold their last
            // pose while the time runs on.
            Apply(*clip, loops && len > 0 ? std::fmod(now, len) : std::min(now, len));
            FireEvents(*clip, prev, now, includeFrom, loops);
            if (controller != ctl || !isActiveAndEnabled()) return;
        }
        // A handler that started a state has decided for this frame.
        if (layers_[i].state != stateBefore || layers_[i].atStart) continue;

        const float prevNt = len > 0 ? prev / len : 0.0f;
        const float nt = len > 0 ? now / len : 0.0f;
        for (const auto& tr : layerDef.transitions) {
            // A negative from matches whatever state is current, except the transition's own
            // target, which would otherwise restart each time the conditions hold.
            if (tr.from >= 0 ? tr.from != stateBefore : tr.to == stateBefore) continue;
            bool ok = true;
            for (const auto& c : tr.conditions)
                if ((parameters_[c.parameter] != 0) != c.value) ok = false;
            // A looping state with an exit time below 1 gets a chance in each pass, only in the
            // frame that reaches the point. Otherwise the test stays true from then on, so
            // conditions may be met later.
            if (ok && tr.hasExitTime)
                ok = loops && tr.exitTime < 1.0f ? (includeFrom && prevNt == tr.exitTime) || CrossesEachPass(prevNt, nt, tr.exitTime)
                                                 : nt >= tr.exitTime;
            if (!ok) continue;
            // Only the transition taken uses up its triggers; those of rejected ones stay set.
            for (const auto& c : tr.conditions)
                if (ctl->parameters[c.parameter].type == AnimatorController::ParameterType::Trigger) parameters_[c.parameter] = 0;
            EnterState(static_cast<int>(i), tr.to, tr.offset);
            const auto& next = layerDef.states[tr.to];
            // Pose the new state now, or this frame would still show the old one. Its events wait
            // for the next Evaluate.
            if (const AnimationClip* nextClip = ctl->ClipOf(next)) Apply(*nextClip, layers_[i].time);
            break;
        }
    }
}

void Animator::OnEnable() {
    // Each enabling starts over: default states, default parameters and freshly looked up targets.
    ResetToDefaults();
    AnimationSystem::Of(*gameObject()->scene()).Add(this);
}

void Animator::OnDisable() {
    if (AnimationSystem* s = gameObject()->scene()->FindState<AnimationSystem>()) s->Remove(this);
}

REGISTER_COMPONENT(Animator, "Animator") {
    r.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}
