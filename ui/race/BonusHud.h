#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// Beside PanelGame in the bonus scene: the bonus level has no power-ups, rivals or level
// strip, so only the drive button and the gold counter stay on screen.
class BonusHud : public Behaviour {
public:
    std::vector<Ref<GameObject>> hidden;  // hidden each time the panel shows

    void OnEnable() override;
};
