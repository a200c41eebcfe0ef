#pragma once
#include "platform/core/Color.h"
#include "platform/core/SceneState.h"
#include "platform/core/Vector3.h"

// Lighting and fog of one scene. Every scene starts from these defaults; a scene file sets
// its own with a SceneLighting component, and game code changes them through RenderSettings.
struct RenderSettingsState final : SceneState {
    bool fog = true;
    Color fogColor{0.55f, 0.75f, 0.95f, 1};
    float fogStartDistance = 40.0f;  // metres from the camera where fog begins
    float fogEndDistance = 160.0f;   // metres where only the fog colour is left
    Color ambientSkyColor{0.58f, 0.62f, 0.68f, 1};     // light from above
    Color ambientGroundColor{0.30f, 0.28f, 0.26f, 1};  // light from below
    Vector3 sunDirection{-0.35f, -0.85f, 0.4f};       // direction the light travels
    Color sunColor{0.62f, 0.60f, 0.55f, 1};
    float sunIntensity = 1.0f;  // scales sunColor: the key light's strength
    // Top of the sky a camera clearing to Skybox draws; its horizon is the fog colour, so
    // fogged far geometry melts into it. Alpha 0 derives a deeper shade of the horizon.
    Color skyZenithColor{0, 0, 0, 0};

    // The zenith as drawn: the set colour, or the horizon's own deeper shade.
    Color SkyZenith() const;
};

// Facade on the current scene's render settings (the defaults above with no scene).
class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static float fogStartDistance();
    static void SetFogStartDistance(float metres);
    static float fogEndDistance();
    static void SetFogEndDistance(float metres);
    // The whole state, for the renderer and tools.
    static RenderSettingsState& State();
};
