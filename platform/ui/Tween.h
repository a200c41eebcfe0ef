#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Ease.h"
#include "platform/ui/TweenWorld.h"

class Graphic;
class Object;
class RectTransform;
class Transform;

// Moves, scales or fades something to a target over a time, with an ease curve and
// optional loops. The factories start a tween and return a handle for chained settings:
//   Tween::Move(coins->transform(), target->position(), 0.4f).SetEase(Ease::Linear);
//   Tween::Move(shine, end, 3).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
// A tween starts from the value its target has when it first runs (after any delay),
// ticks on scaled time unless SetUpdate(true), ends exactly on its target value, and dies
// with its target or its scene. The default ease is OutQuad.
class Tween {
public:
    Tween() = default;

    static Tween Move(Transform* t, Vector3 worldTarget, float seconds);
    static Tween LocalMove(Transform* t, Vector3 localTarget, float seconds);
    static Tween Scale(Transform* t, Vector3 localScale, float seconds);
    static Tween Scale(Transform* t, float uniformScale, float seconds);
    static Tween AnchorPos(RectTransform* rt, Vector2 anchoredTarget, float seconds);
    // The graphic colour's alpha.
    static Tween Fade(Graphic* g, float alpha, float seconds);
    // Any value: `apply` receives from..to; the tween lives as long as `owner`.
    static Tween Value(Object* owner, float from, float to, float seconds, std::function<void(float)> apply);

    Tween& SetEase(Ease ease);
    // `loops` plays in all (-1: without end).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> done);
    // Stops it where it is (or at its end value with `complete`, which runs OnComplete).
    void Kill(bool complete = false);
    bool IsActive() const;

    // Every tween of a target (a transform, rect transform or graphic).
    static int Kill(const Object* target, bool complete = false);
    static int KillAll();

private:
    Tween(uint64_t id, Object* target) : id_(id), target_(target) {}
    static Tween Make(TweenWorld::Kind kind, Object* target, Vector3 to, float seconds);
    TweenWorld::State* Find() const;
    uint64_t id_ = 0;
    Ref<Object> target_;
};
