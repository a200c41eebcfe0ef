/*
 * Chooses each frame whether to hold the drive button and whether to ask for a power-up. Update
 * passes the track's next two obstacles to PassPlanner through Decide, and Apply then delays the
 * answer by a reaction time when skill is below 1. Start must run first: it finds the car and the
 * hints and sets up the delay, the timing error and the random generator.
 */
#include "dev/RaceBot.h"

#include <algorithm>
#include <cmath>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "dev/PassHint.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "race/BarrierCycle.h"
#include "race/GameControl.h"
#include "race/MotorControllerMy.h"

namespace {
// The car body copies its follower one frame late and the obstacle's pose of the physics
// step is the animator's of the frame before: the car meets the phase two frames ahead.
constexpr float kLagFrames = 2;

int Stock(int propId) {
    const std::string key = StaticConfig::Key(StaticConfig::Instance().propNumber, propId);
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : 0;
}
}  // namespace

void RaceBot::Start() {
    started_ = true;
    if (GameObject* control = GameObject::Find("Control")) gameControl_ = control->GetComponent<GameControl>();
    GameObject* track = GameObject::Find("Track");
    // Without a track motor_ stays empty, and Update then returns the default action, which holds
    // the button.
    if (!track) return;
    if (Transform* target = track->transform()->Find("CurvayPlayerCar/curvayTarget"))
        motor_ = target->gameObject()->GetComponent<MotorControllerMy>();
    hint_ = track->GetComponent<PassHint>();
    if (hint_) {
        for (const PassHintEntry& entry : hint_->passes) {
            Tracked t;
            t.entry = &entry;
            if (!entry.barrier.empty()) {
                if (Transform* zone = track->transform()->Find(entry.barrier))
                    if (auto* barrier = zone->gameObject()->GetComponent<BarrierCycle>()) t.animator = barrier->animator;
            }
            passes_.push_back(t);
        }
    }
    const float clumsy = std::clamp(1.0f - skill, 0.0f, 1.0f);
    // Skill 1 gives no delay and no error. Skill 0.5 gives a delay of 0.245 s and an error with a
    // deviation of 0.13 s.
    reactionDelay_ = clumsy > 0 ? 0.12f + 0.25f * clumsy : 0.0f;
    timingNoise_ = clumsy > 0 ? 0.03f + 0.2f * clumsy : 0.0f;
    // Mixing in leve gives each race its own draws, which repeat when the same seed and race are
    // run again.
    rng_.seed(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(DataManager::Instance().leve));
}

bool RaceBot::StripFor(const Tracked& t, PassPlanner::Strip& strip, float lagSeconds) const {
    const PassHintEntry& e = *t.entry;
    float phase = 0, rate = e.period > 0 ? 1 / e.period : 1;
    if (Animator* animator = t.animator.get()) {
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        phase = info.normalizedTime;
        // Cycles per second, as in the fallback, where a period of 4 s gives 0.25.
        if (info.length > 0) rate = animator->speed * info.speed / info.length;
    } else {
        phase = e.phaseAtStart + Time::time() * rate;
    }
    strip.distanceIn = e.distance - e.halfLength;
    strip.distanceOut = e.distance + e.halfLength;
    strip.begin = e.begin;
    strip.end = e.end;
    // The phase is moved ahead by the lag, so the plan sees the obstacle as it will be when the
    // decision takes effect.
    strip.phaseNow = phase + rate * lagSeconds;
    strip.phaseRate = rate;
    return true;
}

