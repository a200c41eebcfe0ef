#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

class RenderTexture;

// A perspective camera looking along its object's +Z. Cameras draw in ascending `depth`;
// the first one of each target clears to its background colour. A camera with a
// `targetTexture` draws into it (before the screen's cameras) instead of the screen, and
// every camera draws only the renderers whose object layer is in its `cullingMask`. A
// texture's camera is skipped while no image shows the texture.
class Camera final : public Behaviour {
public:
    // Skybox clears to the scene's sky: a gradient from the fog colour at the horizon to
    // the zenith colour, with the sun where the key light comes from.
    enum class ClearFlags { SolidColor = 0, Depth = 1, Nothing = 2, Skybox = 3 };

    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    int depth = 0;
    // Bit n set: objects on layer n are drawn. All layers by default.
    int cullingMask = -1;
    // Null draws to the screen. Owned by the resource cache (or by the code that made it).
    RenderTexture* targetTexture = nullptr;
    // A light of its own instead of the scene's sun, ambient and fog: a model shown in a
    // panel is lit the same whatever the race scene around it looks like.
    bool ownLighting = false;
    Vector3 lightDirection{-0.3f, -0.6f, 0.75f};  // direction the light travels
    Color lightColor{0.55f, 0.53f, 0.50f, 1};
    Color ambientSkyColor{0.62f, 0.64f, 0.70f, 1};
    Color ambientGroundColor{0.34f, 0.32f, 0.33f, 1};

    // The camera of the object tagged "MainCamera", else of the object named "Main Camera",
    // else the first enabled camera of the current scene that draws to the screen; null
    // when there is none.
    static Camera* main();

    // World point to pixels (origin bottom-left, z = distance along the view), for a
    // screen of the given size.
    Vector3 WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
};
