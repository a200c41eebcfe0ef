#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneState.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Ease.h"

// The running tweens of one scene, ticked once per frame after LateUpdate. A tween whose
// target is destroyed is dropped at its next tick; the scene's end drops them all.
class TweenWorld final : public SceneState {
public:
    enum class Kind { Move, LocalMove, Scale, AnchorPos, Fade, Value };
    struct State {
        uint64_t id = 0;
        Kind kind = Kind::Move;
        Ref<Object> target;
        Vector3 from, to;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;  // -1: without end
        int loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        bool started = false;
        bool dead = false;
        bool hasFrom = false;  // a fixed start; otherwise the value when it starts
        std::function<void()> onComplete;
        std::function<void(float)> onValue;
    };

    State& Add(Kind kind, Object* target, Vector3 to, float duration);
    State* Find(uint64_t id);
    void Tick();
    // Tweens of one target; `complete` jumps them to their end first.
    int Kill(const Object* target, bool complete);
    int KillAll();
    size_t count() const;

    static void Apply(State& s, Vector3 value);
    static Vector3 Current(const State& s);

private:
    void Finish(State& s);
    std::vector<State> tweens_;
    uint64_t nextId_ = 1;
    int ticking_ = 0;
};
