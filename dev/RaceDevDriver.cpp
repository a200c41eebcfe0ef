/*
 * Runs a race for development and records how it went. Start finds the three racers and the
 * barriers and, in a scene without panels, opens the race itself after a countdown. Update then
 * feeds keyboard and pointer input to the game and watches for wrecks and finishes. The first
 * success or failure panel event ends the recording: Decide fills in places and times and logs the
 * outcome as one line.
 */
#include "dev/RaceDevDriver.h"

#include <cstdio>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "race/BarrierCycle.h"
#include "race/GameControl.h"
#include "race/WheelDriveMy.h"
#include "thirdsdk/ThirdSdkEventController.h"

REGISTER_COMPONENT(RaceDevDriver, "RaceDevDriver") {
    r.Field("useInput", &RaceDevDriver::useInput).Field("countdown", &RaceDevDriver::countdown);
}

namespace {
const char* const kBodies[3] = {"PlayerCar", "Ai1", "Ai2"};

GameControl* Control() {
    GameObject* go = GameObject::Find("Control");
    return go ? go->GetComponent<GameControl>() : nullptr;
}

// Takes one owned piece of a power-up, else pays its price; false when neither works.
bool TakePowerUp(int propId) {
    DataManager& dm = DataManager::Instance();
    const std::string key = StaticConfig::Key(StaticConfig::Instance().propNumber, propId);
    // Owned stock is used up before gold is spent. An id beyond the price table cannot be bought,
    // so it fails without a charge.
    if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) > 0) {
        PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) - 1);
        return true;
    }
    if (propId >= static_cast<int>(dm.propData.size())) return false;
    return dm.SubGold(static_cast<float>(dm.propData[propId].useCoin));
}
}  // namespace

bool RaceDevDriver::UseChongFeng() {
    DataManager& dm = DataManager::Instance();
    GameControl* gc = Control();
    // TakePowerUp comes last because it spends a piece or gold; the other conditions must have
    // passed by then, or the player would pay for nothing.
    if (dm.kaiQiChongFeng || !gc || !TakePowerUp(1)) return false;
    if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->charge_use());
    dm.kaiQiChongFeng = true;
    if (gc->chongCiTeXiao) gc->chongCiTeXiao->SetActive(true);
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
    ThirdSdkEventController::Instance().Event52(dm.leve);
    return true;
}

bool RaceDevDriver::UseHuDun() {
    DataManager& dm = DataManager::Instance();
    GameControl* gc = Control();
    // The shield is also refused while tuiHui is set, and as with the charge, payment comes last.
    if (dm.kaiQiHuDun || dm.tuiHui || !gc || !TakePowerUp(0)) return false;
    if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->shield_use());
    dm.kaiQiHuDun = true;
    if (gc->hunDunTeXiao) gc->hunDunTeXiao->SetActive(true);
    EventCenter::Broadcast(EventTypeGame::UpdateProp);
    ThirdSdkEventController::Instance().Event51(dm.leve);
    return true;
}

void RaceDevDriver::Start() {
    EventCenter::AddListener(EventTypeGame::ShowPanelSucceed, this, &RaceDevDriver::ShowPanelSucceed);
    EventCenter::AddListener(EventTypeGame::ShowPanelFailed, this, &RaceDevDriver::ShowPanelFailed);
    subscribed_ = true;
    wallStart_ = std::chrono::steady_clock::now();
    gameControl_ = Control();
    outcome_.race = DataManager::Instance().leve;
    const char* roles[3] = {"player", "ai1", "ai2"};
    for (int i = 0; i < 3; ++i) {
        outcome_.racers[i].role = roles[i];
        GameObject* body = GameObject::Find(kBodies[i]);
        bodies_[i] = body ? body->GetComponent<WheelDriveMy>() : nullptr;
        // A racer without a body or a playerMessage is left out of the tracking and of the printed
        // line.
        outcome_.racers[i].present = bodies_[i] && bodies_[i]->playerMessage;
    }
    if (GameObject* track = GameObject::Find("Track"))
        for (BarrierCycle* b : track->GetComponentsInChildren<BarrierCycle>(true)) barriers_.emplace_back(b);

    // With panels in the scene, the matching screen and the countdown start the race.
    if (GameObject::Find("Canvas")) return;
    GameControl* gc = gameControl_.get();
    if (!gc) return;
    // Keeps the race closed while the opponents load and the countdown runs; Go opens it.
    gc->gameGo = false;
    gc->LoadAi();
    Invoke(&RaceDevDriver::Go, countdown);
}

void RaceDevDriver::OnDestroy() {
    // The flag covers an object destroyed before Start had subscribed, and keeps the listeners
    // from being removed twice.
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::ShowPanelSucceed, this, &RaceDevDriver::ShowPanelSucceed);
    EventCenter::RemoveListener(EventTypeGame::ShowPanelFailed, this, &RaceDevDriver::ShowPanelFailed);
    subscribed_ = false;
}

void RaceDevDriver::Go() {
    if (GameControl* gc = gameControl_.get()) gc->gameGo = true;
}

