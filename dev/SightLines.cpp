/*
 * Answers whether something stands between two points, and names it. Still geometry is stored as
 * world-space triangles, cut into short runs with a bounding box each and filed in a grid over x
 * and z; moving objects are kept as oriented boxes. Blocker tries the moving boxes first, then the
 * runs too wide for the grid, then the cells around the segment. It returns the first blocker it
 * comes across, which need not be the nearest.
 */
#include "dev/SightLines.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {
// Only widens, so the box has to start from a real point; starting from zero would pull the origin
// into it.
void Grow(Vector3& lo, Vector3& hi, Vector3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// The segment's parameter in (0, end) where it meets the triangle, or -1.
float Meet(Vector3 from, Vector3 d, float end, const Vector3* t) {
    // The Möller-Trumbore test: u and v are the hit's barycentric coordinates, and a hit needs
    // both to be at least 0 with a sum of at most 1. The sign of det is not used to reject, so
    // triangles block from both sides.
    const Vector3 e1 = t[1] - t[0], e2 = t[2] - t[0];
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    // Near zero the segment runs parallel to the triangle or the triangle has no area; both count
    // as a miss, and the division below is avoided.
    if (std::fabs(det) < 1e-9f) return -1;
    const float inv = 1 / det;
    const Vector3 s = from - t[0];
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    const float at = Vector3::Dot(e2, q) * inv;
    return at > 0 && at < end ? at : -1;
}

// Whether the segment from `from` along `d` (parameter 0..end) passes through the box.
bool Crosses(Vector3 from, Vector3 d, float end, Vector3 lo, Vector3 hi) {
    // Each axis narrows the stretch t0 to t1 that lies inside the box. From x = 0 with d.x = 10, a
    // box from 2 to 4 leaves 0.2 to 0.4; if another axis allows only 0.5 to 0.9, the stretch is
    // empty and the box is missed.
    float t0 = 0, t1 = end;
    const float o[3] = {from.x, from.y, from.z}, v[3] = {d.x, d.y, d.z};
    const float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // Without movement on this axis there is nothing to divide by: the start is either between
        // the two faces for the whole way or never.
        if (std::fabs(v[i]) < 1e-12f) {
            if (o[i] < a[i] || o[i] > b[i]) return false;
            continue;
        }
        float n = (a[i] - o[i]) / v[i], f = (b[i] - o[i]) / v[i];
        // Travelling in the negative direction meets the far face first.
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

bool Skipped(const std::string& name) {
    // The last test is for a prefix, so "Curvay" followed by anything matches. AddTrack does not
    // descend into a match, so its whole subtree is left out.
    return name == "Obstacles" || name == "GoldCoins" || name == "Triggers" || name.rfind("Curvay", 0) == 0;
}
}  // namespace

void SightLines::AddTrack(Transform* root) {
    if (!root) return;
    struct Walk {
        SightLines& lines;
        void operator()(Transform* t, const std::string& path, bool road) {
            GameObject* go = t->gameObject();
            // Stops the whole branch, as children of an inactive object are inactive in the
            // hierarchy too.
            if (!go->activeInHierarchy()) return;
            const auto* filter = go->GetComponent<MeshFilter>();
            const auto* renderer = go->GetComponent<MeshRenderer>();
            // All road meshes share the name "Road", while scenery is named by its path below the
            // root. `road` is passed down, so everything under a road object is road as well.
            if (filter && renderer && renderer->enabled())
                if (const Mesh* mesh = filter->sharedMesh())
                    lines.AddMesh(*mesh, *t, road ? Kind::Road : Kind::Scenery, road ? "Road" : path);
            for (Transform* c : t->children()) {
                const std::string& name = c->gameObject()->name;
                if (Skipped(name)) continue;
                // The finish line is paint on the road: it counts as road, like the road under the car.
                const bool onRoad = road || name == "Road" || name == "RunUp" || name == "Line";
                (*this)(c, path.empty() ? name : path + "/" + name, onRoad);
            }
        }
    };
    Walk{*this}(root, "", false);
}

void SightLines::AddMoving(Transform* root, const std::string& name, const std::function<bool(const MeshRenderer&)>& drawn) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    // One entry per name, however many meshes or calls use it. The boxes keep a pointer to it, so
    // movingNames_ must hold its elements in place as it grows.
    auto named = std::find(movingNames_.begin(), movingNames_.end(), name);
    if (named == movingNames_.end()) named = movingNames_.insert(movingNames_.end(), name);
    const auto* filter = root->gameObject()->GetComponent<MeshFilter>();
    const auto* renderer = root->gameObject()->GetComponent<MeshRenderer>();
    // `drawn` can turn down this mesh only; the children are still visited and asked about one by
    // one.
    if (filter && renderer && renderer->enabled() && (!drawn || drawn(*renderer)))
        if (const Mesh* mesh = filter->sharedMesh()) {
            // The mesh's own bounds are scaled and kept with the inverse rotation, which gives a
            // tighter box than a world-aligned one. Bounds from -1 to 3 on x at scale 2 give a
            // half extent of 4 around the transformed middle, x = 1. The fabs below keeps extents
            // positive under a mirroring scale.
            const Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax(), scale = root->lossyScale();
            const Vector3 half = Vector3::Scale(hi - lo, scale) * 0.5f;
            moving_.push_back({root->TransformPoint((lo + hi) * 0.5f),
                               {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)},
                               Quaternion::Inverse(root->rotation()), &*named});
        }
    for (Transform* c : root->children()) AddMoving(c, name, drawn);
}

