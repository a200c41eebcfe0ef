#pragma once
#include "core/EventHandler.h"
#include "race/MotorControllerMy.h"

// Moves the second opponent along "CurvayAi2": full acceleration unless obstacles hold it.
// Each Ai2Stop adds a hold, each Ai2Play releases one; it brakes while any is outstanding.
class MotorControllerAi2 : public MotorControllerMy {
public:
    float ai2Speed = 0;
    int stopNum = 0;        // outstanding holds, never below 0
    int random = -1;        // draw of the running go phase, 0..99
    int randomBuTing = -1;  // draw of the running stop phase, 0..99
    bool isGo = true;
    bool isSpeedMaxAi2 = false;
    bool isSpeedMinAi2 = true;
    float nowAbsolutePositionAi2 = -1;

    void AIStop(EventPayload data);
    void AIPlay(EventPayload data);
    void Ai2Die(EventPayload data);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
