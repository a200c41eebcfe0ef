/*
 * Tells each opponent waiting at a moving obstacle when to stop and when to go. Start sets the
 * obstacle's animation running and looks up the opponents' bodies, then Update turns the animation
 * time into a fraction of the cycle and passes it to Advise for each opponent in the zone. Advise
 * compares the fraction with that lane's windows and broadcasts an event only when its advice
 * changes. The scope flags and entry counters are not raised here; other code reaches them through
 * Opponent.
 */
#include "race/BarrierCycle.h"

#include <cmath>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "race/WheelDriveMy.h"

REGISTER_COMPONENT(BarrierCycle, "BarrierCycle") {
    r.Field("animator", &BarrierCycle::animator)
        .Field("sta", &BarrierCycle::sta)
        .Field("speed", &BarrierCycle::speed)
        .Field("begin1", &BarrierCycle::begin1)
        .Field("end1", &BarrierCycle::end1)
        .Field("begin2", &BarrierCycle::begin2)
        .Field("end2", &BarrierCycle::end2)
        .Field("withinTheScopeOfAI1", &BarrierCycle::withinTheScopeOfAI1)
        .Field("withinTheScopeOfAI2", &BarrierCycle::withinTheScopeOfAI2)
        .Field("enterNumberAI1", &BarrierCycle::enterNumberAI1)
        .Field("enterNumberAI2", &BarrierCycle::enterNumberAI2)
        .Field("enterNumberplayer", &BarrierCycle::enterNumberplayer)
        .Field("randomAI1", &BarrierCycle::randomAI1)
        .Field("randomAI2", &BarrierCycle::randomAI2)
        .Field("behindAi1", &BarrierCycle::behindAi1)
        .Field("behindAi2", &BarrierCycle::behindAi2)
        .Field("isMove1", &BarrierCycle::isMove1)
        .Field("isMove2", &BarrierCycle::isMove2)
        .Field("ai1", &BarrierCycle::ai1)
        .Field("ai2", &BarrierCycle::ai2);
}

void BarrierCycle::Start() {
    EventCenter::AddListener(EventTypeGame::Ai1Die, this, &BarrierCycle::Ai1Die);
    EventCenter::AddListener(EventTypeGame::Ai2Die, this, &BarrierCycle::Ai2Die);
    subscribed_ = true;
    if (animator) {
        // Restarts the current state at `sta`, so obstacles sharing a clip can run out of step:
        // 0.5 begins halfway through.
        animator->Play(animator->GetCurrentAnimatorStateInfo(0).name, 0, sta);
        animator->speed = speed;
    }
    // The second opponent is looked up only when the first exists.
    if (GameObject* a1 = GameObject::Find("Ai1")) {
        ai1 = a1->GetComponent<WheelDriveMy>();
        GameObject* a2 = GameObject::Find("Ai2");
        ai2 = a2 ? a2->GetComponent<WheelDriveMy>() : nullptr;
    }
}

void BarrierCycle::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::Ai1Die, this, &BarrierCycle::Ai1Die);
    EventCenter::RemoveListener(EventTypeGame::Ai2Die, this, &BarrierCycle::Ai2Die);
    subscribed_ = false;
}

// Hands out references, so a caller's writes land in this component's own fields. Any index other
// than 1 gives the second opponent.
BarrierCycle::OpponentCounters BarrierCycle::Opponent(int index) {
    if (index == 1) return {withinTheScopeOfAI1, enterNumberAI1, randomAI1, behindAi1};
    return {withinTheScopeOfAI2, enterNumberAI2, randomAI2, behindAi2};
}

// A dead opponent counts as having left the zone, so the next Update puts its advice back to "go"
// without sending an event.
void BarrierCycle::Ai1Die(EventPayload) { withinTheScopeOfAI1 = false; }
void BarrierCycle::Ai2Die(EventPayload) { withinTheScopeOfAI2 = false; }

// Even stage indices set the first knock-off parameter, odd ones the second. BuarrierAnimator's
// handlers clear them again.
void BarrierCycle::ZhuangFei() {
    if (!animator) return;
    animator->SetBool(DataManager::Instance().leve % 2 == 0 ? "zhuangfei1" : "zhuangfei2", true);
}

bool BarrierCycle::IsOpen(const std::vector<float>& begin, const std::vector<float>& end, float f) {
    // Both bounds are exclusive, and a window with begin above end never matches, so one that
    // crosses the end of the cycle needs two entries.
    for (size_t i = 0; i < begin.size() && i < end.size(); ++i)
        if (begin[i] < f && f < end[i]) return true;
    return false;
}

void BarrierCycle::Update() {
    float fraction = 0;
    bool haveFraction = false;
    // Reads the animator at most once per update, and only if an opponent needs it, so both lanes
    // are judged at the same instant. Whole cycles are dropped: 2.25 becomes 0.25.
    auto currentFraction = [&]() {
        if (!haveFraction) {
            const float t = animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
            fraction = t - std::floor(t);
            haveFraction = true;
        }
        return fraction;
    };
    if (!withinTheScopeOfAI1) {
        isMove1 = true;
    } else if (ai1 && ai1->enabled()) {
        // Malformed windows for the first opponent also end the update for the second.
        if (!Advise(begin1, end1, behindAi1, enterNumberAI1, randomAI1, isMove1, currentFraction(), 1))
            return;
    }
    if (!withinTheScopeOfAI2) {
        isMove2 = true;
    } else if (ai2 && ai2->enabled()) {
        Advise(begin2, end2, behindAi2, enterNumberAI2, randomAI2, isMove2, currentFraction(), 2);
    }
}

bool BarrierCycle::Advise(const std::vector<float>& begin, const std::vector<float>& end, bool behind,
                          int enterNumber, int allowance, bool& isMove, float fraction, int opponent) {
    if (begin.size() != end.size()) {
        // Reported once: the content stays wrong for the whole race.
        if (!reportedMismatch_) Debug::LogError("障碍可以通过设定的时间中 开始的时间与结束的时间数量没有对应");
        reportedMismatch_ = true;
        return false;
    }
    const bool passable = IsOpen(begin, end, fraction);
    // With an allowance of 2, an opponent ahead of the player is misled on entries 1 and 2 and
    // advised correctly from entry 3. The undrawn allowance of -1 is below any count, so it never
    // misleads.
    const bool fair = behind || enterNumber > allowance;
    // A misled opponent is held while the lane is clear and sent on while it is blocked.
    const bool go = fair == passable;
    // `isMove` remembers the last advice, so a steady state sends nothing from frame to frame.
    if (go && !isMove) {
        EventCenter::Broadcast(opponent == 1 ? EventTypeGame::Ai1Play : EventTypeGame::Ai2Play, 0);
        isMove = true;
    } else if (!go && isMove) {
        EventCenter::Broadcast(opponent == 1 ? EventTypeGame::Ai1Stop : EventTypeGame::Ai2Stop);
        isMove = false;
    }
    return true;
}
