#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Toggle;

// One colour swatch of the garage: switching it on paints the chosen car with colour `id`.
class TogColor : public Behaviour {
public:
    Ref<Toggle> toggle;
    int id = 0;  // colour slot 0..3

    void OnToggleIsOn(bool isOn);

    void Start() override;
};
