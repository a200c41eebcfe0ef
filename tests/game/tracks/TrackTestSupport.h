#pragma once
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "tests/support/EngineTest.h"

class GameObject;
class Transform;

// Loads generated track templates into an empty scene the way the race does (instance
// named "Track"), then runs one frame so the lines are assembled and the colliders are in
// the physics world.
class TrackTest : public EngineTest {
protected:
    GameObject* LoadTrack(const std::string& templatePath);
};

inline constexpr int kRaceCount = 240;
inline constexpr int kBonusCount = 24;

std::vector<GameObject*> Descendants(GameObject* root);  // depth first, root excluded
std::vector<GameObject*> Named(GameObject* root, const std::string& name);
std::vector<GameObject*> Tagged(GameObject* root, const std::string& tag);
bool IsHexColourName(const std::string& name);
// "" when the windows are well formed: equal counts, each inside [0, 1] with begin below
// end, sorted and not overlapping.
std::string WindowProblem(const std::vector<float>& begin, const std::vector<float>& end);

// The road right under a point (a ray down from 2.5 m above it), or nothing (`what` says
// what the ray met instead).
bool RoadUnder(Vector3 p, float& roadY, std::string* what = nullptr);

// An oriented box in world space.
struct WorldBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 half;
};
bool Overlap(const WorldBox& a, const WorldBox& b);
// The box of every enabled BoxCollider below `root` on objects tagged `tag`.
std::vector<WorldBox> ColliderBoxes(GameObject* root, const std::string& tag);
