/*
 * Builds two emblems as stacks of bevelled slabs in the current scene. Each emblem makes a root
 * object, hands outlines to Layer from back to front, and tilts the root at the end. Layer
 * extrudes the outline, registers mesh and material with the engine's resource cache and hangs a
 * child that draws them, so an engine must be running and the scene must be loaded first.
 */
#include "tools/cargen/PropModels.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tools/cargen/MeshBuilder.h"

namespace cargen {

namespace {

// One emblem layer: a bevelled slab of an outline, its own mesh and colour.
void Layer(GameObject* root, const std::string& name, const std::vector<Vector2>& outline, float z, float depth, float bevel,
           const char* html) {
    // The cache takes ownership of the mesh and the material, and the components only get raw
    // pointers. Root and layer name together form the key, as in "cargen/Prop/prop_0_rim", so
    // layer names should differ within one emblem.
    ResourceCache& cache = Engine::Current()->resources();
    MeshBuilder mb;
    mb.Prism(outline, z, depth, bevel);
    auto* mesh = static_cast<Mesh*>(cache.Add(typeid(Mesh), "cargen/Prop/" + root->name + "_" + name,
                                              std::make_unique<Mesh>(mb.Build(name))));
    auto material = std::make_unique<Material>(name, *ColorUtility::Parse(html));
    material->shading = Material::Shading::Flat;
    auto* mat = static_cast<Material*>(cache.Add(typeid(Material), "cargen/Prop/" + root->name + "_" + name, std::move(material)));
    GameObject* go = GameObject::Create(name, root->transform());
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->material = mat;
}

// Ten corners 36 degrees apart, counter-clockwise from straight up, with even ones on the outer
// radius and odd ones on the inner. The first corner of Star(0.4, 0.17, {0, 0.05}) is (0, 0.45).
std::vector<Vector2> Star(float outer, float inner, Vector2 centre) {
    std::vector<Vector2> p;
    for (int i = 0; i < 10; ++i) {
        float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / 5.0f;
        float r = i % 2 ? inner : outer;
        p.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return p;
}

// Scales about the origin, so the margin grows with distance from it: at 0.74 the shield's lower
// tip moves in by 0.26, its sides by about 0.21.
std::vector<Vector2> Scaled(const std::vector<Vector2>& p, float s) {
    std::vector<Vector2> out;
    for (const auto& v : p) out.push_back(v * s);
    return out;
}

}  // namespace

GameObject* PropModels::Shield() {
    GameObject* root = GameObject::Create("prop_0");
    const std::vector<Vector2> outline = {{-0.82f, 0.9f}, {0, 1.02f},     {0.82f, 0.9f},  {0.8f, 0.15f},
                                          {0.6f, -0.4f},  {0, -1.0f},     {-0.6f, -0.4f}, {-0.8f, 0.15f}};
    // Slabs are centred on z, so the fronts step forward: rim 0.05, body 0.14, panel 0.17, star
    // 0.22. Each back lies behind the front before it (the panel starts at 0.13), which leaves no
    // gap or coinciding faces.
    Layer(root, "rim", MeshBuilder::Offset(outline, 0.1f), -0.05f, 0.2f, 0.04f, "#EEF2F6");
    Layer(root, "body", outline, 0.02f, 0.24f, 0.06f, "#2F80ED");
    Layer(root, "panel", Scaled(outline, 0.74f), 0.15f, 0.04f, 0.015f, "#5DB0FF");
    Layer(root, "star", Star(0.4f, 0.17f, {0, 0.05f}), 0.19f, 0.06f, 0.02f, "#FFFFFF");
    root->transform()->SetLocalEulerAngles({8, -18, 0});
    return root;
}

GameObject* PropModels::Charge() {
    GameObject* root = GameObject::Create("prop_1");
    const std::vector<Vector2> bolt = {{-0.05f, 1.0f}, {0.42f, 1.0f},   {0.12f, 0.22f}, {0.48f, 0.22f},
                                       {-0.22f, -1.0f}, {-0.02f, -0.12f}, {-0.40f, -0.12f}};
    Layer(root, "glow", MeshBuilder::Offset(bolt, 0.09f), -0.05f, 0.16f, 0.03f, "#FF7A00");
    Layer(root, "bolt", bolt, 0.04f, 0.22f, 0.05f, "#FFD23F");
    // Turning the root moves both layers as one and lets the slab sides show in a face-on view.
    root->transform()->SetLocalEulerAngles({8, -18, 0});
    return root;
}

}  // namespace cargen
