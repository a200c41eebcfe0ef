#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

// The compact binary mesh asset (".mesh") written by the content generators.
// Little-endian: "LRM1", u32 flags (1 normals, 2 uv, 4 colours), u32 vertex count,
// u32 index count, then float positions xyz, [normals xyz], [uv], [colours as RGBA bytes],
// then indices as u16 when the vertex count fits, else u32.
struct MeshFile {
    static std::vector<uint8_t> Encode(const Mesh& mesh);
    // False with a reason in `error` for a truncated or inconsistent file.
    static bool Decode(const uint8_t* data, size_t size, Mesh& out, std::string& error);
    static bool Decode(const std::vector<uint8_t>& bytes, Mesh& out, std::string& error) {
        return Decode(bytes.data(), bytes.size(), out, error);
    }
};
