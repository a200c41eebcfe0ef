/*
 * Draws a frame's opaque items into an RGBA buffer with a depth test per pixel. For each item,
 * Draw moves the vertices to world space and then to pixels; world positions give facing and
 * lighting, pixel positions give coverage and depth. Light and Byte turn one colour per triangle
 * into bytes, so nothing is shaded across a face. Edges are not smoothed here; that is left to the
 * caller.
 */
#include "tools/cargen/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"

namespace cargen {

namespace {

// Holds a homogeneous point as Mul returns it. In Draw's screen array x and y are pixels and z is
// the divided depth, while w stays the undivided clip value for the behind-the-eye test.
struct V4 {
    float x, y, z, w;
};

// The matrix is stored by columns: m[12] to m[14] hold the translation, which w = 1 applies in
// full.
V4 Mul(const float* m, Vector3 p, float w = 1) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * w, m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * w,
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * w, m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] * w};
}

// Blends ground to sky by how far the normal points up (down gives 0, level 0.5, up 1), then adds
// the sun for faces turned towards it. Sums may pass 1: under the studio lights a white face
// pointing up gets about 0.60 + 0.58 * 0.8 = 1.06 in red.
Color Light(const RenderSettingsState& e, Color base, Vector3 n) {
    float t = n.y * 0.5f + 0.5f;
    float k = std::max(Vector3::Dot(n, -e.sunDirection.normalized()), 0.0f);
    auto ch = [&](float b, float ground, float sky, float sun) { return b * (ground + (sky - ground) * t + sun * k); };
    return {ch(base.r, e.ambientGroundColor.r, e.ambientSkyColor.r, e.sunColor.r),
            ch(base.g, e.ambientGroundColor.g, e.ambientSkyColor.g, e.sunColor.g),
            ch(base.b, e.ambientGroundColor.b, e.ambientSkyColor.b, e.sunColor.b), base.a};
}

// The clamp comes first because converting an out-of-range float to a byte is undefined; adding
// 0.5 rounds to nearest, so 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void SoftRasterizer::Draw(const RenderFrame& frame, std::vector<uint8_t>& rgba) {
    const int w = frame.width, h = frame.height;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    std::vector<float> depth(static_cast<size_t>(w) * static_cast<size_t>(h), std::numeric_limits<float>::infinity());
    for (size_t pi = 0; pi < frame.passes.size(); ++pi) {
        const RenderPass& pass = frame.passes[pi];
        // The first pass clears colour and depth whatever its flags say, so no pixel starts
        // undefined. Later passes clear both at 0, only depth at 1, and draw over the earlier
        // result at higher values.
        if (pi == 0 || pass.view.clearFlags == 0) {
            const Color& bg = pass.view.background;
            for (size_t i = 0; i < depth.size(); ++i) {
                rgba[i * 4 + 0] = Byte(bg.r);
                rgba[i * 4 + 1] = Byte(bg.g);
                rgba[i * 4 + 2] = Byte(bg.b);
                rgba[i * 4 + 3] = 255;
            }
        }
        if (pi == 0 || pass.view.clearFlags <= 1) std::fill(depth.begin(), depth.end(), std::numeric_limits<float>::infinity());
        for (const DrawItem& item : pass.opaque) {
            const Mesh& mesh = *item.mesh;
            const Material& mat = *item.material;
            std::vector<Vector3> world(mesh.vertices.size());
            std::vector<V4> screen(mesh.vertices.size());
            for (size_t i = 0; i < mesh.vertices.size(); ++i) {
                V4 wp = Mul(item.model, mesh.vertices[i]);
                world[i] = {wp.x, wp.y, wp.z};
                // A vertex at or behind the eye gets iw = 0 instead of a division by zero. Its
                // screen position is meaningless, but the w test below drops the triangles that
                // use it.
                V4 c = Mul(pass.view.viewProjection, world[i]);
                // Pixel centres: x right, y down; z kept in clip depth.
                float iw = c.w > 1e-6f ? 1.0f / c.w : 0.0f;
                screen[i] = {(c.x * iw * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - c.y * iw * 0.5f) * static_cast<float>(h),
                             c.z * iw, c.w};
            }
            for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
                uint32_t ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
                const V4 &a = screen[ia], &b = screen[ib], &c = screen[ic];
                // One such corner drops the whole triangle, as nothing is clipped, so a subject
                // should lie fully in front of the camera.
                if (a.w <= 1e-6f || b.w <= 1e-6f || c.w <= 1e-6f) continue;  // behind the eye
                Vector3 n = Vector3::Cross(world[ib] - world[ia], world[ic] - world[ia]);
                // The winding decides the front. A triangle without area has a zero normal and
                // stops here too, before normalized() is reached.
                if (Vector3::Dot(n, pass.view.position - world[ia]) <= 0) continue;  // back face
                n = n.normalized();
                Color base = mat.color;
                if (!mesh.colors.empty()) {
                    // The first corner's colour stands for the whole face. A mesh with colours
                    // needs one per vertex.
                    const Color& vc = mesh.colors[ia];
                    base = {base.r * vc.r, base.g * vc.g, base.b * vc.b, base.a * vc.a};
                }
                Color lit = mat.unlit ? base : Light(frame.environment, base, n);
                uint8_t r = Byte(lit.r), g = Byte(lit.g), bl = Byte(lit.b);
                // Twice the signed area in pixels. Dividing by it makes the weights positive
                // inside for either screen winding; triangles seen edge-on are skipped to avoid
                // dividing by almost zero.
                float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                if (std::fabs(area) < 1e-9f) continue;
                int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
                int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
                int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
                int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                        // Weights of corners a, b and c, which sum to 1. For a (0,0), b (4,0), c
                        // (0,4), the centre of pixel (0,0) gets 0.75, 0.125 and 0.125; a negative
                        // weight means outside.
                        float e0 = ((c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x)) / area;
                        float e1 = ((a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x)) / area;
                        float e2 = 1.0f - e0 - e1;
                        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
                        float z = e0 * a.z + e1 * b.z + e2 * c.z;
                        size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                        // Divided depth is linear across the screen, so the plain weighted sum
                        // above is exact. At equal depth the earlier triangle stays, and depths
                        // outside -1 to 1 lie beyond the near or far plane.
                        if (z >= depth[i] || z < -1 || z > 1) continue;
                        depth[i] = z;
                        // Alpha is left at the background's 255, since opaque items replace colour
                        // without blending.
                        rgba[i * 4 + 0] = r;
                        rgba[i * 4 + 1] = g;
                        rgba[i * 4 + 2] = bl;
                    }
            }
        }
    }
}

}  // namespace cargen
