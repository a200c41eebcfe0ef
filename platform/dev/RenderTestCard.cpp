/*
 * Builds a fixed scene in code and saves a picture of it. Rendering loads an empty scene, fills
 * it, runs frames so that effects which need time can develop, then takes the screenshot.
 * Materials and the road mesh are handed over to the engine's resource cache, while the objects
 * hold plain pointers to them. The road's sine curve is written twice, once for the ribbon and
 * once for placing objects along it, so the two must be changed together.
 */
#include "platform/dev/RenderTestCard.h"

#include <cmath>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RibbonMesh.h"
#include "platform/render/VirtualCamera.h"

namespace {

// Card materials live in the resource cache like loaded ones, under their own paths.
Material* MakeMaterial(const std::string& name, const char* html, Material::Shading shading = Material::Shading::Flat,
                       bool unlit = false) {
    ResourceCache& cache = Engine::Current()->resources();
    // `html` has to parse, as the result is dereferenced straight away.
    auto m = std::make_unique<Material>(name, *ColorUtility::Parse(html));
    m->shading = shading;
    m->unlit = unlit;
    return static_cast<Material*>(cache.Add(typeid(Material), "RenderTestCard/" + name, std::move(m)));
}

GameObject* Shape(const char* name, const char* primitive, Vector3 size, Vector3 position, Material* material,
                  Vector3 euler = {}, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // Position and angles are local, so for the car's parts they are relative to the car.
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    auto* filter = go->AddComponent<MeshFilter>();
    filter->primitive = primitive;
    filter->size = size;
    go->AddComponent<MeshRenderer>()->material = material;
    return go;
}

}  // namespace

