/*
 * Keeps the second opponent's own speed, holds and phase, and runs them through the shared
 * opponent model of MotorControllerMy. Events arriving between frames only edit these fields; the
 * next Update acts on them. The model receives references and member pointers, so a finished
 * charge clears the flag in DataManager itself.
 */
#include "race/MotorControllerAi2.h"

#include <algorithm>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "race/GameControl.h"

REGISTER_COMPONENT(MotorControllerAi2, "MotorControllerAi2") {
    r.Inherit<MotorControllerMy>()
        .Field("ai2Speed", &MotorControllerAi2::ai2Speed)
        .Field("stopNum", &MotorControllerAi2::stopNum)
        .Field("random", &MotorControllerAi2::random)
        .Field("randomBuTing", &MotorControllerAi2::randomBuTing)
        .Field("isGo", &MotorControllerAi2::isGo)
        .Field("isSpeedMaxAi2", &MotorControllerAi2::isSpeedMaxAi2)
        .Field("isSpeedMinAi2", &MotorControllerAi2::isSpeedMinAi2)
        .Field("nowAbsolutePositionAi2", &MotorControllerAi2::nowAbsolutePositionAi2);
}

void MotorControllerAi2::Awake() {
    MotorControllerMy::Awake();
    EventCenter::AddListener(EventTypeGame::Ai2Stop, this, &MotorControllerAi2::AIStop);
    EventCenter::AddListener(EventTypeGame::Ai2Play, this, &MotorControllerAi2::AIPlay);
    EventCenter::AddListener(EventTypeGame::Ai2Die, this, &MotorControllerAi2::Ai2Die);
    subscribed_ = true;
}

void MotorControllerAi2::OnDestroy() {
    // Without a completed Awake there is nothing to remove. Each listener added there needs its
    // counterpart here, or the event centre would keep a reference to a destroyed object.
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::Ai2Stop, this, &MotorControllerAi2::AIStop);
    EventCenter::RemoveListener(EventTypeGame::Ai2Play, this, &MotorControllerAi2::AIPlay);
    EventCenter::RemoveListener(EventTypeGame::Ai2Die, this, &MotorControllerAi2::Ai2Die);
    subscribed_ = false;
}

void MotorControllerAi2::OnEnable() {
    MotorControllerMy::OnEnable();
    ai2Speed = 0;
}

void MotorControllerAi2::AIStop(EventPayload) { ++stopNum; }

void MotorControllerAi2::AIPlay(EventPayload data) {
    stopNum = std::max(0, stopNum - 1);
    // -1: the car left an obstacle's pass zone, so its phase starts afresh.
    if (data == -1) {
        // With holds left, say 2 going to 1, the next OpponentUpdate sees isGo true and enters a
        // new stop phase with a fresh draw. With none left the car simply drives on and random
        // stays -1.
        random = -1;
        randomBuTing = -1;
        isGo = true;
    }
}

// Drops all holds at once, since the plays that would release them one by one may not come after a
// wreck.
void MotorControllerAi2::Ai2Die(EventPayload) {
    stopNum = 0;
    random = -1;
    randomBuTing = -1;
    isGo = true;
}

void MotorControllerAi2::Update() {
    DataManager& dm = DataManager::Instance();
    OpponentUpdate({ai2Speed, stopNum, random, randomBuTing, isGo, isSpeedMaxAi2, isSpeedMinAi2,
                    nowAbsolutePositionAi2, dm.kaiQiChongFengAi2, dm.isDangerousAi2, &GameControl::chongCiTeXiaoAi2,
                    &GameControl::ai2Car});
}
