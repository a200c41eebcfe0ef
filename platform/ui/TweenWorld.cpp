/*
 * Stores a scene's tweens and advances them. Tick uses up the delay, captures the start value,
 * counts finished loops, then applies the eased value or calls Finish. Ending a tween only marks
 * it dead; the outermost Tick erases the marked ones at its end, so indexes stay valid while
 * handlers run. Handlers may add tweens, which can move every state in the vector.
 */
#include "platform/ui/TweenWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

// The returned reference holds only until the next Add or erase; keep the id instead. Negative
// durations become zero.
TweenWorld::State& TweenWorld::Add(Kind kind, Object* target, Vector3 to, float duration) {
    State s;
    s.id = nextId_++;
    s.kind = kind;
    s.target = target;
    s.to = to;
    s.duration = std::max(duration, 0.0f);
    tweens_.push_back(std::move(s));
    return tweens_.back();
}

TweenWorld::State* TweenWorld::Find(uint64_t id) {
    for (State& s : tweens_)
        if (s.id == id && !s.dead) return &s;
    return nullptr;
}

size_t TweenWorld::count() const {
    size_t n = 0;
    for (const State& s : tweens_) n += s.dead ? 0 : 1;
    return n;
}

// The target must be alive and of the type the kind implies, as the casts are unchecked. Fade uses
// x alone.
Vector3 TweenWorld::Current(const State& s) {
    Object* o = s.target.get();
    switch (s.kind) {
        case Kind::Move: return static_cast<Transform*>(o)->position();
        case Kind::LocalMove: return static_cast<Transform*>(o)->localPosition();
        case Kind::Scale: return static_cast<Transform*>(o)->localScale();
        case Kind::AnchorPos: {
            Vector2 p = static_cast<RectTransform*>(o)->anchoredPosition();
            return {p.x, p.y, 0};
        }
        case Kind::Fade: return {static_cast<Graphic*>(o)->color.a, 0, 0};
        case Kind::Value: return s.from;
    }
    return {};
}

void TweenWorld::Apply(State& s, Vector3 v) {
    Object* o = s.target.get();
    if (!o) return;
    switch (s.kind) {
        case Kind::Move: static_cast<Transform*>(o)->SetPosition(v); break;
        case Kind::LocalMove: static_cast<Transform*>(o)->SetLocalPosition(v); break;
        case Kind::Scale: static_cast<Transform*>(o)->SetLocalScale(v); break;
        case Kind::AnchorPos: static_cast<RectTransform*>(o)->SetAnchoredPosition({v.x, v.y}); break;
        case Kind::Fade: static_cast<Graphic*>(o)->color.a = v.x; break;
        case Kind::Value:
            if (s.onValue) s.onValue(v.x);
            break;
    }
}

void TweenWorld::Finish(State& s) {
    // Yoyo loops end where they began when the count is even.
    bool back = s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1;
    Apply(s, back ? s.from : s.to);
    // Marked dead before the handler runs, so a Kill from inside it cannot finish the tween twice.
    s.dead = true;
    if (s.onComplete) {
        // Moved out first: the handler may add a tween and reallocate the vector, which would
        // destroy the function while it runs.
        auto done = std::move(s.onComplete);
        done();
    }
}

void TweenWorld::Tick() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    ++ticking_;
    // Tweens made by an OnComplete join the next tick.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead) continue;
        if (!tweens_[i].target.get()) {
            tweens_[i].dead = true;
            continue;
        }
        float dt = tweens_[i].unscaled ? unscaled : scaled;
        if (tweens_[i].delay > 0) {
            tweens_[i].delay -= dt;
            if (tweens_[i].delay > 0) continue;
            // Time left over after the delay counts towards the play: with 0.010 s to wait and a
            // 0.016 s frame, 0.006 s remain.
            dt = -tweens_[i].delay;
            tweens_[i].delay = 0;
        }
        if (!tweens_[i].started) {
            tweens_[i].started = true;
            if (!tweens_[i].hasFrom) tweens_[i].from = Current(tweens_[i]);
        }
        State& s = tweens_[i];
        s.elapsed += dt;
        if (s.duration <= 0) {
            // With no duration all loops pass at once, leaving loopsDone as after a full run so
            // that Finish picks the right end for Yoyo. An endless tween ends here too.
            s.loopsDone = s.loops < 0 ? 0 : std::max(s.loops - 1, 0);
            Finish(tweens_[i]);
            continue;
        }
        // A long frame may finish several loops: with duration 0.5, elapsed 1.2 and four loops,
        // two are counted and 0.2 remains, giving t = 0.4. The last loop is left for Finish.
        while (s.elapsed >= s.duration && (s.loops < 0 || s.loopsDone + 1 < s.loops)) {
            s.elapsed -= s.duration;
            ++s.loopsDone;
            // Each loop goes on from the last end: 0 to 10 is followed by 10 to 20.
            if (s.loopType == LoopType::Incremental) {
                Vector3 step = s.to - s.from;
                s.from = s.to;
                s.to = s.to + step;
            }
        }
        if (s.elapsed >= s.duration) {
            Finish(tweens_[i]);
            continue;
        }
        float t = s.elapsed / s.duration;
        // Odd loops run backwards.
        if (s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1) t = 1 - t;
        float k = EaseCurve::Evaluate(s.ease, t);
        // Values outside 0 to 1 from curves other than Linear pass unclamped, so such an ease can
        // overshoot the target.
        if (s.ease == Ease::Linear || (k >= 0 && k <= 1)) k = std::clamp(k, 0.0f, 1.0f);
        Apply(s, s.from + (s.to - s.from) * k);
    }
    --ticking_;
    if (ticking_ == 0) std::erase_if(tweens_, [](const State& s) { return s.dead; });
}

int TweenWorld::Kill(const Object* target, bool complete) {
    int n = 0;
    // The size is read on each pass, so tweens a completion handler adds for this target are ended
    // and counted too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead || tweens_[i].target.get() != target) continue;
        ++n;
        if (complete && tweens_[i].target.get()) {
            if (!tweens_[i].started && !tweens_[i].hasFrom) tweens_[i].from = Current(tweens_[i]);
            Finish(tweens_[i]);
        }
        tweens_[i].dead = true;
    }
    return n;
}

int TweenWorld::KillAll() {
    int n = 0;
    for (State& s : tweens_) n += s.dead ? 0 : 1, s.dead = true;
    return n;
}
