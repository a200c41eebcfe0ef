/*
 * Follows three cars through a race by polling and turns what it sees into an Outcome. Start finds
 * the control, the cars and the barriers once; Update then waits for the start signal and compares
 * each car's state with the frame before to count wrecks and note finishing times. The succeed and
 * failed events end the record through Decide, which reads the places and logs the line. The
 * racers, bodies_, wasWrecked_ and advice_ arrays share one slot order: 0 the player, 1 and 2 the
 * opponents.
 */
#include "dev/RaceRecorder.h"

#include <cstdio>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "race/BarrierCycle.h"
#include "race/GameControl.h"
#include "race/WheelDriveMy.h"

REGISTER_COMPONENT(RaceRecorder, "RaceRecorder") {}

namespace {
// The order is the slot order used throughout, so it must match `roles` in Start and the advice
// slots in Update.
const char* const kBodies[3] = {"PlayerCar", "Ai1", "Ai2"};
}  // namespace

void RaceRecorder::Start() {
    EventCenter::AddListener(EventTypeGame::ShowPanelSucceed, this, &RaceRecorder::ShowPanelSucceed);
    EventCenter::AddListener(EventTypeGame::ShowPanelFailed, this, &RaceRecorder::ShowPanelFailed);
    // Tells OnDestroy that there are listeners to remove; if Start never ran, it has nothing to
    // undo.
    subscribed_ = true;
    wallStart_ = std::chrono::steady_clock::now();
    if (GameObject* control = GameObject::Find("Control")) gameControl_ = control->GetComponent<GameControl>();
    outcome_.race = DataManager::Instance().leve;
    const char* roles[3] = {"player", "ai1", "ai2"};
    for (int i = 0; i < 3; ++i) {
        outcome_.racers[i].role = roles[i];
        GameObject* body = GameObject::Find(kBodies[i]);
        bodies_[i] = body ? body->GetComponent<WheelDriveMy>() : nullptr;
        // A car without a playerMessage counts as absent: Update passes over it and Line leaves it
        // out.
        outcome_.racers[i].present = bodies_[i] && bodies_[i]->playerMessage;
    }
    // Collected once; a barrier added to the track later is not watched, and one destroyed since
    // is skipped in Update through its Ref.
    if (GameObject* track = GameObject::Find("Track"))
        for (BarrierCycle* b : track->GetComponentsInChildren<BarrierCycle>(true)) barriers_.emplace_back(b);
}

void RaceRecorder::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::ShowPanelSucceed, this, &RaceRecorder::ShowPanelSucceed);
    EventCenter::RemoveListener(EventTypeGame::ShowPanelFailed, this, &RaceRecorder::ShowPanelFailed);
    subscribed_ = false;
}

void RaceRecorder::Update() {
    GameControl* gc = gameControl_.get();
    if (!gc) return;
    // Latched on the first frame gameGo is seen, so startTime_ stays put even if gameGo is cleared
    // later.
    if (gc->gameGo && !started_) {
        started_ = true;
        startTime_ = Time::time();
    }
    if (!started_) return;

    const float now = Time::time();
    for (const Ref<BarrierCycle>& ref : barriers_) {
        BarrierCycle* b = ref.get();
        if (!b) continue;
        // Rewritten on every frame the opponent is in the zone, so the last frame inside it
        // decides both the time and the fairness. Advice is fair if the opponent is flagged as
        // behind or its enter number exceeds its random number: 4 against 3 is fair, 3 against 3
        // is not.
        if (b->withinTheScopeOfAI1) advice_[1] = {now, b->behindAi1 || b->enterNumberAI1 > b->randomAI1};
        if (b->withinTheScopeOfAI2) advice_[2] = {now, b->behindAi2 || b->enterNumberAI2 > b->randomAI2};
    }
    for (int i = 0; i < 3; ++i) {
        WheelDriveMy* body = bodies_[i].get();
        Racer& racer = outcome_.racers[i];
        if (!body || !racer.present) continue;
        // The teXiao object being active is what marks a wreck; a car without one is never seen as
        // wrecked.
        const bool wrecked = body->teXiao && body->teXiao->activeSelf();
        // Counts only the change from not wrecked to wrecked, so an effect that stays on for 60
        // frames is one wreck. Advice noted at 10.0 s is charged with a wreck at 12.5 s but not
        // with one at 13.0 s, so the misled and fair counts may add up to less than `wrecks`. The
        // initial time of -100 keeps an opponent that never had advice out of both.
        if (wrecked && !wasWrecked_[i]) {
            racer.wrecks++;
            // Advice seen in the pass zone shortly before the hit (its zone ends before the parts).
            if (i > 0 && now - advice_[i].time < 3) (advice_[i].fair ? racer.wrecksFair : racer.wrecksMisled)++;
        }
        wasWrecked_[i] = wrecked;
        // A disabled body that is not wrecked is taken as finished. The wreck test keeps a car
        // switched off during its wreck from getting a time, and the test for a negative time
        // keeps the first one.
        if (racer.finishTime < 0 && !wrecked && !body->enabled()) racer.finishTime = now - startTime_;
    }
}

