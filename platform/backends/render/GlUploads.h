#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class Mesh;
class RenderTexture;
class Texture2D;

// The GPU copies of meshes, pictures and camera targets: made on first use, remade when
// the CPU side changes, freed once the CPU side is gone. Needs the renderer's context.
class GlUploads {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
    };

    // `instanceLayout` runs with each new mesh's vertex array bound: the per-instance
    // attributes belong to the renderer's passes, not to the mesh.
    explicit GlUploads(std::function<void()> instanceLayout);
    ~GlUploads();
    GlUploads(const GlUploads&) = delete;
    GlUploads& operator=(const GlUploads&) = delete;

    // Frees the GPU side of meshes and textures destroyed since the last call.
    void ReleaseDead();
    GpuMesh& MeshFor(const Mesh& mesh);
    // The texture to sample for `tex`: a camera's picture, the upload, or plain white for
    // none or an empty picture.
    GLuint TextureFor(const Texture2D* tex);
    // Draws into the camera target from now on; true when its buffers were (re)made, so
    // pictures showing it now sample new buffers.
    bool BindTarget(const RenderTexture& rt);
    // A camera's picture (first row at the bottom, unlike uploaded images).
    bool IsTarget(const Texture2D* tex) const;
    // Meshes and pictures sent (whole or in part) since the last call.
    int TakeSentCount();

private:
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool mips = false;
    };

    // A camera's picture: colour texture and depth buffer, keyed by the uid of the render
    // texture's colour buffer, which is what images bind.
    struct GpuTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    static void FreeMesh(GpuMesh& m);
    static void FreeTarget(GpuTarget& t);
    // Levels 1.. into the bound texture, into its fixed storage when `storage`.
    static int UploadMipChain(const Texture2D& tex, bool storage);

    std::function<void()> instanceLayout_;
    GLuint whiteTexture_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuTarget> targets_;
    int sent_ = 0;
};
