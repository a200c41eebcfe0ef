#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Vector3.h"

// A call the clip makes at a point of its timeline: `functionName` names a handler
// registered with REGISTER_ANIMATION_EVENT on a behaviour of the animated object.
struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// Keyframed local transforms and active flags of an object and its descendants, read
// from JSON (the format is described in platform/anim/README.md).
class AnimationClip final : public Asset {
public:
    enum class Property : uint8_t { LocalPosition, LocalRotation, LocalScale, Active };
    enum class Interpolation : uint8_t { Linear, Step, Smooth };
    struct Key {
        float time = 0;  // seconds
        Vector3 value;   // position, Euler degrees, scale; Active: x is 0 or 1
    };
    struct Curve {
        std::string path;  // below the animated object ("" is the object itself)
        Property property = Property::LocalPosition;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;  // ascending times
    };

    float length = 0;   // seconds
    bool loop = true;
    std::vector<Curve> curves;
    std::vector<AnimationEvent> events;  // ascending times

    // Value of a curve at a clip time (clamped to its keys). `hint` caches the key index
    // between calls; pass the same int each time for the same curve.
    static Vector3 Sample(const Curve& curve, float time, int& hint);

    // Parses a clip; on failure returns null and sets `error`.
    static std::unique_ptr<AnimationClip> FromJson(const JsonValue& doc, std::string& error);
};
