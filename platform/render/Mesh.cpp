/*
 * Keeps mesh geometry on the CPU together with the identity and version the GPU cache relies on.
 * Assignment replaces the data but keeps the target's uid and bumps its version, while move
 * construction carries the uid over. When a mesh marked as uploaded dies, its uid enters a locked
 * list that TakeReleasedUids empties.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Pictures and meshes may be made on the thread that opens the window (its warm-up).
std::atomic<uint64_t> g_nextUid{1};
std::mutex& ReleasedLock() {
    static auto* lock = new std::mutex();  // leaked with the list below
    return *lock;
}
std::vector<uint64_t>& ReleasedUids() {
    // Leaked on purpose: meshes may die during static teardown.
    static auto* released = new std::vector<uint64_t>();
    return *released;
}

}  // namespace

Mesh::Mesh() : uid_(g_nextUid++) {}

// Only an uploaded mesh has GPU buffers to free, so the others skip the lock and the list.
Mesh::~Mesh() {
    if (uploaded_) {
        std::lock_guard<std::mutex> hold(ReleasedLock());
        ReleasedUids().push_back(uid_);
    }
}

// Uid, version and upload mark travel together with the data, so buffers uploaded under that uid
// still match the new object.
Mesh::Mesh(Mesh&& other) noexcept
    : Asset(), vertices(std::move(other.vertices)), normals(std::move(other.normals)), uv(std::move(other.uv)),
      colors(std::move(other.colors)), triangles(std::move(other.triangles)), uid_(other.uid_), version_(other.version_),
      uploaded_(other.uploaded_), boundsMin_(other.boundsMin_), boundsMax_(other.boundsMax_) {
    name = std::move(other.name);
    // The source lives on as a fresh, empty mesh.
    other.uid_ = g_nextUid++;
    // The mark went with the old uid; the fresh one has no buffers to report.
    other.uploaded_ = false;
    other.MarkModified();
}

// Unlike move construction, this keeps the target's uid and upload mark; the bumped version makes
// the renderer upload again.
Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    name = std::move(other.name);
    vertices = std::move(other.vertices);
    normals = std::move(other.normals);
    uv = std::move(other.uv);
    colors = std::move(other.colors);
    triangles = std::move(other.triangles);
    boundsMin_ = other.boundsMin_;
    boundsMax_ = other.boundsMax_;
    MarkModified();
    other.MarkModified();
    return *this;
}

// The copy has its own uid and no buffers yet, so version and upload mark start at their defaults.
Mesh::Mesh(const Mesh& other)
    : Asset(), vertices(other.vertices), normals(other.normals), uv(other.uv), colors(other.colors),
      triangles(other.triangles), uid_(g_nextUid++), boundsMin_(other.boundsMin_), boundsMax_(other.boundsMax_) {
    name = other.name;
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    triangles = other.triangles;
    boundsMin_ = other.boundsMin_;
    boundsMax_ = other.boundsMax_;
    MarkModified();
    return *this;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    // The bound leaves out a trailing partial triangle, and the range check below skips bad
    // indices, so this also works on meshes that fail Validate.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised cross product weighs each face by its area.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
    MarkModified();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin_ = boundsMax_ = Vector3{};
        return;
    }
    // Seeding from a real vertex matters: starting at zero would stretch a mesh spanning x = 5 to
    // 6 back to x = 0.
    boundsMin_ = boundsMax_ = vertices.front();
    for (const auto& v : vertices) {
        boundsMin_ = {std::min(boundsMin_.x, v.x), std::min(boundsMin_.y, v.y), std::min(boundsMin_.z, v.z)};
        boundsMax_ = {std::max(boundsMax_.x, v.x), std::max(boundsMax_.y, v.y), std::max(boundsMax_.z, v.z)};
    }
}

std::string Mesh::Validate() const {
    size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return "normal count differs from vertex count";
    if (!uv.empty() && uv.size() != n) return "uv count differs from vertex count";
    if (!colors.empty() && colors.size() != n) return "colour count differs from vertex count";
    if (triangles.size() % 3 != 0) return "index count is not a multiple of 3";
    for (uint32_t i : triangles)
        if (i >= n) return "index " + std::to_string(i) + " is out of range";
    return {};
}

std::vector<uint64_t> Mesh::TakeReleasedUids() {
    std::vector<uint64_t> out;
    std::lock_guard<std::mutex> hold(ReleasedLock());
    // Swapping under the lock empties the shared list, so each uid is handed out once.
    out.swap(ReleasedUids());
    return out;
}
