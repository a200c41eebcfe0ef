/*
 * Turns a track template into one picture made of two views. Render maps the index to a resource
 * path, puts the template into an empty scene, measures the player's line and takes two shots with
 * one camera. Each shot passes through a temporary PNG, is read back and copied into a shared
 * pixel buffer. Window, scene, track and camera have to exist before the first frame, and every
 * step that fails ends the call with false.
 */
#include "dev/TrackPreview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Color.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/spline/Spline.h"

namespace {

// Empty text is refused, so a bare "bonus" names no track. The unsigned char parameter matters
// because isdigit is undefined for negative values.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A file that cannot be opened yields no bytes and so counts as a failure; the decoder's error
// text is dropped.
bool ReadPng(const std::string& path, Texture2D& out) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::string error;
    return !bytes.empty() && Texture2D::Decode(bytes, out, error);
}

// Frames a few times so animators, lines and the camera settle, then saves the window.
bool Shoot(Engine& engine, const std::string& path) {
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    return engine.renderer().Screenshot(path);
}

}  // namespace

std::string TrackPreview::TemplatePath(const std::string& index) {
    if (AllDigits(index)) return "LevelDesign/Track" + index;
    // The short prefix also matches "bonus3", but the rest, "onus3", is not all digits, so the
    // order of the two does not affect the result.
    for (const char* prefix : {"bonus", "b"}) {
        std::string p = prefix;
        if (index.rfind(p, 0) == 0 && AllDigits(index.substr(p.size())))
            return "JiangLiLevel/JiangLi" + index.substr(p.size());
    }
    return "";
}

bool TrackPreview::Render(Engine& engine, const std::string& index, const std::string& pngPath) {
    const std::string path = TemplatePath(index);
    if (path.empty()) {
        Debug::LogError("--track-preview needs a race index or \"bonus\" + a bonus index, got \"" + index + "\"");
        return false;
    }
    if (!EnsureHiddenWindow(engine, "Track preview")) return false;
    if (!engine.LoadSceneFromJson(R"({"objects": []})", "track preview")) return false;
    auto* prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Debug::LogError("Track preview: no track \"" + path + "\"");
        return false;
    }
    GameObject* track = Object::Instantiate(prefab);
    track->name = "Track";

    // Sky: the colour the race would set from the track.
    Color sky{0.55f, 0.75f, 0.9f, 1};
    // The colour is stored as an object name: the first child's own first child is named with the
    // hex digits, without "#". If it is absent or does not parse, the default above stays.
    Transform* first = track->transform()->childCount() ? track->transform()->GetChild(0) : nullptr;
    if (first && first->childCount())
        if (auto c = ColorUtility::Parse("#" + first->GetChild(0)->gameObject()->name)) sky = *c;

    // The player's line (race) or the first copy's line (bonus) gives the start and the extent.
    Transform* lineT = track->transform()->Find("CurvayPlayerCar");
    auto* line = lineT ? lineT->gameObject()->GetComponent<Spline>() : nullptr;
    if (!line || line->Length() <= 0) {
        Debug::LogError("Track preview: \"" + path + "\" has no player line");
        return false;
    }
    Vector3 lo = line->PositionAt(0), hi = lo;
    for (float d = 0; d <= line->Length(); d += 5) {
        Vector3 p = line->PositionAt(d);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = sky;
    camera->farClipPlane = 5000;
    engine.Frame(1.0f / 60.0f);  // the track wakes: lines assembled, lighting applied

    RenderSettingsState& env = RenderSettings::State();
    // Read after the first frame, so it holds what the track's lighting set; the view from the
    // start gets it back.
    const bool fog = env.fog;
    // Each view is saved next to the picture, then both are put side by side.
    const std::string topFile = pngPath + ".top.png", startFile = pngPath + ".start.png";

    // From above: the whole line fits the portrait window, north (+Z) up, no fog.
    const float aspect = static_cast<float>(engine.window().width()) / std::max(1, engine.window().height());
    const float fov = 40;
    const float halfTan = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    const float span = std::max((hi.z - lo.z) * 0.5f, (hi.x - lo.x) * 0.5f / aspect) * 1.08f + 20;
    camera->fieldOfView = fov;
    // The distance is taken from the highest point; lower parts are farther away and look smaller,
    // so they fit too.
    cameraObject->transform()->SetPositionAndRotation({0.5f * (lo.x + hi.x), hi.y + span / halfTan, 0.5f * (lo.z + hi.z)},
                                                      Quaternion::Euler(90, 0, 0));
    env.fog = false;
    bool ok = Shoot(engine, topFile);

    // From the start: just past the start gate, above the middle of the road, looking ahead.
    Spline::Pose start = line->PoseAt(std::min(4.0f, line->Length()));
    // Only the heading is used, so the camera sits straight above the road point and does not roll
    // where the road is banked.
    Quaternion yaw = Quaternion::Euler(0, start.heading, 0);
    camera->fieldOfView = 60;
    cameraObject->transform()->SetPositionAndRotation(start.position + yaw * Vector3{0, 3.5f, 0},
                                                      Quaternion::Euler(10, start.heading, 0));
    env.fog = fog;
    ok = ok && Shoot(engine, startFile);

    Texture2D top, ahead;
    // The copy below uses one row count for both pictures, so their heights must agree.
    if (!ok || !ReadPng(topFile, top) || !ReadPng(startFile, ahead) || top.height() != ahead.height()) {
        Debug::LogError("Track preview: the views of \"" + path + "\" could not be drawn");
        return false;
    }
    // Two views of 540 x 960 make a picture of 1080 x 960. Row y starts at byte y * w * 4, and the
    // second view follows top.width() pixels later in the same row.
    const int w = top.width() + ahead.width(), h = top.height();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        std::copy_n(&top.pixels()[static_cast<size_t>(y) * top.width() * 4], top.width() * 4, &rgba[static_cast<size_t>(y) * w * 4]);
        std::copy_n(&ahead.pixels()[static_cast<size_t>(y) * ahead.width() * 4], ahead.width() * 4,
                    &rgba[(static_cast<size_t>(y) * w + top.width()) * 4]);
    }
    // Both views are in memory by now, so the temporary files can go whether or not the final
    // write succeeds.
    std::remove(topFile.c_str());
    std::remove(startFile.c_str());
    if (!PngFile::Write(pngPath, w, h, rgba)) {
        Debug::LogError("Track preview: cannot write \"" + pngPath + "\"");
        return false;
    }
    return true;
}
