/*
 * Carries one scene's lighting and fog values from the scene file into the scene's shared
 * RenderSettingsState. The constructor fills the fields from that state's defaults, loading may
 * overwrite them through the registered names, and Awake copies all of them across once. Changing
 * a field after Awake therefore has no effect on the picture.
 */
#include "platform/render/SceneLighting.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"

// These strings are the keys scene files use, so renaming one breaks the files that set it.
REGISTER_COMPONENT(SceneLighting, "SceneLighting") {
    r.Field("fog", &SceneLighting::fog)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogStartDistance", &SceneLighting::fogStartDistance)
        .Field("fogEndDistance", &SceneLighting::fogEndDistance)
        .Field("ambientSkyColor", &SceneLighting::ambientSkyColor)
        .Field("ambientGroundColor", &SceneLighting::ambientGroundColor)
        .Field("sunDirection", &SceneLighting::sunDirection)
        .Field("sunColor", &SceneLighting::sunColor)
        .Field("sunIntensity", &SceneLighting::sunIntensity)
        .Field("skyZenithColor", &SceneLighting::skyZenithColor);
}

// Reading the defaults from a fresh state keeps them in one place. A new setting must be added
// here, in the registration and in Awake.
SceneLighting::SceneLighting() {
    RenderSettingsState d;
    fog = d.fog;
    fogColor = d.fogColor;
    fogStartDistance = d.fogStartDistance;
    fogEndDistance = d.fogEndDistance;
    ambientSkyColor = d.ambientSkyColor;
    ambientGroundColor = d.ambientGroundColor;
    sunDirection = d.sunDirection;
    sunColor = d.sunColor;
    sunIntensity = d.sunIntensity;
    skyZenithColor = d.skyZenithColor;
}

void SceneLighting::Awake() {
    RenderSettingsState& s = gameObject()->scene()->State<RenderSettingsState>();
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.ambientSkyColor = ambientSkyColor;
    s.ambientGroundColor = ambientGroundColor;
    s.sunDirection = sunDirection;
    s.sunColor = sunColor;
    s.sunIntensity = sunIntensity;
    s.skyZenithColor = skyZenithColor;
    // Checked after the copy so that only the scene's value is replaced by 1; the component's
    // field keeps what was loaded.
    if (sunIntensity < 0 || !std::isfinite(sunIntensity)) {
        Debug::LogError("SceneLighting on \"" + transform()->HierarchyPath() + "\": sunIntensity must be 0 or more");
        s.sunIntensity = 1;
    }
    // Only reported: the distances stay as set. Equal values, such as 40 and 40, are reported too.
    if (fog && fogEndDistance <= fogStartDistance)
        Debug::LogError("SceneLighting on \"" + transform()->HierarchyPath() +
                        "\": fogEndDistance must be greater than fogStartDistance");
}
