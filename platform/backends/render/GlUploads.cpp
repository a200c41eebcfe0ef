#include "platform/backends/render/GlUploads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

// Interleaved vertex as uploaded.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Fixed storage for a whole mip chain: GL 4.2 or the extension on the desktop, ES 3.0.
bool TextureStorage() {
    static const bool has = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage")
                                                  : epoxy_gl_version() >= 30;
    return has;
}

// Levels down to one texel, as UploadMipChain makes them.
int MipLevels(int w, int h) {
    int levels = 1;
    while (w > 1 || h > 1) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        ++levels;
    }
    return levels;
}

}  // namespace

GlUploads::GlUploads(std::function<void()> instanceLayout) : instanceLayout_(std::move(instanceLayout)) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlUploads::~GlUploads() {
    for (auto& [uid, m] : meshes_) FreeMesh(m);
    for (auto& [uid, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [uid, t] : targets_) FreeTarget(t);
    glDeleteTextures(1, &whiteTexture_);
}

void GlUploads::FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
}

void GlUploads::FreeTarget(GpuTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

int GlUploads::TakeSentCount() { return std::exchange(sent_, 0); }

bool GlUploads::IsTarget(const Texture2D* tex) const { return tex && targets_.count(tex->uid()); }

// Makes (or remakes, after a resize) the target's buffers and draws into them.
bool GlUploads::BindTarget(const RenderTexture& rt) {
    const Texture2D& key = *rt.colorBuffer();
    GpuTarget& t = targets_[key.uid()];
    if (t.fbo && (t.width != rt.width() || t.height != rt.height())) FreeTarget(t);
    const bool made = !t.fbo;
    if (made) {
        t.width = rt.width();
        t.height = rt.height();
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("Render texture " + rt.path() + ": the GL driver refused its buffers");
        key.MarkUploaded();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    return made;
}

void GlUploads::ReleaseDead() {
    for (uint64_t uid : Mesh::TakeReleasedUids())
        if (auto it = meshes_.find(uid); it != meshes_.end()) {
            FreeMesh(it->second);
            meshes_.erase(it);
        }
    for (uint64_t uid : Texture2D::TakeReleasedUids()) {
        if (auto it = textures_.find(uid); it != textures_.end()) {
            glDeleteTextures(1, &it->second.id);
            textures_.erase(it);
        }
        if (auto it = targets_.find(uid); it != targets_.end()) {
            FreeTarget(it->second);
            targets_.erase(it);
        }
    }
}

GlUploads::GpuMesh& GlUploads::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.uid()];
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    size_t n = mesh.vertices.size();
    std::vector<Vector3> computed;
    const std::vector<Vector3>* normals = &mesh.normals;
    if (mesh.normals.size() != n) {
        Mesh copy = mesh;
        copy.RecalculateNormals();
        computed = copy.normals;
        normals = &computed;
    }
    std::vector<Vertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        v.pos[0] = mesh.vertices[i].x;
        v.pos[1] = mesh.vertices[i].y;
        v.pos[2] = mesh.vertices[i].z;
        v.normal[0] = (*normals)[i].x;
        v.normal[1] = (*normals)[i].y;
        v.normal[2] = (*normals)[i].z;
        v.uv[0] = mesh.uv.size() == n ? mesh.uv[i].x : 0.0f;
        v.uv[1] = mesh.uv.size() == n ? mesh.uv[i].y : 0.0f;
        Color c = mesh.colors.size() == n ? mesh.colors[i] : Color::white();
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
    }
    // Indices past the vertex array would read out of bounds on the GPU: drop them.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (mesh.triangles[t] < n && mesh.triangles[t + 1] < n && mesh.triangles[t + 2] < n)
            indices.insert(indices.end(), {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    instanceLayout_();
    g.indexCount = static_cast<GLsizei>(indices.size());
    g.version = mesh.version();
    mesh.MarkUploaded();
    ++sent_;
    return g;
}

GLuint GlUploads::TextureFor(const Texture2D* tex) {
    if (tex && !targets_.empty())
        if (auto it = targets_.find(tex->uid()); it != targets_.end()) return it->second.color;
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return whiteTexture_;
    // Before the texels are looked at: once uploaded they may have been let go.
    if (auto it = textures_.find(tex->uid()); it != textures_.end() && it->second.id && it->second.version == tex->version())
        return it->second.id;
    const size_t bpp = static_cast<size_t>(tex->bytesPerTexel());
    if (tex->pixels().size() < static_cast<size_t>(tex->width()) * static_cast<size_t>(tex->height()) * bpp)
        return whiteTexture_;
    GpuTexture& g = textures_[tex->uid()];
    const bool coverage = tex->format() == Texture2D::Format::Alpha8;
    // A coverage page is one byte a texel, sampled as white with that alpha.
    const GLenum layout = coverage ? GL_RED : GL_RGBA;
    const bool mips = tex->smooth && tex->mipmaps && !coverage;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (g.id && g.width == tex->width() && g.height == tex->height() && !g.mips && !mips &&
        tex->dirtyTop() < tex->dirtyBottom()) {
        // Only the changed rows (a glyph added to an atlas page), not the whole page.
        glBindTexture(GL_TEXTURE_2D, g.id);
        const int top = tex->dirtyTop(), rows = tex->dirtyBottom() - top;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, tex->width(), rows, layout, GL_UNSIGNED_BYTE,
                        tex->pixels().data() + static_cast<size_t>(top) * static_cast<size_t>(tex->width()) * bpp);
    } else {
        // A chain laid out whole at once: given level by level, the driver keeps each level
        // apart and then copies them all into one chain when first drawn, twice the memory
        // for a moment. Storage laid out so is fixed, so a new upload takes a new texture.
        const bool storage = mips && TextureStorage();
        if (g.id && (storage || g.mips)) {
            glDeleteTextures(1, &g.id);
            g.id = 0;
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (storage) {
            glTexStorage2D(GL_TEXTURE_2D, MipLevels(tex->width(), tex->height()), GL_RGBA8, tex->width(), tex->height());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            tex->pixels().data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, tex->width(), tex->height(), 0, layout,
                         GL_UNSIGNED_BYTE, tex->pixels().data());
        }
        if (coverage) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        // The chain is made here rather than by glGenerateMipmap: a software driver
        // compiles code for that on first use, a hitch of tens of milliseconds.
        int levels = 0;
        if (mips) levels = UploadMipChain(*tex, storage);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mips ? GL_LINEAR_MIPMAP_LINEAR : tex->smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->smooth ? GL_LINEAR : GL_NEAREST);
        GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.width = tex->width();
        g.height = tex->height();
        g.mips = mips;
        // The driver has its own copy now; a picture that can be decoded again drops ours.
        tex->ReleaseTexels();
    }
    g.version = tex->version();
    tex->MarkUploaded();
    ++sent_;
    return g.id;
}