void RenderTestCard::Build() {
    RenderSettingsState& env = RenderSettings::State();
    env.fog = true;
    env.fogColor = *ColorUtility::Parse("#9CC8E8");
    env.fogStartDistance = 15;
    env.fogEndDistance = 65;

    Material* ground = MakeMaterial("Ground", "#7FB069");
    Material* road = MakeMaterial("Road", "#55585E");
    Material* white = MakeMaterial("White", "#F2F2F2");
    Material* red = MakeMaterial("Red", "#D83A34");
    Material* orange = MakeMaterial("Orange", "#F29E38", Material::Shading::Smooth);
    Material* blue = MakeMaterial("Blue", "#3A6FD8", Material::Shading::Smooth);
    Material* yellow = MakeMaterial("Yellow", "#F2D43A");
    Material* purple = MakeMaterial("Purple", "#8E5CD0");
    Material* teal = MakeMaterial("Teal", "#2EB8A8");
    Material* tyre = MakeMaterial("Tyre", "#24262A", Material::Shading::Smooth);
    Material* post = MakeMaterial("Post", "#E85A9A");

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Camera>();
    cam->backgroundColor = env.fogColor;  // the fog fades into the background
    cam->fieldOfView = 55;
    camera->AddComponent<CameraBrain>();

    Shape("Ground", "plane", {200, 1, 200}, {0, 0, 40}, ground);
    // A road ribbon curving away into the fog.
    std::vector<Vector3> line;
    for (int i = 0; i <= 40; ++i) {
        // Gives 41 points 2.5 apart, from z -4 to 96, swinging up to 6 units to either side of x
        // 0.
        float z = static_cast<float>(i) * 2.5f - 4.0f;
        line.push_back({std::sin(z * 0.05f) * 6.0f, 0.0f, z});
    }
    GameObject* ribbon = GameObject::Create("Road");
    auto* mesh = static_cast<Mesh*>(Engine::Current()->resources().Add(
        typeid(Mesh), "RenderTestCard/Road", std::make_unique<Mesh>(RibbonMesh::Extrude(line, RibbonMesh::RoadProfile(6, 0.2f)))));
    // The car further down is placed at this same height of 0.2, so the two must move together.
    ribbon->transform()->SetLocalPosition({0, 0.2f, 0});
    ribbon->AddComponent<MeshFilter>()->mesh = mesh;
    ribbon->AddComponent<MeshRenderer>()->material = road;

    // Every primitive, in two rows beside the road.
    auto roadX = [](float z) { return std::sin(z * 0.05f) * 6.0f; };
    // The left row stands 4.3 from the centre line with y at half the height, here 0.6 for a box
    // 1.2 tall.
    Shape("Box", "box", {1.2f, 1.2f, 1.2f}, {roadX(6) - 4.3f, 0.6f, 6}, red, {0, 25, 0});
    Shape("Cylinder", "cylinder", {1.2f, 1.4f, 1.2f}, {roadX(10) - 4.3f, 0.7f, 10}, orange);
    Shape("Wedge", "wedge", {1.4f, 1.0f, 1.8f}, {roadX(14) - 4.3f, 0.5f, 14}, yellow, {0, -30, 0});
    GameObject* sphere = Shape("Sphere", "sphere", {1.4f, 1.4f, 1.4f}, {roadX(6) + 4.3f, 0.9f, 6}, blue);
    auto* sphereShadow = sphere->AddComponent<BlobShadow>();  // a blob on the grass, easy to see
    sphereShadow->size = {2.0f, 2.0f};
    // From the sphere's centre at 0.9 this puts the blob at 0.03, just above the ground plane at
    // 0.
    sphereShadow->offset = {0, -0.87f, 0};
    Shape("Ring", "ring", {1.8f, 2.0f, 1.8f}, {roadX(10) + 4.3f, 0.1f, 10}, purple);
    Shape("Plane", "plane", {1.6f, 1, 1.6f}, {roadX(14) + 4.3f, 0.05f, 14}, teal, {0, 20, 0});

    // Material swap: two identical boxes, the right one given another material at run time.
    Shape("SwapBefore", "box", {0.9f, 0.9f, 0.9f}, {roadX(9) - 0.9f, 2.4f, 9}, white, {0, 15, 0});
    GameObject* swapped = Shape("SwapAfter", "box", {0.9f, 0.9f, 0.9f}, {roadX(9) + 0.9f, 2.4f, 9}, white, {0, 15, 0});
    // Only this renderer's pointer changes; the white material itself is untouched, so the left
    // box keeps its look.
    swapped->GetComponent<MeshRenderer>()->material = red;

    // A row of posts marching into the fog.
    for (int i = 0; i < 14; ++i) {
        // Runs from 18 to 83 in steps of 5, past the fog's end distance of 65, so the row covers
        // the whole fade.
        float z = 18.0f + static_cast<float>(i) * 5.0f;
        Shape("Post", "box", {0.4f, 2.4f, 0.4f}, {roadX(z) - 3.8f, 1.2f, z}, post);
        Shape("Post", "box", {0.4f, 2.4f, 0.4f}, {roadX(z) + 3.8f, 1.2f, z}, post);
    }

    // A car on the road with its blob shadow and exhaust.
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetLocalPosition({roadX(3), 0.2f, 3});
    car->transform()->SetLocalEulerAngles({0, 9, 0});
    auto* shadow = car->AddComponent<BlobShadow>();
    shadow->size = {2.6f, 4.2f};
    shadow->opacity = 0.75f;
    // From here on positions are in the car's space and follow its turn. Taking y as the centre,
    // the body spans 0.4 to 0.9 and the cabin starts at 0.9, so they meet without a gap.
    Shape("Body", "box", {1.5f, 0.5f, 3.0f}, {0, 0.65f, 0}, red, {}, car->transform());
    Shape("Cabin", "wedge", {1.3f, 0.5f, 1.4f}, {0, 1.15f, -0.3f}, white, {}, car->transform());
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the side and i < 2 the front or back pair: wheel 0 is at (-0.8, 1), wheel 3
        // at (0.8, -1).
        float x = i % 2 ? 0.8f : -0.8f, z = i < 2 ? 1.0f : -1.0f;
        // The 90 degree roll turns the cylinder's height of 0.3 into the wheel's width. The centre
        // height of 0.35 is half the 0.7 diameter, so the wheel touches the car's y 0.
        Shape("Wheel", "cylinder", {0.7f, 0.3f, 0.7f}, {x, 0.35f, z}, tyre, {0, 0, 90}, car->transform());
    }
    GameObject* exhaust = GameObject::Create("Exhaust", car->transform());
    // Just behind the body, whose rear end is at z -1.5.
    exhaust->transform()->SetLocalPosition({0.4f, 0.45f, -1.6f});
    exhaust->transform()->SetLocalEulerAngles({-25, 180, 0});
    auto* smoke = exhaust->AddComponent<ParticleSystem>();
    // With a lifetime of 1 second, about 50 particles are alive once the stream has settled.
    smoke->emission.rateOverTime = 50;
    smoke->startLifetime = 1.0f;
    smoke->startSpeed = 2.0f;
    smoke->startSize = 0.2f;
    smoke->sizeOverLifetimeEnd = 3.5f;
    smoke->startColor = Color{0.85f, 0.85f, 0.85f, 0.9f};
    smoke->colorOverLifetimeEnd = Color{1, 1, 1, 0};
    smoke->gravityModifier = -0.1f;  // warm exhaust rises
    smoke->shapeAngle = 15;

    // The view itself comes from a virtual camera aimed down the road.
    GameObject* focus = GameObject::Create("CardFocus");
    focus->transform()->SetLocalPosition({2.6f, 0, 11});
    GameObject* rig = GameObject::Create("CardCamera");
    rig->transform()->SetLocalPosition({1.8f, 10.0f, -6.0f});
    auto* vcam = rig->AddComponent<VirtualCamera>();
    // The focus lies 17 units ahead of the rig and 10 below it, so the view looks down on the near
    // objects.
    vcam->lookAt = focus;
    vcam->fieldOfView = 66;
}

bool RenderTestCard::Render(Engine& engine, const std::string& pngPath) {
    if (!EnsureHiddenWindow(engine, "Render test card")) return false;
    if (!engine.LoadSceneFromJson(R"({"objects": []})", "render test card")) return false;
    // Build works on Engine::Current(), so `engine` has to be the current one.
    Build();
    // Long enough for the exhaust to fill its trail.
    for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60.0f);
    // By now 1.5 seconds have run, longer than a particle lives, so the number of particles has
    // levelled off.
    return engine.renderer().Screenshot(pngPath);
}
