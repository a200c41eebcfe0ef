#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// A perspective camera looking along its object's +Z. Cameras draw in ascending `depth`;
// the first one clears to its background colour.
class Camera final : public Behaviour {
public:
    enum class ClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    int depth = 0;

    // The camera of the object tagged "MainCamera", else of the object named "Main Camera",
    // else the first enabled camera of the current scene; null when there is none.
    static Camera* main();

    // World point to pixels (origin bottom-left, z = distance along the view), for a
    // screen of the given size.
    Vector3 WorldToScreenPoint(Vector3 world, int screenWidth, int screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
};
