#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "tools/trackgen/Json.h"

// The obstacles of the tracks. Each kind is one template ("LevelDesign/Obstacles/" + name)
// nested by the tracks, with its animator controller next to it. Obstacle space: origin on
// the road's centre line at the surface, +Z the driving direction, +X to the right.
//
//   <kind> (tag barrierParent; the track adds the danger-zone trigger and "Barrier")
//     Anim   Animator + BuarrierAnimator
//       Fly    moved only by the knock-off animations (it is the part that gets hidden)
//         Pivot...  moved by the cycle; their boxes are the parts tagged "barrier"
//     Frame  static dressing without colliders, always off the lanes or above the cars
struct BoxPart {
    std::string name;
    Vector3 center;  // in its pivot's space (Frame parts: obstacle space)
    Vector3 size;
    std::string material;
    std::string primitive = "box";  // Frame parts only; moving parts are boxes
    float roll = 0;                 // degrees about Z in its pivot's space
};

struct Pivot {
    // RollX slides along X by the value and turns about Z as a wheel of `rollRadius` would;
    // Blink shows the parts while the value is 1 and removes them (colliders too) at 0,
    // holding each key until the next one.
    enum class Motion { RotateX, RotateY, RotateZ, SlideX, SlideY, RollX, Blink };
    std::string name;
    Vector3 position;  // in Fly space (= obstacle space while the cycle plays)
    Motion motion = Motion::RotateX;
    // (seconds into the cycle clip, degrees or metres), rounded as written to the clip, so
    // the analysis samples exactly what the animator plays.
    std::vector<std::pair<float, float>> keys;
    std::vector<BoxPart> parts;
    float rollRadius = 1;  // metres, RollX only
};

struct ObstacleKind {
    std::string name;    // template and controller name
    std::string family;  // Hammer, Pendulum, SlidingWall, RotatingBar, Crusher, LaserGate, ...
    float clipLength = 2;  // seconds per cycle at playback speed 1
    std::vector<Pivot> pivots;
    std::vector<BoxPart> frame;
    int firstBigLevel = 0;  // zero-based big level of its first appearance
    float knockSide = 1;    // +1: the first knock-off throws it to the left

    std::string TemplatePath() const { return "LevelDesign/Obstacles/" + name; }
};

struct PartPose {
    Vector3 center;       // obstacle space
    Quaternion rotation;  // obstacle space
    Vector3 half;         // half extents
};

// Every kind, in the order they are introduced.
const std::vector<ObstacleKind>& ObstacleKinds();
const ObstacleKind* FindObstacleKind(const std::string& name);

// The moving parts at a cycle fraction in [0, 1), in obstacle space.
void PoseAt(const ObstacleKind& kind, float fraction, std::vector<PartPose>& out);
// Linear interpolation of clip keys at a clip time, clamped like the animator.
float SampleKeys(const std::vector<std::pair<float, float>>& keys, float time);

Json ObstacleTemplateJson(const ObstacleKind& kind);
Json ObstacleControllerJson(const ObstacleKind& kind);
