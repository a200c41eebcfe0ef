#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class Mesh;
class MeshRenderer;
class Transform;

// The still geometry of a track in world space, to tell whether anything stands on the
// straight line between a camera and a point it should show. Triangles are kept in small
// runs with their bounds on a coarse ground grid, so a short sight line tests only the few
// runs it passes.
//
// Road counts apart from scenery: the road under and around the point is what the point
// stands on, so a road triangle blocks only where it passes well above or below the point
// (an overpass, or the road the point crosses over).
class SightLines {
public:
    enum class Kind { Scenery, Road };

    // Everything drawn under `root` except what moves or is meant to be seen through:
    // obstacles, coins, triggers and the racing lines. "Road" and "RunUp" are road.
    void AddTrack(Transform* root);
    // `mesh` placed by `where`, named `name` in the blocker counts.
    void AddMesh(const Mesh& mesh, const Transform& where, Kind kind, const std::string& name);
    // A box in world space (centre, half extents along its own axes given by `axes`).
    void AddBox(Vector3 center, Vector3 halfExtents, const Vector3 axes[3], Kind kind, const std::string& name);

    // Moving parts (the obstacles' arms, hammers and walls) as boxes, replaced every frame:
    // `root`'s drawn parts, named `name`; with `drawn`, only the parts it keeps.
    void ClearMoving() { moving_.clear(); }
    void AddMoving(Transform* root, const std::string& name,
                   const std::function<bool(const MeshRenderer&)>& drawn = {});

    // The name of the first thing found on the segment from `from` to `to`, or null when
    // the sight line is clear. Ends within `margin` metres of `to` are not looked at, nor
    // the moving parts named `skip` (the obstacle looked at, or the one the car crosses), nor
    // any moving part unless `moving`.
    const std::string* Blocker(Vector3 from, Vector3 to, float margin = 0.05f, std::string_view skip = {},
                               bool moving = true) const;

    size_t triangles() const { return triangles_.size() / 3; }

    // A road triangle blocks only this far (metres) above or below the point looked at.
    static constexpr float kRoadHeadroom = 4.0f;

private:
    struct Run {
        Vector3 lo, hi;
        uint32_t first, count;  // triangles
        Kind kind;
        uint32_t name;
    };
    void AddTriangles(const std::vector<Vector3>& corners, Kind kind, const std::string& name);
    void Place(uint32_t run);
    static long long Key(int cx, int cz) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }

    struct Moving {
        Vector3 center, halfExtents;
        Quaternion toLocal;
        const std::string* name;
    };
    std::vector<Moving> moving_;
    std::deque<std::string> movingNames_;  // stable: entries point at them
    std::vector<Vector3> triangles_;  // three corners each
    std::vector<Run> runs_;
    std::vector<std::string> names_;
    std::unordered_map<long long, std::vector<uint32_t>> grid_;
    std::vector<uint32_t> wide_;  // runs too wide for the grid (the ground), always tested
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t stamp_ = 0;
    static constexpr float kCell = 12.0f;
    static constexpr uint32_t kRunLength = 24;
};