// Corners are turned into world positions here and now, so a later move of the object is not
// followed.
void SightLines::AddMesh(const Mesh& mesh, const Transform& where, Kind kind, const std::string& name) {
    std::vector<Vector3> corners;
    corners.reserve(mesh.triangles.size());
    for (uint32_t i : mesh.triangles)
        if (i < mesh.vertices.size()) corners.push_back(where.TransformPoint(mesh.vertices[i]));
    // Keeps whole triangles only: 8 corners become 6.
    corners.resize(corners.size() / 3 * 3);
    AddTriangles(corners, kind, name);
}

void SightLines::AddBox(Vector3 center, Vector3 halfExtents, const Vector3 axes[3], Kind kind, const std::string& name) {
    // Bits 0, 1 and 2 of the number choose the positive side on the first, second and third axis:
    // corner 5 is +x, -y, +z. The axes should have unit length, or they scale the extents.
    auto corner = [&](int i) {
        return center + axes[0] * ((i & 1) ? halfExtents.x : -halfExtents.x) +
               axes[1] * ((i & 2) ? halfExtents.y : -halfExtents.y) + axes[2] * ((i & 4) ? halfExtents.z : -halfExtents.z);
    };
    // Two triangles on each face: corners differing in one axis bit.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    std::vector<Vector3> corners;
    // Each face lists its corners around the edge, so splitting it along the diagonal from the
    // first to the third gives two triangles that cover it: 12 triangles and 36 corners in all.
    for (const auto& f : faces)
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) corners.push_back(corner(k));
    AddTriangles(corners, kind, name);
}

void SightLines::AddTriangles(const std::vector<Vector3>& corners, Kind kind, const std::string& name) {
    auto named = std::find(names_.begin(), names_.end(), name);
    // Worked out before the push_back, which may invalidate the iterator. For a new name it equals
    // the old size, which is the index the name then gets.
    const auto nameIndex = static_cast<uint32_t>(named - names_.begin());
    if (named == names_.end()) names_.push_back(name);
    const size_t count = corners.size() / 3;
    for (size_t first = 0; first < count; first += kRunLength) {
        // The box starts at the run's first corner, ready for Grow. `first` counts triangles, not
        // corners, hence the division by 3. Were kRunLength 16, 40 triangles would make runs of
        // 16, 16 and 8.
        Run run{corners[3 * first], corners[3 * first], static_cast<uint32_t>(triangles_.size() / 3), 0, kind, nameIndex};
        for (size_t k = first; k < std::min(count, first + kRunLength); ++k) {
            for (int c = 0; c < 3; ++c) {
                Grow(run.lo, run.hi, corners[3 * k + static_cast<size_t>(c)]);
                triangles_.push_back(corners[3 * k + static_cast<size_t>(c)]);
            }
            ++run.count;
        }
        runs_.push_back(run);
        Place(static_cast<uint32_t>(runs_.size() - 1));
    }
    // One mark per run, as Blocker indexes seen_ by run. Zero means not tested, and Blocker never
    // uses 0 as its stamp.
    seen_.assign(runs_.size(), 0);
}

