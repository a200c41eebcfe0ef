#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// Scene-file form of the render settings: when its object wakes it writes its values into
// the scene's RenderSettings. Defaults equal RenderSettingsState's.
class SceneLighting final : public Behaviour {
public:
    SceneLighting();

    bool fog;
    Color fogColor;
    float fogStartDistance;
    float fogEndDistance;
    Color ambientSkyColor;
    Color ambientGroundColor;
    Vector3 sunDirection;
    Color sunColor;
    float sunIntensity;
    Color skyZenithColor;

    void Awake() override;
};