// Levels 1.. of the bound texture by 2 x 2 box filtering; returns the last level.
int GlUploads::UploadMipChain(const Texture2D& tex, bool storage) {
    int w = tex.width(), h = tex.height(), level = 0;
    const uint8_t* src = tex.pixels().data();
    // Two scratch levels, freed at the end: a 1024 x 1024 picture's are 1.3 MB.
    std::vector<uint8_t> mipA, mipB;
    std::vector<uint8_t>* out = &mipA;
    while (w > 1 || h > 1) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        out->resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        // An odd last column or row is dropped; a side of one texel averages with itself.
        const size_t right = w > 1 ? 4 : 0;
        const size_t down = h > 1 ? static_cast<size_t>(w) * 4 : 0;
        for (int y = 0; y < nh; ++y) {
            const uint8_t* row = src + static_cast<size_t>(y) * 2 * static_cast<size_t>(w) * 4;
            uint8_t* o = out->data() + static_cast<size_t>(y) * static_cast<size_t>(nw) * 4;
            for (int x = 0; x < nw; ++x) {
                // All four channels at once: two channels per 32-bit sum, 16 bits each, so
                // (a + b + c + d + 2) / 4 rounds exactly as one channel at a time would.
                uint32_t p[4];
                const uint8_t* a = row + static_cast<size_t>(x) * 8;
                std::memcpy(&p[0], a, 4);
                std::memcpy(&p[1], a + right, 4);
                std::memcpy(&p[2], a + down, 4);
                std::memcpy(&p[3], a + down + right, 4);
                constexpr uint32_t kEven = 0x00FF00FFu, kHalf = 0x00020002u;
                const uint32_t even = (p[0] & kEven) + (p[1] & kEven) + (p[2] & kEven) + (p[3] & kEven) + kHalf;
                const uint32_t odd = ((p[0] >> 8) & kEven) + ((p[1] >> 8) & kEven) + ((p[2] >> 8) & kEven) +
                                     ((p[3] >> 8) & kEven) + kHalf;
                const uint32_t v = ((even >> 2) & kEven) | (((odd >> 2) & kEven) << 8);
                std::memcpy(o + static_cast<size_t>(x) * 4, &v, 4);
            }
        }
        ++level;
        if (storage)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, nw, nh, GL_RGBA, GL_UNSIGNED_BYTE, out->data());
        else
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, out->data());
        src = out->data();
        out = out == &mipA ? &mipB : &mipA;
        w = nw;
        h = nh;
    }
    return level;
}
