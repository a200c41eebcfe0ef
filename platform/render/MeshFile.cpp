/*
 * Converts meshes to and from the binary mesh format. Encode writes a 16-byte header, the vertex
 * arrays and then the indices; Decode reads them back in the same order through a bounds-checked
 * cursor. Decode builds a local mesh and moves it into the caller's only after the size, value and
 * consistency checks pass, so a failure leaves the caller's mesh untouched. Layout changes must be
 * made on both sides.
 */
#include "platform/render/MeshFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr char kMagic[4] = {'L', 'R', 'M', '1'};
constexpr uint32_t kNormals = 1, kUv = 2, kColors = 4;
constexpr float kMaxCoordinate = 1e6f;

// Shifting the value, rather than copying its memory, gives little-endian bytes on any host.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

// Failure is sticky: a read past the end clears `ok`, returns zero and does not advance, so
// callers can test once after many reads.
struct Reader {
    const uint8_t* p;
    size_t left;
    bool ok = true;
    uint32_t U32() {
        if (left < 4) { ok = false; return 0; }
        // The top byte is widened first because a promoted int shifted by 24 could reach the sign
        // bit.
        uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        p += 4;
        left -= 4;
        return v;
    }
    uint32_t U16() {
        if (left < 2) { ok = false; return 0; }
        uint32_t v = p[0] | (p[1] << 8);
        p += 2;
        left -= 2;
        return v;
    }
    uint8_t U8() {
        if (left < 1) { ok = false; return 0; }
        --left;
        return *p++;
    }
    float F32() {
        uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
};

// Clamps, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128, while 1.7 is stored as
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<uint8_t> MeshFile::Encode(const Mesh& mesh) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    size_t n = mesh.vertices.size();
    // An optional array is written only if it has exactly one entry per vertex; otherwise its flag
    // stays clear and it is dropped.
    uint32_t flags = (mesh.normals.size() == n && n ? kNormals : 0) | (mesh.uv.size() == n && n ? kUv : 0) |
                     (mesh.colors.size() == n && n ? kColors : 0);
    PutU32(out, flags);
    PutU32(out, static_cast<uint32_t>(n));
    PutU32(out, static_cast<uint32_t>(mesh.triangles.size()));
    for (auto v : mesh.vertices) { PutF32(out, v.x); PutF32(out, v.y); PutF32(out, v.z); }
    if (flags & kNormals)
        for (auto v : mesh.normals) { PutF32(out, v.x); PutF32(out, v.y); PutF32(out, v.z); }
    if (flags & kUv)
        for (auto v : mesh.uv) { PutF32(out, v.x); PutF32(out, v.y); }
    if (flags & kColors)
        for (auto c : mesh.colors) out.insert(out.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    // With 65535 vertices the highest valid index is 65534, which fits two bytes. Decode repeats
    // this threshold, so the two must agree.
    bool small = n <= 0xFFFF;
    for (uint32_t i : mesh.triangles) {
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>(i >> 8));
        if (!small) {
            out.push_back(static_cast<uint8_t>(i >> 16));
            out.push_back(static_cast<uint8_t>(i >> 24));
        }
    }
    return out;
}

bool MeshFile::Decode(const uint8_t* data, size_t size, Mesh& out, std::string& error) {
    if (size < 16 || std::memcmp(data, kMagic, 4) != 0) {
        error = "not a mesh file (bad header)";
        return false;
    }
    Reader r{data + 4, size - 4};
    uint32_t flags = r.U32(), n = r.U32(), indexCount = r.U32();
    // Reject counts the remaining bytes cannot hold before allocating anything.
    uint64_t perVertex = 12 + ((flags & kNormals) ? 12 : 0) + ((flags & kUv) ? 8 : 0) + ((flags & kColors) ? 4 : 0);
    // Computed in 64 bits so large counts cannot wrap. Three vertices with normals and three
    // indices need 24 * 3 + 3 * 2 = 78 bytes after the header; one byte more or less is rejected.
    uint64_t need = perVertex * n + static_cast<uint64_t>(indexCount) * (n <= 0xFFFF ? 2 : 4);
    if (need != r.left) {
        error = "mesh file size does not match its counts";
        return false;
    }
    Mesh m;
    m.vertices.resize(n);
    // Braces guarantee left-to-right evaluation, which keeps x, y and z in file order.
    for (auto& v : m.vertices) v = {r.F32(), r.F32(), r.F32()};
    if (flags & kNormals) {
        m.normals.resize(n);
        for (auto& v : m.normals) v = {r.F32(), r.F32(), r.F32()};
    }
    if (flags & kUv) {
        m.uv.resize(n);
        for (auto& v : m.uv) v = {r.F32(), r.F32()};
    }
    if (flags & kColors) {
        m.colors.resize(n);
        for (auto& c : m.colors) {
            // Read into named values first, since the evaluation order of function arguments is
            // unspecified.
            int cr = r.U8(), cg = r.U8(), cb = r.U8(), ca = r.U8();
            c = Color::FromBytes(cr, cg, cb, ca);
        }
    }
    m.triangles.resize(indexCount);
    for (auto& i : m.triangles) i = n <= 0xFFFF ? r.U16() : r.U32();
    if (!r.ok) {
        error = "mesh file is truncated";
        return false;
    }
    // NaN or huge coordinates would pass every count check and then break bounds, physics
    // and the camera; no mesh of the game reaches this far from its origin.
    auto sane = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; };
    for (const auto& v : m.vertices)
        if (!sane(v.x) || !sane(v.y) || !sane(v.z)) {
            error = "a vertex is not finite or lies beyond " + std::to_string(static_cast<int>(kMaxCoordinate));
            return false;
        }
    for (const auto& v : m.normals)
        if (!sane(v.x) || !sane(v.y) || !sane(v.z)) {
            error = "a normal is not finite";
            return false;
        }
    for (const auto& v : m.uv)
        if (!sane(v.x) || !sane(v.y)) {
            error = "a texture coordinate is not finite";
            return false;
        }
    // Catches what the byte count cannot show: indices past the last vertex and an index count
    // that is not a multiple of 3.
    if (std::string why = m.Validate(); !why.empty()) {
        error = why;
        return false;
    }
    if (m.normals.empty()) m.RecalculateNormals();
    m.RecalculateBounds();
    // The move assignment below replaces the name too, so the caller's is carried over first.
    m.name = out.name;
    out = std::move(m);
    return true;
}
