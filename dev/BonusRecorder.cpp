/*
 * Samples the three bodies on each frame of the running level and freezes the figures once those
 * that were found have ended. Start caches the references and Update copies from them into the
 * outcome, which is logged once as a single line. After that Update returns at once, so the
 * outcome stays as logged.
 */
#include "dev/BonusRecorder.h"

#include <cstdio>

#include "bonus/AwardSceneContor.h"
#include "bonus/WheelDriveMyAward.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

REGISTER_COMPONENT(BonusRecorder, "BonusRecorder") {}

namespace {
const char* const kBodies[3] = {"PlayerCar", "PlayerCar1", "PlayerCar2"};
}

void BonusRecorder::Start() {
    wallStart_ = std::chrono::steady_clock::now();
    GameObject* control = GameObject::Find("Control");
    control_ = control ? control->GetComponent<AwardSceneContor>() : nullptr;
    // Without a controller the level index comes from the profile instead.
    outcome_.bonus = control_ ? control_->leveAw : DataManager::Instance().jiangLiLevel;
    for (int i = 0; i < 3; ++i) {
        outcome_.copies[i].name = kBodies[i];
        GameObject* body = GameObject::Find(kBodies[i]);
        bodies_[i] = body ? body->GetComponent<WheelDriveMyAward>() : nullptr;
        outcome_.copies[i].present = static_cast<bool>(bodies_[i]);
    }
}

void BonusRecorder::Update() {
    if (!control_ || outcome_.decided) return;
    // Level time starts at the first frame that sees gameGo, which leaves the intro and countdown
    // out of endTime.
    if (control_->gameGo && !started_) {
        started_ = true;
        startTime_ = Time::time();
    }
    if (!started_) return;
    const float now = Time::time() - startTime_;
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        Copy& copy = outcome_.copies[i];
        WheelDriveMyAward* body = bodies_[i].get();
        // A body that was not found does not hold up the decision.
        if (!body) continue;
        copy.gold = body->goldPickups;
        // Taken only on the first frame that sees the end, so later frames cannot move the end
        // time.
        if (body->ended && !copy.ended) {
            copy.ended = true;
            copy.crashed = body->crashed;
            copy.endTime = now;
        }
        all = all && copy.ended;
    }
    // Copied before the early return, so an undecided outcome also holds the current count.
    outcome_.awardGold = control_->awardGold;
    if (!all) return;
    outcome_.decided = true;
    outcome_.simulatedSeconds = now;
    outcome_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    Debug::Log(outcome_.Line());
}

std::string BonusRecorder::Outcome::Line() const {
    std::string line = "bonus " + std::to_string(bonus) + ": " + (decided ? "ended" : "undecided");
    std::string gold, ends;
    int total = 0;
    char buf[96];
    for (const Copy& c : copies) {
        if (!c.present) continue;
        // Pickups are summed here and turned into gold when printed: 7 and 3 pickups show as 35
        // and 15, then coins 10, +50.
        total += c.gold;
        gold += " " + c.name + "=" + std::to_string(c.gold * 5);
        if (!c.ended) std::snprintf(buf, sizeof buf, " %s=running", c.name.c_str());
        else std::snprintf(buf, sizeof buf, " %s=%s@%.2f", c.name.c_str(), c.crashed ? "crash" : "finish", c.endTime);
        // The text is copied out before the next snprintf reuses the buffer.
        ends += buf;
    }
    std::snprintf(buf, sizeof buf, " | simulated %.2f s, wall %.3f s", simulatedSeconds, wallSeconds);
    return line + " | gold" + gold + " (coins " + std::to_string(total) + ", +" + std::to_string(total * 5) + ")" +
           " | ends" + ends + buf;
}
