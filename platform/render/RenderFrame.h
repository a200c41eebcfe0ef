#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderSettings.h"

// One camera-facing particle as drawn (world metres, linear colour).
struct Billboard {
    Vector3 position;
    float size = 0.2f;
    Color color = Color::white();
    int layer = 0;  // of the particle system's object
};

class Material;
class Mesh;
class RenderTexture;
class Texture2D;

// One camera's view, with matrices in GL conventions (column-major, clip z in -1..1).
struct RenderView {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60, nearClip = 0.3f, farClip = 1000;
    Color background;
    int clearFlags = 0;  // Camera::ClearFlags
    int cullingMask = -1;
    const RenderTexture* target = nullptr;  // null: the screen
    int width = 0, height = 0;              // pixels of the target
    float view[16]{}, projection[16]{}, viewProjection[16]{};
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    float model[16]{};
    Vector3 centre;      // of the world bounding sphere
    float radius = 0;    // metres
    float distance = 0;  // from the camera to the centre, for sorting
};

struct RenderPass {
    RenderView view;
    std::vector<DrawItem> opaque;       // any order; the renderer batches them
    std::vector<DrawItem> transparent;  // far to near
    int culled = 0;                     // renderers left out by the frustum or the fog
    // The camera's own light (no fog) in place of the frame's environment.
    bool ownLighting = false;
    RenderSettingsState lighting;
};

struct ShadowItem {
    Vector3 position;
    float yawDegrees = 0;
    Vector2 size;
    float opacity = 0.5f;
    int layer = 0;
};

// A screen-space textured quad drawn over the 3D view, in pixels with the origin at the
// bottom-left (the UI's canvas output). Null texture means a plain colour.
struct OverlayQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v = 0 is the image's top row
    Color color = Color::white();
    const Texture2D* texture = nullptr;
};

// Everything one frame draws, gathered from a scene without touching GL, so tests and the
// null renderer can look at it too.
struct RenderFrame {
    int width = 0, height = 0;
    RenderSettingsState environment;
    // Cameras that draw into textures first, then the screen's; each group in ascending
    // camera depth.
    std::vector<RenderPass> passes;
    std::vector<ShadowItem> shadows;
    std::vector<Billboard> particles;  // from the scene's particle systems
    std::vector<OverlayQuad> overlay;
};
