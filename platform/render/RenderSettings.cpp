#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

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
