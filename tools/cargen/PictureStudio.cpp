/*
 * Turns an object in the engine's scene into a cut-out picture with alpha. Open fixes the drawing
 * size, NewScene sets up a camera and lights, Frame places that camera to fit the subject's
 * vertices, and Shoot captures twice and works out coverage from the difference. The calls need
 * that order, because Frame and Shoot use the camera NewScene made and the size Open stored. The
 * resulting Picture is a plain value that Silhouette can recolour and WritePng can save.
 */
#include "tools/cargen/PictureStudio.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/render/GlRenderBackend.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/SpriteBleed.h"
#include "tools/cargen/SoftRasterizer.h"

namespace cargen {

namespace {

constexpr float kFieldOfView = 24.0f;  // narrow: close to the flat look of a product shot

}  // namespace

// The size is stored before the window is tried, so the software path draws at the same double
// size when this returns false. For 384x256 pictures the drawing is 768x512.
bool PictureStudio::Open(int pictureWidth, int pictureHeight, std::string& why) {
    width_ = pictureWidth * 2;
    height_ = pictureHeight * 2;
    gl_ = AttachHiddenWindow(engine_, width_, height_, why);
    if (!gl_) return false;
    if (engine_.window().width() != width_ || engine_.window().height() != height_) {
        why = "the offscreen window is " + std::to_string(engine_.window().width()) + "x" +
              std::to_string(engine_.window().height()) + ", not the size asked for";
        return false;
    }
    return true;
}

void PictureStudio::NewScene() {
    engine_.LoadSceneFromJson(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
        "components": [{"type": "Camera", "nearClipPlane": 0.1, "farClipPlane": 200}]}]})",
                              "cargen studio");
    if (Camera* camera = Camera::main()) camera->fieldOfView = kFieldOfView;
    // Soft studio light from above, in front and a little left of the camera.
    RenderSettingsState& env = RenderSettings::State();
    env.fog = false;
    env.ambientSkyColor = {0.60f, 0.62f, 0.68f, 1};
    env.ambientGroundColor = {0.34f, 0.32f, 0.31f, 1};
    // This is the way the light travels, not where it stands, so shading has to negate it before
    // comparing it with a normal.
    env.sunDirection = Vector3{-0.25f, -0.8f, -0.55f}.normalized();
    env.sunColor = {0.58f, 0.57f, 0.53f, 1};
}

void PictureStudio::Frame(const GameObject& subject, Vector3 viewDirection, float fill, int boxWidth, int boxHeight) {
    std::vector<Vector3> points;
    for (MeshRenderer* r : subject.GetComponentsInChildren<MeshRenderer>()) {
        MeshFilter* f = r->GetComponent<MeshFilter>();
        Mesh* mesh = f ? f->sharedMesh() : nullptr;
        if (!mesh) continue;
        for (const Vector3& v : mesh->vertices) points.push_back(r->transform()->TransformPoint(v));
    }
    GameObject* camera = GameObject::Find("Main Camera");
    if (!camera || points.empty()) return;
    Vector3 lo = points.front(), hi = points.front();
    for (const Vector3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vector3 target = (lo + hi) * 0.5f;
    Vector3 f = viewDirection.normalized();
    Quaternion q = Quaternion::LookRotation(f, Vector3::up());
    Vector3 right = q * Vector3::right(), up = q * Vector3::up();
    // Must be the same angle NewScene gave the camera, or the fit below is worked out for another
    // lens. It is the vertical angle; the horizontal reach follows from the aspect of the whole
    // drawing, not of the box.
    float tanHalf = std::tan(kFieldOfView * 0.5f * Mathf::Deg2Rad);
    float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    // The share of the frame the subject may take, as the box can be smaller than the drawing.
    // With a 768x512 drawing, a 256x256 box and fill 0.9, limitX is 0.9 * 512 / 768 = 0.6 and
    // limitY is 0.9.
    float limitX = fill * static_cast<float>(boxWidth * 2) / static_cast<float>(width_);
    float limitY = fill * static_cast<float>(boxHeight * 2) / static_cast<float>(height_);
    // Starts well back: a vertex lies at most half a diagonal from the target, so all depths are
    // positive in the first round. The added 1 keeps the distance above zero for a subject without
    // extent.
    float distance = (hi - lo).magnitude() * 3.0f + 1.0f;
    // Perspective makes centring and sizing depend on each other: a few rounds settle it.
    for (int round = 0; round < 6; ++round) {
        Vector3 eye = target - f * distance;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vector3& p : points) {
            Vector3 d = p - eye;
            float z = std::max(Vector3::Dot(d, f), 1e-3f);
            float nx = Vector3::Dot(d, right) / (z * tanHalf * aspect), ny = Vector3::Dot(d, up) / (z * tanHalf);
            x0 = std::min(x0, nx), x1 = std::max(x1, nx), y0 = std::min(y0, ny), y1 = std::max(y1, ny);
        }
        // Converts the off-centre amount from frame units back to world units at this distance,
        // which brings the subject nearer the middle in the next round.
        target = target + right * ((x0 + x1) * 0.5f * distance * tanHalf * aspect) + up * ((y0 + y1) * 0.5f * distance * tanHalf);
        // The tighter axis decides. Half extents of 0.3 against 0.6 and 0.72 against 0.9 give 0.5
        // and 0.8, so the camera moves in to 80% of its distance; a result above 1 moves it back.
        float grow = std::max((x1 - x0) * 0.5f / limitX, (y1 - y0) * 0.5f / limitY);
        distance *= grow;
    }
    camera->transform()->SetPositionAndRotation(target - f * distance, q);
}

