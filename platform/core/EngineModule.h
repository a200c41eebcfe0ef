#pragma once

class Engine;
class Scene;

// A subsystem the engine calls at fixed points of every frame (physics, rendering, audio,
// UI...). Modules are added once to an engine and live as long as it does. Every hook
// is optional.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Start of the frame, after input was polled.
    virtual void OnFrameBegin(Engine&) {}
    // After the FixedUpdate callbacks of one fixed step; the physics world steps here
    // and delivers its contact callbacks.
    virtual void OnFixedStep(Scene&, float /*fixedDeltaTime*/) {}
    // After LateUpdate: animation sampling and other work that reads final poses.
    virtual void OnAfterLateUpdate(Scene&) {}
    // Drawing of the frame (called only when the engine renders).
    virtual void OnRender(Scene&) {}
    // End of the frame, after deferred destroys.
    virtual void OnFrameEnd(Engine&) {}
    virtual void OnSceneLoaded(Scene&) {}
    // Before the scene's objects are torn down.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
};
