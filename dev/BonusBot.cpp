/*
 * Turns the hammer timing of three lanes into one hold-or-release decision per frame. Start looks
 * up the scene's objects and stores each lane's passes and animators; Update then asks every lane
 * for a wish and merges the answers. A wish rests on the predicted phase of the next one or two
 * hammers, which PassPlanner weighs against the copy's position and speed. Start has to run first,
 * since Update returns false without the controller it finds.
 */
#include "dev/BonusBot.h"

#include <algorithm>
#include <string>

#include "bonus/AwardSceneContor.h"
#include "bonus/MotorControllerMyAward.h"
#include "bonus/WheelDriveMyAward.h"
#include "dev/PassHint.h"
#include "dev/PassPlanner.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// The names also lead to the lanes: the line of PlayerCar1 is found under Track as
// CurvayPlayerCar1.
const char* const kBodies[3] = {"PlayerCar", "PlayerCar1", "PlayerCar2"};
// The body copies its follower one frame late and meets the hammer's pose of the frame before.
constexpr float kLagFrames = 2;
}  // namespace

bool BonusBot::InBonusLevel() {
    GameObject* control = GameObject::Find("Control");
    return control && control->GetComponent<AwardSceneContor>();
}

// Call it once per bot, because passes are appended to the lanes, not replaced.
void BonusBot::Start() {
    started_ = true;
    if (GameObject* control = GameObject::Find("Control")) control_ = control->GetComponent<AwardSceneContor>();
    GameObject* track = GameObject::Find("Track");
    if (!track) return;
    for (int i = 0; i < 3; ++i) {
        Lane& lane = lanes_[i];
        if (GameObject* body = GameObject::Find(kBodies[i])) lane.body = body->GetComponent<WheelDriveMyAward>();
        Transform* line = track->transform()->Find(std::string("Curvay") + kBodies[i]);
        if (!line) continue;
        if (Transform* target = line->Find("curvayTarget"))
            lane.motor = target->gameObject()->GetComponent<MotorControllerMyAward>();
        auto* hint = line->gameObject()->GetComponent<PassHint>();
        if (!hint) continue;
        for (const PassHintEntry& entry : hint->passes) {
            // Points into the hint's own list, so that component must outlive the bot's use of it
            // and its list must not change.
            lane.passes.push_back(&entry);
            Transform* hammer = entry.barrier.empty() ? nullptr : track->transform()->Find(entry.barrier);
            Animator* animator = hammer ? hammer->gameObject()->GetComponentInChildren<Animator>(true) : nullptr;
            // Added even when null, so that index k means the same pass in both lists.
            lane.animators.emplace_back(animator);
        }
    }
}

int BonusBot::Wish(const Lane& lane) const {
    const WheelDriveMyAward* body = lane.body.get();
    MotorControllerMyAward* motor = lane.motor.get();
    if (!body || !motor || body->ended || !motor->enabled()) return 0;
    const float x0 = motor->AbsolutePosition();
    // Skips passes already behind: one at 50 with half length 2 is over once x0 reaches 52. The
    // search stops at the first pass still ahead, so passes must be listed in order of distance.
    size_t i = 0;
    while (i < lane.passes.size() && lane.passes[i]->distance + lane.passes[i]->halfLength <= x0) ++i;
    if (i == lane.passes.size()) return 1;
    const PassHintEntry& e = *lane.passes[i];
    if (x0 >= e.distance - e.halfLength) return 1;  // under the hammer: get out

    // The lower limit keeps the planner from getting a time step of zero.
    const float dt = std::max(Time::deltaTime(), 1e-4f);
    auto strip = [&](size_t k) {
        const PassHintEntry& h = *lane.passes[k];
        PassPlanner::Strip s;
        float phase = h.phaseAtStart, rate = h.period > 0 ? 1 / h.period : 1;
        // The live animator overrides the hint's figures. A clip of 2 s at normal speed gives a
        // rate of 0.5 cycles per second.
        if (Animator* animator = lane.animators[k].get()) {
            const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
            phase = info.normalizedTime;
            if (info.length > 0) rate = animator->speed * info.speed / info.length;
        }
        s.distanceIn = h.distance - h.halfLength;
        s.distanceOut = h.distance + h.halfLength;
        s.begin = h.begin;
        s.end = h.end;
        s.phaseNow = phase + rate * kLagFrames * dt;
        s.phaseRate = rate;
        return s;
    };
    const PassPlanner::Strip first = strip(i);
    const bool hasSecond = i + 1 < lane.passes.size();
    const PassPlanner::Strip second = hasSecond ? strip(i + 1) : PassPlanner::Strip{};
    const PassPlanner::DriveModel model{motor->MaxSpeed, motor->accelerated, motor->deceleration};
    const float v0 = motor->Speed();
    // Looks ahead two hammer cycles, the braking time and one second more, capped at 12 s. A rate
    // of 0.5, speed 10 and deceleration 5 give 4 + 2 + 1 = 7 s. The inner limits prevent division
    // by zero.
    const float horizon = std::min(12.0f, 2.0f / std::max(first.phaseRate, 0.05f) + v0 / std::max(model.deceleration, 0.1f) + 1.0f);
    const float release =
        PassPlanner::PlanRelease(model, x0, v0, first, hasSecond ? &second : nullptr, safetyMargin, dt, horizon);
    // Only a result of exactly 0 means go; any other becomes a wait.
    return release == 0 ? 1 : -1;
}

bool BonusBot::UnderAHammer(const Lane& lane) {
    const MotorControllerMyAward* motor = lane.motor.get();
    if (!motor) return false;
    const float x = motor->AbsolutePosition();
    for (const PassHintEntry* e : lane.passes)
        if (x >= e->distance - e->halfLength && x < e->distance + e->halfLength) return true;
    return false;
}

bool BonusBot::Update() {
    if (!control_ || !control_->gameGo) return false;
    // One finger drives all three: a copy under a hammer must get out, otherwise any
    // copy that would meet its hammer coming down makes the finger wait.
    bool anyOut = false, anyWait = false, anyRunning = false;
    for (const Lane& lane : lanes_) {
        const int wish = Wish(lane);
        // Skipped before the hammer test, so an ended copy standing under a hammer cannot keep the
        // finger down.
        if (wish == 0) continue;
        anyRunning = true;
        anyOut = anyOut || UnderAHammer(lane);
        anyWait = anyWait || wish < 0;
    }
    return anyRunning && (anyOut || !anyWait);
}
