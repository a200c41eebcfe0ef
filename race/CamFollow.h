#pragma once
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class GameObject;

// Eases a camera rig after a follow point riding on the followed car; at a finish the
// point is left behind so the camera comes to rest while the car drives on.
class CamFollow : public Behaviour {
public:
    int slow = 6;  // share of the remaining distance covered per second
    std::vector<Ref<GameObject>> playerAward;  // the bonus level's three cars, in order
    Ref<GameObject> player;  // the car body followed
    Ref<GameObject> obj;     // the follow point
    bool rotateFollow = false;
    Vector3 offset;          // follow point minus rig position at start
    // The fly-in of the countdown: the rig starts `settleFrom` away (metres, in the car's
    // frame: x right, y up, z ahead) and settles into place over `settleSeconds` while the
    // `countdown` object is shown. 0 seconds: no fly-in.
    float settleSeconds = 0;
    Vector3 settleFrom;
    Ref<GameObject> countdown;

    void ShowPanelAwardEnd(EventPayload data);
    void ShowPanelSucceed(EventPayload data);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Where the fly-in puts the rig target this frame, relative to its resting place.
    Vector3 SettleOffset();

    bool subscribed_ = false;
    bool settling_ = false;
    bool settleCounting_ = false;
    float settleClock_ = 0;
    Vector3 settleStart_;  // the follow point when the fly-in began
};
