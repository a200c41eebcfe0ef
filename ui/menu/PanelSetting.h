#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Dropdown;
class Toggle;

// Settings over the home screen: vibration, sound and the language.
class PanelSetting : public Behaviour {
public:
    Ref<Toggle> zhenDong;     // vibration
    Ref<Toggle> yinXiao;      // sound
    Ref<Dropdown> dropdown;   // 0 English, 1 Chinese

    void Start() override;
    void SetZhenDong(bool on);
    void SetYinXiao(bool on);
    void SetLanguage(int value);
    void OnClickClose();
};
