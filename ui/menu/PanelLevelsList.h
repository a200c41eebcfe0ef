#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Transform;

// The level list: one button per big level reached, rounded up to full rows of three with
// locked buttons. Buttons are made when the list opens and kept for the scene's life.
class PanelLevelsList : public Behaviour {
public:
    Ref<Transform> content;                     // container of the level buttons
    std::string btnLevel = "UI/Panels/BtnLevel";  // template of one level button

    void OnEnable() override;
    void OnClickClose();
};