bool RaceBot::Decide(MotorControllerMy& motor) {
    if (!gameControl_ || !gameControl_->gameGo) return true;  // ready on the line
    const bool driving = motor.enabled();
    if (!driving) {
        // Counts only the change from driving to not driving, so a wreck lasting many frames is
        // one wreck.
        if (wasDriving_) attemptWrecks_++;
        wasDriving_ = false;
        return false;
    }
    wasDriving_ = true;

    const float x0 = motor.AbsolutePosition();
    const float v0 = motor.Speed();
    // Skips obstacles whose far edge is behind the car. This relies on the hints being ordered by
    // distance.
    size_t i = 0;
    while (i < passes_.size() && passes_[i].entry->distance + passes_[i].entry->halfLength <= x0) ++i;
    if (i == passes_.size()) return true;
    const PassHintEntry& e = *passes_[i].entry;
    if (x0 >= e.distance - e.halfLength) return true;  // already crossing: get out

    // The misjudgement is drawn once per obstacle and kept, so the bot errs consistently instead
    // of jittering each frame.
    if (static_cast<int>(i) != attemptObstacle_) {
        attemptObstacle_ = static_cast<int>(i);
        attemptWrecks_ = 0;
        std::normal_distribution<float> noise(0.0f, 1.0f);
        attemptError_ = timingNoise_ > 0 ? noise(rng_) * timingNoise_ : 0.0f;
    }
    const float dt = std::max(Time::deltaTime(), 1e-4f);
    const float lag = kLagFrames * dt + reactionDelay_ + attemptError_;
    PassPlanner::Strip& first = strips_[0];
    PassPlanner::Strip& second = strips_[1];
    StripFor(passes_[i], first, lag);
    const bool hasSecond = i + 1 < passes_.size();
    if (hasSecond) StripFor(passes_[i + 1], second, lag);

    const PassPlanner::DriveModel model{motor.MaxSpeed, motor.accelerated, motor.deceleration};
    // Looks ahead two obstacle cycles plus braking time plus one second, at most 12 s. A rate of
    // 0.25, speed 10 and deceleration 5 give 8 + 2 + 1 = 11 s.
    const float horizon = std::min(12.0f, 2.0f / std::max(first.phaseRate, 0.05f) +
                                              v0 / std::max(model.deceleration, 0.1f) + 1.0f);
    const float release =
        PassPlanner::PlanRelease(model, x0, v0, first, hasSecond ? &second : nullptr, safetyMargin, dt, horizon);
    const bool hold = release == 0;
    wantPowerUp_ = PowerUpIfStuck(motor, !hold);
    return hold;
}

int RaceBot::PowerUpIfStuck(MotorControllerMy& motor, bool waiting) {
    const float now = Time::time();
    if (waiting && motor.Speed() < 0.5f) {
        if (waitingSince_ < 0) waitingSince_ = now;
    } else {
        waitingSince_ = -1;
    }
    // Stuck means more than 5 s of waiting nearly at rest, or two wrecks at the same obstacle. The
    // charge is tried before the shield.
    const bool stuck = (waitingSince_ >= 0 && now - waitingSince_ > 5) || attemptWrecks_ >= 2;
    if (!stuck) return -1;
    DataManager& dm = DataManager::Instance();
    if (Stock(1) > 0 && !dm.kaiQiChongFeng) return 1;
    if (Stock(0) > 0 && !dm.kaiQiHuDun && !dm.tuiHui) return 0;
    return -1;
}

void RaceBot::PowerUpUsed() {
    waitingSince_ = -1;
    attemptWrecks_ = 0;
    wantPowerUp_ = -1;
}

bool RaceBot::Apply(bool hold) {
    if (reactionDelay_ <= 0) return hold;
    // A person's hand follows the decision after a varying reaction time.
    const float now = Time::time();
    const bool lastDecided = pending_.empty() ? applied_ : pending_.back().hold;
    // Compared with the newest queued decision, not the applied one; otherwise the same change
    // would be queued again each frame until it took effect.
    if (hold != lastDecided) {
        std::uniform_real_distribution<float> jitter(0.6f, 1.4f);
        pending_.push_back({now + reactionDelay_ * jitter(rng_), hold});
    }
    // Only the front is checked, so a later decision with a shorter delay cannot overtake an
    // earlier one.
    while (!pending_.empty() && pending_.front().at <= now) {
        applied_ = pending_.front().hold;
        pending_.pop_front();
    }
    return applied_;
}

RaceBot::Action RaceBot::Update() {
    Action action;
    MotorControllerMy* motor = motor_.get();
    if (!motor) return action;
    // Decide can return before it sets this, and a request from the last frame must not be
    // repeated.
    wantPowerUp_ = -1;
    // A charge ignores the button; keep it held so the car drives on afterwards.
    const bool hold = DataManager::Instance().kaiQiChongFeng ? true : Decide(*motor);
    action.hold = Apply(hold);
    action.powerUp = wantPowerUp_;
    return action;
}
