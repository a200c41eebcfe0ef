#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/JsonValue.h"

class AnimationClip;

// The state machine an Animator runs: parameters, and per layer its states (each playing
// a clip), the default state and the transitions. Shared by every Animator using it;
// the per-object playback lives in the Animator. JSON format: platform/anim/README.md.
class AnimatorController final : public Asset {
public:
    enum class ParameterType : uint8_t { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        bool defaultValue = false;
    };
    struct Condition {
        int parameter = -1;
        bool value = true;  // a trigger is met while set
    };
    struct Transition {
        int from = -1;  // state index; -1 from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalised time of the source state
        float offset = 0.0f;    // normalised time the target starts at
    };
    struct State {
        std::string name;
        std::string clipPath;                    // resource path, when not inline
        std::unique_ptr<AnimationClip> inlineClip;
        float speed = 1.0f;
        int loop = -1;  // -1: as the clip says; 0 or 1 overrides it
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    AnimatorController();
    ~AnimatorController() override;

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    // The state's clip: inline, or loaded by path on first use (null, reported once, if absent).
    const AnimationClip* ClipOf(const State& state) const;
    bool Loops(const State& state) const;
    // True the first time a problem key is seen: content mistakes are logged once per
    // controller, not once per object using it.
    bool FirstReport(const std::string& key) const;

    // Parses a controller; on failure returns null and sets `error`.
    static std::unique_ptr<AnimatorController> FromJson(const JsonValue& doc, std::string& error);

private:
    struct ClipCache;
    std::unique_ptr<ClipCache> clips_;
};