std::vector<uint8_t> PictureStudio::Capture() {
    std::vector<uint8_t> rgba;
    if (gl_) {
        int w = 0, h = 0;
        // Shoot indexes the buffer by width_ and height_, so a failed capture or one of another
        // size is dropped and the software path draws instead.
        if (gl_->Capture(w, h, rgba) && w == width_ && h == height_) return rgba;
        rgba.clear();
    }
    RenderFrame frame;
    RenderFrameBuilder::Build(engine_.scene(), width_, height_, frame);
    SoftRasterizer::Draw(frame, rgba);
    return rgba;
}

Picture PictureStudio::Shoot(int boxWidth, int boxHeight) {
    Camera* camera = Camera::main();
    camera->backgroundColor = Color::black();
    std::vector<uint8_t> onBlack = Capture();
    camera->backgroundColor = Color::white();
    std::vector<uint8_t> onWhite = Capture();

    Picture out;
    out.width = boxWidth;
    out.height = boxHeight;
    out.rgba.assign(static_cast<size_t>(boxWidth) * static_cast<size_t>(boxHeight) * 4, 0);
    // Offsets of the centred box in the doubled drawing: a 256 box in a 768 wide drawing starts at
    // (768 - 512) / 2 = 128. The box must not exceed the size given to Open, or these go negative.
    const int ox = (width_ - boxWidth * 2) / 2, oy = (height_ - boxHeight * 2) / 2;
    for (int y = 0; y < boxHeight; ++y)
        for (int x = 0; x < boxWidth; ++x) {
            // Sum premultiplied colour and coverage over the 2x2 block, then unpremultiply.
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    size_t i = (static_cast<size_t>(oy + y * 2 + dy) * static_cast<size_t>(width_) +
                                static_cast<size_t>(ox + x * 2 + dx)) * 4;
                    int gap = 0;
                    // Coverage a and colour C read as a*C on black and a*C + (1 - a) on white, so
                    // the gap is 1 - a. Readings of 100 and 228 give a gap of 128 and an alpha of
                    // about 0.5, and the black reading is already the premultiplied colour.
                    for (int c = 0; c < 3; ++c) gap = std::max(gap, onWhite[i + c] - onBlack[i + c]);
                    float alpha = 1.0f - static_cast<float>(std::clamp(gap, 0, 255)) / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>(onBlack[i + c]) / 255.0f;
                    sum[3] += alpha;
                }
            size_t o = (static_cast<size_t>(y) * static_cast<size_t>(boxWidth) + static_cast<size_t>(x)) * 4;
            float a = sum[3] * 0.25f;
            // An uncovered pixel keeps the zeros from assign, and the division below is avoided.
            if (a <= 0.0f) continue;
            for (int c = 0; c < 3; ++c)
                out.rgba[o + c] = static_cast<uint8_t>(std::clamp(sum[c] * 0.25f / a, 0.0f, 1.0f) * 255.0f + 0.5f);
            out.rgba[o + 3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return out;
}

Picture PictureStudio::Silhouette(const Picture& p, uint8_t r, uint8_t g, uint8_t b) {
    Picture s = p;
    // Alpha stays as it is, so soft edges survive; fully transparent pixels get zero colour
    // instead of the tint.
    for (size_t i = 0; i + 3 < s.rgba.size(); i += 4) {
        s.rgba[i] = s.rgba[i + 3] ? r : 0;
        s.rgba[i + 1] = s.rgba[i + 3] ? g : 0;
        s.rgba[i + 2] = s.rgba[i + 3] ? b : 0;
    }
    return s;
}

// The pictures ship with their edges bled, so the game need not do it while it starts.
bool PictureStudio::WritePng(const std::string& path, const Picture& p) {
    // Bleeding edits the pixels in place, so it gets a copy and the caller's picture stays usable
    // for a silhouette.
    std::vector<uint8_t> rgba = p.rgba;
    SpriteBleed::Apply(rgba, p.width, p.height);
    return PngFile::Write(path, p.width, p.height, rgba) && SpriteBleed::WriteSettings(path);
}

}  // namespace cargen
