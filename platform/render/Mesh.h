#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

// A triangle mesh kept on the CPU. The renderer uploads it on its first draw and again
// whenever MarkModified() bumps the version, so edit the arrays, then call MarkModified.
class Mesh final : public Asset {
public:
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh& other);             // a new mesh with the same data
    Mesh& operator=(const Mesh& other);  // keeps this mesh's identity, takes the data
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // one per vertex; empty means "compute on upload"
    std::vector<Vector2> uv;        // optional, one per vertex
    std::vector<Color> colors;      // optional per-vertex tint, multiplied with the material colour
    std::vector<uint32_t> triangles;  // three indices per triangle, counter-clockwise seen from outside

    // Area-weighted vertex normals from the triangles (shared vertices come out smooth).
    void RecalculateNormals();
    void RecalculateBounds();
    void MarkModified() { ++version_; }

    // Empty string when the arrays are consistent, otherwise what is wrong.
    std::string Validate() const;

    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }
    // Process-unique identity and edit counter, used by the GPU cache.
    uint64_t uid() const { return uid_; }
    uint64_t version() const { return version_; }

    // Set by the renderer once the mesh has GPU buffers; only such meshes report their
    // destruction through TakeReleasedUids (the GPU cache then frees their buffers).
    void MarkUploaded() const { uploaded_ = true; }
    static std::vector<uint64_t> TakeReleasedUids();

private:
    uint64_t uid_;
    uint64_t version_ = 1;
    mutable bool uploaded_ = false;
    Vector3 boundsMin_{};
    Vector3 boundsMax_{};
};