void SightLines::Place(uint32_t index) {
    const Run& r = runs_[index];
    // floor and not a plain cast, which would round toward zero and put both sides of the origin
    // into cell 0.
    const int x0 = static_cast<int>(std::floor(r.lo.x / kCell)), x1 = static_cast<int>(std::floor(r.hi.x / kCell));
    const int z0 = static_cast<int>(std::floor(r.lo.z / kCell)), z1 = static_cast<int>(std::floor(r.hi.z / kCell));
    // A run over 8 by 8 cells still goes into the grid; 9 by 8 makes 72, so it joins the list that
    // every query tests.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > 64) {
        wide_.push_back(index);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) grid_[Key(x, z)].push_back(index);
}

const std::string* SightLines::Blocker(Vector3 from, Vector3 to, float margin, std::string_view skip,
                                      bool moving) const {
    const Vector3 d = to - from;
    const float length = d.magnitude();
    // Also keeps two equal points, with a margin of zero or more, from dividing by zero below.
    if (length <= margin) return nullptr;
    // Leaves out the last `margin` before the target, so that the target's own surface does not
    // block: over a length of 10 with a margin of 1 the segment ends at 0.9.
    const float end = 1 - margin / length;
    // A new stamp makes all marks stale without clearing them. Only when the counter wraps to 0
    // are they reset, or old marks could match again. The marks change although the method is
    // const, so calls on one object must not overlap between threads.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    auto test = [&](uint32_t index) -> const std::string* {
        // A run lies in every cell its box touches, so one query may meet it several times; it is
        // tested once.
        if (seen_[index] == stamp_) return nullptr;
        seen_[index] = stamp_;
        const Run& r = runs_[index];
        if (!Crosses(from, d, end, r.lo, r.hi)) return nullptr;
        for (uint32_t k = r.first; k < r.first + r.count; ++k) {
            const float at = Meet(from, d, end, &triangles_[3 * static_cast<size_t>(k)]);
            if (at < 0) continue;
            // Road met at nearly the target's height is the ground around it and does not block; a
            // crest or a bridge that the line meets at least kRoadHeadroom above or below the
            // target does.
            if (r.kind == Kind::Road && std::fabs(from.y + d.y * at - to.y) < kRoadHeadroom) continue;
            return &names_[r.name];
        }
        return nullptr;
    };
    for (const Moving& m : moving_) {
        if (!moving) break;
        if (!skip.empty() && *m.name == skip) continue;
        // The segment is taken into the box's own frame. Rotation keeps proportions along the
        // segment, so `end` holds there too.
        const Vector3 o = m.toLocal * (from - m.center), v = m.toLocal * d;
        if (Crosses(o, v, end, -m.halfExtents, m.halfExtents)) return m.name;
    }
    for (uint32_t index : wide_)
        if (const std::string* hit = test(index)) return hit;
    // Covers every cell of the rectangle around the segment, including ones it does not cross: a
    // diagonal over 3 by 3 cells looks into all 9. Height plays no part in the grid, so y is left
    // at 0.
    const Vector3 lo{std::min(from.x, to.x), 0, std::min(from.z, to.z)}, hi{std::max(from.x, to.x), 0, std::max(from.z, to.z)};
    const int x0 = static_cast<int>(std::floor(lo.x / kCell)), x1 = static_cast<int>(std::floor(hi.x / kCell));
    const int z0 = static_cast<int>(std::floor(lo.z / kCell)), z1 = static_cast<int>(std::floor(hi.z / kCell));
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            auto it = grid_.find(Key(x, z));
            if (it == grid_.end()) continue;
            for (uint32_t index : it->second)
                if (const std::string* hit = test(index)) return hit;
        }
    return nullptr;
}
