#pragma once
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// Switches between the track's fixed virtual cameras when the player's car passes a
// camera zone or respawns. Numbers: 0 front, 1 left, 2 right, 3 behind, 4 below,
// 5 above, 6 lower left.
class CameraControl : public Behaviour {
public:
    std::vector<Ref<GameObject>> cMvcam;

    void SwitchTo(EventPayload data);

    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
