#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AnimationClip;
class AnimatorController;
class GameObject;
class Transform;

struct AnimatorStateInfo {
    std::string name;          // empty when the layer plays nothing
    float normalizedTime = 0;  // keeps growing across loops: 3.25 is a quarter into the fourth pass
    float length = 0;          // seconds of the clip
    float speed = 1;           // the state's own speed (the Animator's speed multiplies it)
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Plays an AnimatorController on its object: one current state per layer, advanced every
// frame after LateUpdate by the frame time x `speed` x the state's speed; the clip's
// curves are written to the object and its descendants, its events call the named
// handlers on the object's behaviours once per pass, and the transitions whose
// conditions hold switch states at once. Enabling the Animator (again) starts every layer
// in its default state at time 0 with the parameters at their defaults.
class Animator final : public Behaviour {
public:
    AnimatorController* controller = nullptr;  // asset ("controller": "Anim/Hammer")
    float speed = 1.0f;                         // playback speed multiplier, >= 0

    // Starts a state. layer -1 picks the first layer that has it; a normalizedTime of
    // -infinity keeps the time when the state is already playing and starts at 0 otherwise.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Advances by `seconds` of playback and applies the pose (the engine calls it every
    // frame; tests and tools may call it directly).
    void Evaluate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;         // seconds into the state, unwrapped
        bool atStart = true;    // events at the very start time still due
    };
    struct Binding {
        const AnimationClip* clip = nullptr;
        std::vector<Ref<Transform>> targets;  // per curve; null when the path is missing
        std::vector<int> hints;
    };

    bool Ready();
    void ResetToDefaults();
    void EnterState(int layer, int state, float normalizedTime);
    void Apply(const AnimationClip& clip, float clipTime);
    Binding& BindingFor(const AnimationClip& clip);
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, bool loops);
    float LengthOf(int layer, int state) const;

    std::vector<LayerState> layers_;
    std::vector<char> parameters_;
    std::vector<Binding> bindings_;
    const AnimatorController* builtFor_ = nullptr;
};
