#pragma once
#include "core/EventHandler.h"
#include "race/MotorControllerMy.h"

// Moves the first opponent along "CurvayAi1": full acceleration unless obstacles hold it.
// Each Ai1Stop adds a hold, each Ai1Play releases one; it brakes while any is outstanding.
class MotorControllerAi1 : public MotorControllerMy {
public:
    float ai1Speed = 0;
    int stopNum = 0;        // outstanding holds, never below 0
    int random = -1;        // draw of the running go phase, 0..99
    int randomBuTing = -1;  // draw of the running stop phase, 0..99
    bool isGo = true;
    bool isSpeedMaxAi1 = false;
    bool isSpeedMinAi1 = true;
    float nowAbsolutePositionAi1 = -1;

    void AIStop(EventPayload data);
    void AIPlay(EventPayload data);
    void Ai1Die(EventPayload data);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
