#pragma once
#include <string>

class GameObject;
class Prefab;
class Scene;
class Transform;
struct TemplateNode;

// Builds live objects from checked templates and clones live objects. Objects built in
// one call are complete, with references resolved, before any of them wakes up.
class SceneLoader {
public:
    static GameObject* Instantiate(const Prefab& prefab, Scene& scene, Transform* parent);
    // Builds every root of a compiled scene file into the scene.
    static void BuildScene(const Prefab& sceneFile, Scene& scene);
    static GameObject* Clone(const GameObject& original, Scene& scene, Transform* parent);
};
