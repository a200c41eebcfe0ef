#pragma once

class Scene;

// Per-scene state that an engine module keeps (a physics world, a UI canvas list...).
// Created on first use through Scene::State<T>() and destroyed with the scene, after
// every object of the scene is gone.
class SceneState {
public:
    virtual ~SceneState() = default;
};