void RaceDevDriver::Update() {
    GameControl* gc = gameControl_.get();
    if (!gc) return;
    // Latches the moment the race opens, whoever set gameGo. Finish times and the simulated
    // duration are measured from here.
    if (gc->gameGo && !started_) {
        started_ = true;
        startTime_ = Time::time();
    }
    DataManager& dm = DataManager::Instance();
    // With useInput on, the drive button is overwritten every frame, so anything else that steers
    // through btnMouseDown needs it off.
    if (useInput) {
        dm.btnMouseDown = Input::GetKey(KeyCode::Space) || Input::PrimaryPointerHeld();
        if (Input::GetKeyDown(KeyCode::Q)) UseChongFeng();
        if (Input::GetKeyDown(KeyCode::E)) UseHuDun();
    }
    if (!started_) return;

    const float now = Time::time();
    for (const Ref<BarrierCycle>& ref : barriers_) {
        BarrierCycle* b = ref.get();
        if (!b) continue;
        // Notes when the opponent was last inside a pass zone and whether it was fairly advised
        // there. Later zones overwrite earlier ones, so a wreck is judged by the latest advice.
        if (b->withinTheScopeOfAI1) advice_[1] = {now, b->behindAi1 || b->enterNumberAI1 > b->randomAI1};
        if (b->withinTheScopeOfAI2) advice_[2] = {now, b->behindAi2 || b->enterNumberAI2 > b->randomAI2};
    }
    for (int i = 0; i < 3; ++i) {
        WheelDriveMy* body = bodies_[i].get();
        Racer& racer = outcome_.racers[i];
        if (!body || !racer.present) continue;
        const bool wrecked = body->teXiao && body->teXiao->activeSelf();
        // Only the frame in which the wreck effect appears counts. An opponent's wreck with no
        // advice in the last 3 s is neither fair nor misled, so those two can add up to less than
        // the wreck count.
        if (wrecked && !wasWrecked_[i]) {
            racer.wrecks++;
            // Advice seen in the pass zone shortly before the hit (its zone ends before the parts).
            if (i > 0 && now - advice_[i].time < 3) (advice_[i].fair ? racer.wrecksFair : racer.wrecksMisled)++;
        }
        wasWrecked_[i] = wrecked;
        // A body that is disabled without a wreck effect has finished. A negative time means not
        // yet finished, so only the first such frame is kept.
        if (racer.finishTime < 0 && !wrecked && !body->enabled()) racer.finishTime = now - startTime_;
    }
}

void RaceDevDriver::ShowPanelSucceed(EventPayload) { Decide(true); }
void RaceDevDriver::ShowPanelFailed(EventPayload) { Decide(false); }

void RaceDevDriver::Decide(bool won) {
    // The first outcome stands; later panel events change nothing.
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
        // The ranking marks the player as type 3 while the racers array keeps the player in slot
        // 0. Types 1 and 2 already match the opponents' slots.
        const int slot = record->type == 3 ? 0 : record->type;
        if (slot >= 0 && slot < 3) outcome_.racers[slot].place = place;
    }
    // The finisher that decided the race crosses in this very frame.
    for (int i = 0; i < 3; ++i) {
        Racer& racer = outcome_.racers[i];
        // Update may not have seen this finish yet, so the racer gets the race's full duration as
        // its time.
        if (racer.place > 0 && racer.finishTime < 0 && bodies_[i] && !bodies_[i]->enabled())
            racer.finishTime = static_cast<float>(outcome_.simulatedSeconds);
    }
    Debug::Log(outcome_.Line());
}

std::string RaceDevDriver::Outcome::Line() const {
    // Odd races are finals and even ones qualifiers: race 4 is the qualifier and race 5 the final
    // of the same big level.
    const bool final = race % 2 == 1;
    std::string line = "race " + std::to_string(race) + (final ? " final: " : " qualifier: ");
    line += !decided ? "undecided" : (won ? "won" : "lost");
    char buf[96];
    std::string places, times, wrecks;
    for (const Racer& r : racers) {
        if (!r.present) continue;
        // A dash stands for a racer without a place, and likewise below for one without a finish
        // time.
        places += " " + r.role + "=" + (r.place > 0 ? std::to_string(r.place) : std::string("-"));
        if (r.finishTime >= 0) std::snprintf(buf, sizeof buf, " %s=%.2f", r.role.c_str(), r.finishTime);
        else std::snprintf(buf, sizeof buf, " %s=-", r.role.c_str());
        times += buf;
        wrecks += " " + r.role + "=" + std::to_string(r.wrecks);
        // The split into misled and fair is printed for opponents only, since no advice is
        // recorded for the player.
        if (r.role != "player" && r.wrecks > 0)
            wrecks += "(misled " + std::to_string(r.wrecksMisled) + ", fair " + std::to_string(r.wrecksFair) + ")";
    }
    std::snprintf(buf, sizeof buf, " | simulated %.2f s, wall %.3f s", simulatedSeconds, wallSeconds);
    return line + " | places" + places + " | finish" + times + " | wrecks" + wrecks + buf;
}
