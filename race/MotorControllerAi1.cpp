/*
 * Turns the first opponent's events into a hold count and lends its state to the speed model in
 * MotorControllerMy. Stop and play events change the count between frames; Update then passes
 * references, so OpponentUpdate writes speed, phase and charge state straight back into this
 * object and DataManager. Listeners live from Awake to OnDestroy.
 */
#include "race/MotorControllerAi1.h"

#include <algorithm>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "race/GameControl.h"

REGISTER_COMPONENT(MotorControllerAi1, "MotorControllerAi1") {
    r.Inherit<MotorControllerMy>()
        .Field("ai1Speed", &MotorControllerAi1::ai1Speed)
        .Field("stopNum", &MotorControllerAi1::stopNum)
        .Field("random", &MotorControllerAi1::random)
        .Field("randomBuTing", &MotorControllerAi1::randomBuTing)
        .Field("isGo", &MotorControllerAi1::isGo)
        .Field("isSpeedMaxAi1", &MotorControllerAi1::isSpeedMaxAi1)
        .Field("isSpeedMinAi1", &MotorControllerAi1::isSpeedMinAi1)
        .Field("nowAbsolutePositionAi1", &MotorControllerAi1::nowAbsolutePositionAi1);
}

void MotorControllerAi1::Awake() {
    MotorControllerMy::Awake();
    EventCenter::AddListener(EventTypeGame::Ai1Stop, this, &MotorControllerAi1::AIStop);
    EventCenter::AddListener(EventTypeGame::Ai1Play, this, &MotorControllerAi1::AIPlay);
    EventCenter::AddListener(EventTypeGame::Ai1Die, this, &MotorControllerAi1::Ai1Die);
    subscribed_ = true;
}

void MotorControllerAi1::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::Ai1Stop, this, &MotorControllerAi1::AIStop);
    EventCenter::RemoveListener(EventTypeGame::Ai1Play, this, &MotorControllerAi1::AIPlay);
    EventCenter::RemoveListener(EventTypeGame::Ai1Die, this, &MotorControllerAi1::Ai1Die);
    subscribed_ = false;
}

// The base resets mySpeed, which the opponent's speed model does not read, so its own speed is
// cleared here. Holds and phase survive a re-enable.
void MotorControllerAi1::OnEnable() {
    MotorControllerMy::OnEnable();
    ai1Speed = 0;
}

void MotorControllerAi1::AIStop(EventPayload) { ++stopNum; }

void MotorControllerAi1::AIPlay(EventPayload data) {
    // A play can follow an Ai1Die that has already zeroed the count. Without the clamp 0 would
    // become -1, which OpponentUpdate takes for a hold, and the car would brake.
    stopNum = std::max(0, stopNum - 1);
    // -1: the car left an obstacle's pass zone, so its phase starts afresh.
    if (data == -1) {
        random = -1;
        randomBuTing = -1;
        isGo = true;
    }
}

void MotorControllerAi1::Ai1Die(EventPayload) {
    stopNum = 0;
    random = -1;
    randomBuTing = -1;
    isGo = true;
}

void MotorControllerAi1::Update() {
    DataManager& dm = DataManager::Instance();
    // The braces fill OpponentFields by position, so this order must match the struct.
    OpponentUpdate({ai1Speed, stopNum, random, randomBuTing, isGo, isSpeedMaxAi1, isSpeedMinAi1,
                    nowAbsolutePositionAi1, dm.kaiQiChongFengAi1, dm.isDangerousAi1, &GameControl::chongCiTeXiaoAi1,
                    &GameControl::ai1Car});
}
