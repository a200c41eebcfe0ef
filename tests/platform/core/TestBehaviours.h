#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Records its lifecycle callbacks into a shared journal as "name:Callback".
class Recorder : public Behaviour {
public:
    static std::vector<std::string>& Journal();
    std::string label;
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    Ref<GameObject> target;
    Ref<Recorder> peer;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { Journal().push_back((label.empty() ? name() : label) + ":" + what); }
};

// Destroys its target, then throws, in its first Update: a game error in mid-frame.
class Thrower : public Behaviour {
public:
    Ref<GameObject> target;
    void Update() override;
};

// A behaviour with no per-frame callbacks.
class Quiet : public Behaviour {
public:
    int value = 0;
};
