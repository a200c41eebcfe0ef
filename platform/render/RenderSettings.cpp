#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

Color RenderSettingsState::SkyZenith() const {
    if (skyZenithColor.a > 0) return skyZenithColor;
    // Squaring deepens and saturates the hue (pale blue turns to a fuller blue) while a
    // grey haze stays grey; the darkening keeps the top of the screen behind the UI calm.
    auto deepen = [](float c) { return (0.45f * c + 0.55f * c * c) * 0.92f; };
    return {deepen(fogColor.r), deepen(fogColor.g), deepen(fogColor.b), 1};
}

RenderSettingsState& RenderSettings::State() {
    Engine* engine = Engine::Current();
    if (engine && engine->hasScene()) return engine->scene().State<RenderSettingsState>();
    static RenderSettingsState detached;
    return detached;
}

bool RenderSettings::fog() { return State().fog; }
void RenderSettings::SetFog(bool on) { State().fog = on; }
Color RenderSettings::fogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(Color c) { State().fogColor = c; }
float RenderSettings::fogStartDistance() { return State().fogStartDistance; }
void RenderSettings::SetFogStartDistance(float metres) { State().fogStartDistance = metres; }
float RenderSettings::fogEndDistance() { return State().fogEndDistance; }
void RenderSettings::SetFogEndDistance(float metres) { State().fogEndDistance = metres; }
