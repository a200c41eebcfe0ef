// Mesh files (roads, obstacles, cars).
#include "fuzz/FuzzSupport.h"
#include "platform/render/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mesh mesh;
    std::string error;
    if (MeshFile::Decode(data, size, mesh, error)) {
        // A decoded mesh encodes and decodes to the same counts.
        std::vector<uint8_t> bytes = MeshFile::Encode(mesh);
        Mesh again;
        if (!MeshFile::Decode(bytes.data(), bytes.size(), again, error) || again.vertices.size() != mesh.vertices.size())
            __builtin_trap();
    }
    return 0;
}