void RaceRecorder::ShowPanelSucceed(EventPayload) { Decide(true); }
void RaceRecorder::ShowPanelFailed(EventPayload) { Decide(false); }

// Only the first result counts; a second event changes nothing. Without a GameControl the result
// and times are kept, but no places are filled in and no line is logged.
void RaceRecorder::Decide(bool won) {
    if (outcome_.decided) return;
    outcome_.decided = true;
    outcome_.won = won;
    outcome_.simulatedSeconds = Time::time() - startTime_;
    outcome_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    GameControl* gc = gameControl_.get();
    if (!gc) return;
    for (int place = 1; place <= 3; ++place) {
        const auto& record = gc->rankingMassage[place];
        if (!record) continue;
        // Type 3 is the player and goes to slot 0; types 1 and 2 are already slot numbers.
        // Anything outside 0 to 2 is ignored, and an empty ranking entry leaves its racer at place
        // 0.
        const int slot = record->type == 3 ? 0 : record->type;
        if (slot >= 0 && slot < 3) outcome_.racers[slot].place = place;
    }
    // The finisher that decided the race crosses in this very frame.
    for (int i = 0; i < 3; ++i) {
        // Update may not have run since that car was switched off, so its time would still be -1.
        // The decision time fills the gap, but only for a car that is ranked and disabled.
        Racer& racer = outcome_.racers[i];
        if (racer.place > 0 && racer.finishTime < 0 && bodies_[i] && !bodies_[i]->enabled())
            racer.finishTime = static_cast<float>(outcome_.simulatedSeconds);
    }
    Debug::Log(outcome_.Line());
}

// Builds the line from parts gathered in one pass over the racers, for example "race 5 final: won
// | places player=1 ai1=2 ai2=- | finish ...". A dash stands for no place or no time.
std::string RaceRecorder::Outcome::Line() const {
    const bool final = race % 2 == 1;
    std::string line = "race " + std::to_string(race) + (final ? " final: " : " qualifier: ");
    line += !decided ? "undecided" : (won ? "won" : "lost");
    char buf[96];
    std::string places, times, wrecks;
    for (const Racer& r : racers) {
        if (!r.present) continue;
        places += " " + r.role + "=" + (r.place > 0 ? std::to_string(r.place) : std::string("-"));
        // Zero is a valid time, since only a negative one means not finished. snprintf cuts
        // anything longer than the buffer instead of overrunning it.
        if (r.finishTime >= 0) std::snprintf(buf, sizeof buf, " %s=%.2f", r.role.c_str(), r.finishTime);
        else std::snprintf(buf, sizeof buf, " %s=-", r.role.c_str());
        times += buf;
        wrecks += " " + r.role + "=" + std::to_string(r.wrecks);
        // Only opponents follow advice, so the split is left out for the player and for an
        // opponent without wrecks.
        if (r.role != "player" && r.wrecks > 0)
            wrecks += "(misled " + std::to_string(r.wrecksMisled) + ", fair " + std::to_string(r.wrecksFair) + ")";
    }
    // The buffer can be reused because each finishing time has already been copied into `times`.
    std::snprintf(buf, sizeof buf, " | simulated %.2f s, wall %.3f s", simulatedSeconds, wallSeconds);
    return line + " | places" + places + " | finish" + times + " | wrecks" + wrecks + buf;
}
