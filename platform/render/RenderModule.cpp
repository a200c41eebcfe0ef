/*
 * Registers the loaders that turn mesh, picture, material and render texture files into assets,
 * and runs the module's steps in each frame. Registration happens in a static initialiser, so it
 * needs no call from the engine. Each loader reads its whole file and returns null on failure,
 * logging a decoding error but not an unreadable file. In a frame, the camera brains are ticked
 * after the late update, and the frame's end checks for the screenshot key.
 */
#include "platform/render/RenderModule.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFile.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"

namespace {

bool ReadBytes(const std::string& file, std::vector<uint8_t>& out) {
    // Opening at the end makes tellg give the size. It gives -1 on failure, which is tested before
    // the cast because it would turn into a huge length.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamsize size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

// Asset loaders and the module, installed for every engine.
const bool kRenderInstalled = [] {
    ResourceCache::MarkReleasable(typeid(Mesh));  // track and car meshes: a scene's bulk
    Resources::RegisterLoader<Mesh>({".mesh"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(file, bytes)) return nullptr;
        auto mesh = std::make_unique<Mesh>();
        std::string error;
        if (!MeshFile::Decode(bytes, *mesh, error)) {
            Debug::LogError("Mesh " + path + ": " + error);
            return nullptr;
        }
        return mesh;
    });
    Resources::RegisterLoader<Texture2D>({".png"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(file, bytes)) return nullptr;
        auto tex = std::make_unique<Texture2D>();
        std::string error;
        // Decoded when first read (its upload, when drawn first): a scene holds pictures of
        // panels that may never open, and an engine that draws nothing needs only the sizes.
        if (!Texture2D::DecodeOnFirstUse(std::move(bytes), *tex, error)) {
            Debug::LogError("Texture " + path + ": " + error);
            return nullptr;
        }
        return tex;
    });
    Resources::RegisterLoader<Material>({".material.json"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(file, bytes)) return nullptr;
        std::string error;
        JsonValue doc = JsonValue::Parse(std::string(bytes.begin(), bytes.end()), &error);
        auto material = std::make_unique<Material>();
        // The parser and FromJson report through the same string, so FromJson is skipped after a
        // parse error and the first error is the one logged. Textures come through
        // Resources::Load, so loading a material can run the picture loader inside this one.
        if (error.empty())
            Material::FromJson(doc, *material, error, [](const std::string& t) { return Resources::Load<Texture2D>(t); });
        if (!error.empty()) {
            Debug::LogError("Material " + path + ": " + error);
            return nullptr;
        }
        return material;
    });
    Resources::RegisterLoader<RenderTexture>({".rendertexture.json"}, [](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(file, bytes)) return nullptr;
        std::string error;
        JsonValue doc = JsonValue::Parse(std::string(bytes.begin(), bytes.end()), &error);
        int width = 0, height = 0;
        if (error.empty()) RenderTexture::FromJson(doc, width, height, error);
        if (!error.empty()) {
            Debug::LogError("Render texture " + path + ": " + error);
            return nullptr;
        }
        return std::make_unique<RenderTexture>(width, height);
    });
    // Nothing reads the value; the constant exists so that its initialiser runs.
    return true;
}();

}  // namespace

void RenderModule::OnAfterLateUpdate(Scene& scene) {
    RenderWorld* world = scene.FindState<RenderWorld>();
    if (!world) return;
    // Virtual cameras without a brain would show nothing: give the main camera one.
    if (world->brains.empty() && !world->virtualCameras.empty())
        if (Camera* main = Camera::main()) main->gameObject()->AddComponent<CameraBrain>();
    // The brains only move the camera that draws; nobody reads it when nothing is drawn.
    if (!Engine::FramesDrawn()) return;
    // A brain may disable itself or others while moving its camera: walk a copy.
    std::vector<CameraBrain*> brains = world->brains;
    // The copy guards against a changing list, not a destroyed brain: Tick is still called on one
    // that an earlier brain disabled, and none may be deleted during the walk.
    for (CameraBrain* b : brains) b->Tick(Time::deltaTime());
}

void RenderModule::OnFrameEnd(Engine& engine) {
    // A headless run stops before the key is looked at, so simulated input takes no pictures
    // there.
    if (engine.window().isHeadless() || !Input::GetKeyDown(KeyCode::F12)) return;
    engine.renderer().Screenshot(ScreenshotPath(engine.config().userDir));
}

// The stamp is local time to the second, largest unit first, so names sort by time; two shots
// within one second get the same path.
std::string RenderModule::ScreenshotPath(const std::string& userDir) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct rather than the static one that localtime shares
    // between threads.
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return userDir + "/screenshots/lineracer-" + stamp + ".png";
}
