/*
 * Draws a styled shape into RGBA texels and places it in an atlas as a sliced sprite. Rasterize
 * first settles the size, margins and slice borders, then computes each texel from its signed
 * distance to the outline, layering face, border and shadow. Distances are in style units with y
 * up from the shape's centre, while raster rows run from the top; resolution converts units to
 * texels. MakeSprite copies the result and its measurements into a sprite.
 */
#include "platform/ui/UiArt.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/TextureAtlas.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distance to a rounded rectangle centred at the origin (negative inside).
float RoundRectDistance(float px, float py, float hx, float hy, float r) {
    // Folds the point into one quadrant and measures from the corner's centre. With half sizes 10
    // and radius 4, the point (12, 0) gives 6 - 4 = 2, and the centre gives -10.
    float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float EllipseDistance(float px, float py, float hx, float hy) {
    // Exact for circles; for other ellipses an estimate whose sign is right but which reads short
    // along the long axis.
    float k = std::hypot(px / std::max(hx, 1e-3f), py / std::max(hy, 1e-3f));
    return (k - 1.0f) * std::min(hx, hy);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

void UiArt::Rasterize(const ShapeStyle& s, Raster& out, bool pixels) {
    const float res = s.resolution;
    const bool rounded = s.kind == ShapeStyle::Kind::RoundedRect;
    float w = s.size.x, h = s.size.y;
    if (w <= 0 || h <= 0) {
        // Without a size, the shape is just large enough to be sliced: radius 12 gives 28 by 28,
        // or 28 by 64 with a gradient, which needs the height for its steps.
        w = 2 * s.radius + 4;
        h = s.gradient ? std::max(2 * s.radius + 4, 64.0f) : 2 * s.radius + 4;
    }
    const float r = rounded ? std::min(s.radius, std::min(w, h) * 0.5f) : 0.0f;
    const bool shadow = s.shadowColor.a > 0;
    // Room for the shadow's reach on each side plus one unit for the smoothed edge. With blur 6
    // and offset (0, -4) at resolution 1, the margins are 3 at the top, 11 at the bottom and 7 at
    // the sides.
    auto margin = [&](float towards) { return (shadow ? std::max(0.0f, s.shadowBlur + towards) : 0.0f) + 1.0f; };
    int ml = static_cast<int>(std::ceil(margin(-s.shadowOffset.x) * res));
    int mr = static_cast<int>(std::ceil(margin(s.shadowOffset.x) * res));
    int mt = static_cast<int>(std::ceil(margin(s.shadowOffset.y) * res));
    int mb = static_cast<int>(std::ceil(margin(-s.shadowOffset.y) * res));
    int bw = std::max(1, static_cast<int>(std::lround(w * res)));
    int bh = std::max(1, static_cast<int>(std::lround(h * res)));
    out.width = bw + ml + mr;
    out.height = bh + mt + mb;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    out.outset = {static_cast<float>(ml), static_cast<float>(mb), static_cast<float>(mr), static_cast<float>(mt)};
    out.pixelsPerUnit = 100.0f * res;
    if (rounded) {
        // The slices hold whole corners plus one texel of edge smoothing.
        float corner = std::ceil(std::max(r, s.borderWidth) * res) + 1;
        // Capped at half the body so that opposite slices never overlap. Radius 12 at resolution 2
        // gives 25 texels, leaving 6 to stretch in a body 56 wide. The margins are added because
        // borders count from the raster's edge.
        float cx = std::min(corner, std::floor(bw * 0.5f)), cy = std::min(corner, std::floor(bh * 0.5f));
        out.border = {ml + cx, mb + cy, mr + cx, mt + cy};
    } else {
        out.border = {};
    }

    if (!pixels) return;
    const float hx = w * 0.5f, hy = h * 0.5f;
    // Fully clear texels carry the colour of the outermost layer, so filtering at the edge does
    // not blend in black; their alpha is still written as zero.
    const Color rest = shadow ? s.shadowColor : (s.borderWidth > 0 ? s.borderColor : s.fill);
    for (int py = 0; py < out.height; ++py) {
        for (int px = 0; px < out.width; ++px) {
            float ux = (static_cast<float>(px - ml) + 0.5f) / res - hx;
            float uy = hy - (static_cast<float>(py - mt) + 0.5f) / res;
            float d = rounded ? RoundRectDistance(ux, uy, hx, hy, r) : EllipseDistance(ux, uy, hx, hy);

            Color face = s.gradient ? Lerp(s.gradientTop, s.gradientBottom, Clamp01((hy - uy) / (2 * hy))) : s.fill;
            if (s.gloss > 0) {
                // Blends towards white by at most 0.6, fading in from just below the middle and
                // reaching full strength at 0.3 of the half height above it.
                float g = Clamp01(s.gloss) * 0.6f * SmoothStep(-0.05f, 0.3f, uy / hy);
                face = {face.r + (1 - face.r) * g, face.g + (1 - face.g) * g, face.b + (1 - face.b) * g, face.a};
            }
            // Coverage changes over one texel centred on the edge: with border 2 and resolution 1,
            // d = -2 mixes border and face equally, and d = -2.5 is all face.
            float inner = s.borderWidth > 0 ? Clamp01(0.5f - (d + s.borderWidth) * res) : 1.0f;
            Color body = s.borderWidth > 0 ? Lerp(s.borderColor, face, inner) : face;
            float bodyA = Clamp01(0.5f - d * res) * body.a;

            float shA = 0;
            if (shadow) {
                float sx = ux - s.shadowOffset.x, sy = uy - s.shadowOffset.y;
                float ds = rounded ? RoundRectDistance(sx, sy, hx, hy, r) : EllipseDistance(sx, sy, hx, hy);
                // A blurred shadow is at half strength on its outline and gone at the blur
                // distance outside. Zero blur takes the other branch, as SmoothStep would divide
                // by zero.
                shA = s.shadowColor.a * (s.shadowBlur > 0 ? 1 - SmoothStep(-s.shadowBlur, s.shadowBlur, ds)
                                                          : Clamp01(0.5f - ds * res));
            }
            // The body lies over the shadow: alphas 0.5 and 0.4 give 0.7, with the shadow adding
            // 0.2. Dividing by that total keeps the stored colour unmultiplied by alpha.
            float a = bodyA + shA * (1 - bodyA);
            Color c = rest;
            if (a > 0) {
                float k = shA * (1 - bodyA);
                c = {(body.r * bodyA + s.shadowColor.r * k) / a, (body.g * bodyA + s.shadowColor.g * k) / a,
                     (body.b * bodyA + s.shadowColor.b * k) / a, a};
            } else if (d < 0) {
                c = body;  // a clear face keeps its colour for filtering
            }
            uint8_t* o = &out.rgba[(static_cast<size_t>(py) * static_cast<size_t>(out.width) + static_cast<size_t>(px)) * 4];
            o[0] = Byte(c.r);
            o[1] = Byte(c.g);
            o[2] = Byte(c.b);
            o[3] = Byte(a);
        }
    }
}

std::unique_ptr<Sprite> UiArt::MakeSprite(const ShapeStyle& style, TextureAtlas& atlas, bool pixels) {
    Raster raster;
    Rasterize(style, raster, pixels);
    TextureAtlas::Slot slot;
    // Null when no page has room. The raster has four bytes a texel, so the atlas must not be
    // coverageOnly, and it must outlive the sprite because it owns the texture.
    if (!atlas.Allocate(raster.width, raster.height, slot)) return nullptr;
    // Clear texels need not reach a page nobody draws: it stays unlaid until read.
    if (pixels) TextureAtlas::Write(slot, raster.width, raster.height, raster.rgba.data());
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = slot.texture;
    sprite->rect = {static_cast<float>(slot.x), static_cast<float>(slot.y), static_cast<float>(raster.width),
                    static_cast<float>(raster.height)};
    sprite->border = raster.border;
    sprite->outset = raster.outset;
    sprite->pixelsPerUnit = raster.pixelsPerUnit;
    return sprite;
}
