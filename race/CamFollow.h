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

    void ShowPanelAwardEnd(EventPayload data);
    void ShowPanelSucceed(EventPayload data);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
