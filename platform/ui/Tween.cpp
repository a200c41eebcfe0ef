/*
 * Builds tweens and gives out light handles to them. A handle stores an id and the target, not a
 * pointer to the state, because the states sit in a vector that moves them as it grows. Each
 * setting therefore looks the state up again through the target's scene, and does nothing once the
 * tween has ended or its target is gone.
 */
#include "platform/ui/Tween.h"

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// The world belongs to the scene of the target's game object, so a target that is neither a game
// object nor a component, or has no scene, cannot be animated.
TweenWorld* WorldOf(const Object* o) {
    if (!o) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    if (!go)
        if (auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
    if (!go || !go->scene()) return nullptr;
    return &go->scene()->State<TweenWorld>();
}

}  // namespace

Tween Tween::Make(TweenWorld::Kind kind, Object* target, Vector3 to, float seconds) {
    TweenWorld* w = WorldOf(target);
    if (!w) {
        Debug::LogError("Tween: the object to animate is missing");
        return {};
    }
    TweenWorld::State& s = w->Add(kind, target, to, seconds);
    return Tween(s.id, target);
}

Tween Tween::Move(Transform* t, Vector3 target, float seconds) { return Make(TweenWorld::Kind::Move, t, target, seconds); }
Tween Tween::LocalMove(Transform* t, Vector3 target, float seconds) {
    return Make(TweenWorld::Kind::LocalMove, t, target, seconds);
}
Tween Tween::Scale(Transform* t, Vector3 scale, float seconds) { return Make(TweenWorld::Kind::Scale, t, scale, seconds); }
Tween Tween::Scale(Transform* t, float scale, float seconds) { return Scale(t, Vector3{scale, scale, scale}, seconds); }
Tween Tween::AnchorPos(RectTransform* rt, Vector2 target, float seconds) {
    return Make(TweenWorld::Kind::AnchorPos, rt, {target.x, target.y, 0}, seconds);
}
Tween Tween::Fade(Graphic* g, float alpha, float seconds) { return Make(TweenWorld::Kind::Fade, g, {alpha, 0, 0}, seconds); }

Tween Tween::Value(Object* owner, float from, float to, float seconds, std::function<void(float)> apply) {
    Tween t = Make(TweenWorld::Kind::Value, owner, {to, 0, 0}, seconds);
    if (TweenWorld::State* s = t.Find()) {
        s->from = {from, 0, 0};
        // A fixed start keeps the first tick from reading one from the target; both ends travel in
        // x.
        s->hasFrom = true;
        s->onValue = std::move(apply);
    }
    return t;
}

TweenWorld::State* Tween::Find() const {
    TweenWorld* w = WorldOf(target_.get());
    return w ? w->Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Find()) s->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero loops count as one play; negative counts run without end.
    if (auto* s = Find()) s->loops = loops == 0 ? 1 : loops, s->loopType = type;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* s = Find()) s->delay = seconds;
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* s = Find()) s->unscaled = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> done) {
    if (auto* s = Find()) s->onComplete = std::move(done);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenWorld* w = WorldOf(target_.get());
    TweenWorld::State* s = w ? w->Find(id_) : nullptr;
    if (!s) return;
    if (complete) {
        // A tween killed before its first tick has no start value yet, so it is taken before the
        // end value overwrites it.
        if (!s->started && !s->hasFrom) s->from = TweenWorld::Current(*s);
        TweenWorld::Apply(*s, s->to);
        s->dead = true;
        if (s->onComplete) {
            auto done = std::move(s->onComplete);
            done();
        }
    }
    // Looked up again, since the handler may have added tweens and moved the states, leaving s
    // dangling.
    if (TweenWorld::State* again = w->Find(id_)) again->dead = true;
}

bool Tween::IsActive() const { return Find() != nullptr; }

// Matches the exact object: killing by a game object does not reach the tweens of its transform.
int Tween::Kill(const Object* target, bool complete) {
    TweenWorld* w = WorldOf(target);
    return w ? w->Kill(target, complete) : 0;
}

int Tween::KillAll() {
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return 0;
    TweenWorld* w = e->scene().FindState<TweenWorld>();
    return w ? w->KillAll() : 0;
}
