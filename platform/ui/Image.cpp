/*
 * Turns a sprite, or a plain colour without one, into quads for the rectangle. PopulateMesh works
 * out a patch in local units with its texture coordinates, then slices, tiles, stretches or cuts
 * it according to the type. Sub takes part of a patch and Push appends it to the output, while
 * RadialStrips builds sweeps out of upright rectangles. What PopulateMesh reads from the component
 * has to be in MeshHash as well, because the base class reuses the quads while the hash stays
 * equal.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiHash.h"

REGISTER_COMPONENT(Image, "Image") {
    r.Inherit<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in panel files
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// A textured rectangle in local units with its texture coordinates (v0 at the top edge).
struct Patch {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

void Push(std::vector<UiQuad>& out, const Patch& p, Color c, const Texture2D* tex) {
    // Empty and inverted patches are dropped, so callers can pass pieces that have shrunk to
    // nothing.
    if (p.x1 <= p.x0 || p.y1 <= p.y0) return;
    UiQuad q;
    q.x0 = p.x0, q.y0 = p.y0, q.x1 = p.x1, q.y1 = p.y1;
    q.u0 = p.u0, q.v0 = p.v0, q.u1 = p.u1, q.v1 = p.v1;
    q.color = c;
    q.texture = tex;
    out.push_back(q);
}

// The part of a patch between fractions fx0..fx1 (left to right) and fy0..fy1 (bottom up).
Patch Sub(const Patch& p, float fx0, float fy0, float fx1, float fy1) {
    auto lx = [&](float f) { return p.x0 + (p.x1 - p.x0) * f; };
    auto ly = [&](float f) { return p.y0 + (p.y1 - p.y0) * f; };
    auto lu = [&](float f) { return p.u0 + (p.u1 - p.u0) * f; };
    auto lv = [&](float f) { return p.v1 + (p.v0 - p.v1) * f; };  // v runs top-down
    // The top edge fy1 supplies v0: the bottom quarter of a full texture, fy 0 to 0.25, gets v
    // 0.75 to 1.
    return {lx(fx0), ly(fy0), lx(fx1), ly(fy1), lu(fx0), lv(fy1), lu(fx1), lv(fy0)};
}

// Fills the sector [s0, s1] (degrees, counter-clockwise, in the patch's 0..1 square) around
// centre (cx, cy) with horizontal strips.
void RadialStrips(std::vector<UiQuad>& out, const Patch& p, float cx, float cy, float s0, float s1, int rows, Color c,
                  const Texture2D* tex) {
    // Measures the angle onward from s0 and wraps it into 0..360, so sectors may cross the jump of
    // atan2 at 180 degrees. With s0 = 90, a point at -170 gives -260, then 100, and is inside if
    // the sweep is at least 100.
    auto inside = [&](float x, float y) {
        float a = std::atan2(y - cy, x - cx) * 180.0f / kPi;
        float d = std::fmod(a - s0, 360.0f);
        if (d < 0) d += 360.0f;
        return d <= s1 - s0 + 1e-3f;
    };
    for (int row = 0; row < rows; ++row) {
        float ya = static_cast<float>(row) / static_cast<float>(rows), yb = static_cast<float>(row + 1) / static_cast<float>(rows);
        // Each strip is decided on its middle line, so a slanted edge becomes steps one strip
        // high.
        float ym = (ya + yb) * 0.5f;
        float cuts[4] = {0, 1, 0, 1};
        int n = 2;
        for (float phi : {s0, s1}) {
            float sn = std::sin(phi * kPi / 180.0f), cs = std::cos(phi * kPi / 180.0f);
            // Skips a ray that is almost level, which would divide by nearly zero, and one that
            // points away from this strip, whose line would meet it behind the centre.
            if (std::fabs(sn) < 1e-6f || (ym - cy) * sn <= 0) continue;
            // Where the ray crosses the middle line: from centre (0.5, 0.5) at 45 degrees, ym =
            // 0.75 gives x = 0.75.
            float x = cx + (ym - cy) * cs / sn;
            if (x > 0 && x < 1) cuts[n++] = x;
        }
        for (int a = 1; a < n; ++a)  // at most four cuts
            for (int b = a; b > 0 && cuts[b - 1] > cuts[b]; --b) std::swap(cuts[b - 1], cuts[b]);
        // A negative start means no open run. Adjacent inside pieces join into one quad, and a
        // sector wider than 180 degrees can leave two separate runs in a strip.
        float runStart = -1;
        for (int k = 0; k + 1 < n; ++k) {
            // Inside or outside cannot change between neighbouring cuts, so testing the midpoint
            // settles the whole piece.
            bool in = cuts[k + 1] > cuts[k] && inside((cuts[k] + cuts[k + 1]) * 0.5f, ym);
            if (in && runStart < 0) runStart = cuts[k];
            if (!in && runStart >= 0) {
                Push(out, Sub(p, runStart, ya, cuts[k], yb), c, tex);
                runStart = -1;
            }
        }
        if (runStart >= 0) Push(out, Sub(p, runStart, ya, cuts[n - 1], yb), c, tex);
    }
}

}  // namespace

float Image::preferredWidth() const {
    Sprite* s = activeSprite();
    // Without a sprite this is 0, which layout reads as a wish for no width, unlike -1 for no
    // opinion.
    return s ? s->width() : 0;
}

float Image::preferredHeight() const {
    Sprite* s = activeSprite();
    return s ? s->height() : 0;
}

void Image::SetNativeSize() {
    Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->width());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->height());
}

uint64_t Image::MeshHash(const MeshContext& ctx) const {
    UiHash h;
    Sprite* s = activeSprite();
    // The sprite counts by its address, so a change within the same sprite object does not alter
    // the hash.
    h.Add(ctx.rect).Add(color).Add(static_cast<const void*>(s)).Add(static_cast<int>(type)).Add(preserveAspect);
    h.Add(fillCenter).Add(pixelsPerUnitMultiplier);
    if (type == Type::Filled) {
        h.Add(static_cast<int>(fillMethod)).Add(fillOrigin).Add(fillAmount).Add(fillClockwise);
        // The scale only sets the number of strips in radial fills; other fills keep their quads
        // when it changes. The comparison needs the radial methods to stay last in the enum.
        if (fillMethod >= FillMethod::Radial90) h.Add(ctx.canvasScale);
    }
    return h.value();
}

void Image::PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) {
    const Rect& r = ctx.rect;
    Sprite* s = activeSprite();
    const Texture2D* tex = s ? s->texture : nullptr;
    Patch whole{r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1};
    float unitsPerTexel = 1, texW = 1, texH = 1;
    if (s && tex) {
        texW = static_cast<float>(std::max(tex->width(), 1));
        texH = static_cast<float>(std::max(tex->height(), 1));
        // Size of one texel in local units: 200 pixels per unit with multiplier 1 gives 0.5. The
        // lower bound keeps a zero multiplier from causing a division by zero.
        unitsPerTexel = 100.0f / (s->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 1e-3f));
        whole.u0 = s->rect.x / texW;
        whole.u1 = (s->rect.x + s->rect.width) / texW;
        whole.v0 = s->rect.y / texH;
        whole.v1 = (s->rect.y + s->rect.height) / texH;
    }
    // Without a sprite there is nothing to slice or tile, so those types become Simple, while
    // Filled still cuts the plain rectangle.
    Type t = s ? type : (type == Type::Filled ? Type::Filled : Type::Simple);

    if (t == Type::Sliced && s && s->hasBorder()) {
        const SpriteBorder& o = s->outset;
        // The outset lies outside the rectangle, so the outer edge moves out by it, at the same
        // fixed scale as the borders.
        Patch outer{r.xMin() - o.left * unitsPerTexel, r.yMin() - o.bottom * unitsPerTexel,
                    r.xMax() + o.right * unitsPerTexel, r.yMax() + o.top * unitsPerTexel, 0, 0, 0, 0};
        float bl = s->border.left * unitsPerTexel, br = s->border.right * unitsPerTexel;
        float bb = s->border.bottom * unitsPerTexel, bt = s->border.top * unitsPerTexel;
        // Borders wider than the rectangle shrink together (a pill at a small height).
        float w = outer.x1 - outer.x0, h = outer.y1 - outer.y0;
        // Borders of 20 and 20 in a width of 30 get k = 0.75 and become 15 each, leaving no
        // middle.
        if (bl + br > w && bl + br > 0) {
            float k = w / (bl + br);
            bl *= k, br *= k;
        }
        if (bb + bt > h && bb + bt > 0) {
            float k = h / (bb + bt);
            bb *= k, bt *= k;
        }
        float xs[4] = {outer.x0, outer.x0 + bl, outer.x1 - br, outer.x1};
        float ys[4] = {outer.y0, outer.y0 + bb, outer.y1 - bt, outer.y1};
        // Texture cuts use the unscaled borders, so a shrunken corner still shows its whole
        // picture.
        float us[4] = {s->rect.x / texW, (s->rect.x + s->border.left) / texW,
                       (s->rect.x + s->rect.width - s->border.right) / texW, (s->rect.x + s->rect.width) / texW};
        // v for each y row, bottom to top.
        float vs[4] = {(s->rect.y + s->rect.height) / texH, (s->rect.y + s->rect.height - s->border.bottom) / texH,
                       (s->rect.y + s->border.top) / texH, s->rect.y / texH};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                if (!fillCenter && xi == 1 && yi == 1) continue;
                Push(out, {xs[xi], ys[yi], xs[xi + 1], ys[yi + 1], us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, color, tex);
            }
        return;
    }

    // Simple, Tiled and Filled draw the sprite over the rectangle, its outset scaled along.
    Patch p = whole;
    // Here the outset stretches with the body: a sprite 120 wide with 10 of outset on each side
    // has a body of 100, so a rectangle of 200 gives kx = 2 and reaches out 20 each way.
    if (s && !s->outset.isZero()) {
        float bodyW = s->rect.width - s->outset.left - s->outset.right;
        float bodyH = s->rect.height - s->outset.top - s->outset.bottom;
        float kx = r.width / std::max(bodyW, 1.0f), ky = r.height / std::max(bodyH, 1.0f);
        p.x0 -= s->outset.left * kx, p.x1 += s->outset.right * kx;
        p.y0 -= s->outset.bottom * ky, p.y1 += s->outset.top * ky;
    }
    // Shrinks the side that is too long around its centre: a sprite twice as wide as high in a 100
    // by 100 patch becomes 100 by 50.
    if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0) {
        float aspect = s->rect.width / s->rect.height;
        float w = p.x1 - p.x0, h = p.y1 - p.y0;
        if (w / std::max(h, 1e-3f) > aspect) {
            float nw = h * aspect, cx = (p.x0 + p.x1) * 0.5f;
            p.x0 = cx - nw * 0.5f, p.x1 = cx + nw * 0.5f;
        } else {
            float nh = w / aspect, cy = (p.y0 + p.y1) * 0.5f;
            p.y0 = cy - nh * 0.5f, p.y1 = cy + nh * 0.5f;
        }
    }

    if (t == Type::Tiled && s) {
        float tw = s->rect.width * unitsPerTexel, th = s->rect.height * unitsPerTexel;
        if (tw <= 0 || th <= 0) return;
        // The limit of 64 per axis bounds the mesh at 4096 quads; any area beyond it stays empty.
        int cols = std::min(64, static_cast<int>(std::ceil((p.x1 - p.x0) / tw)));
        int rows = std::min(64, static_cast<int>(std::ceil((p.y1 - p.y0) / th)));
        Patch tile = whole;
        for (int yi = 0; yi < rows; ++yi)
            for (int xi = 0; xi < cols; ++xi) {
                tile.x0 = p.x0 + static_cast<float>(xi) * tw, tile.x1 = tile.x0 + tw;
                tile.y0 = p.y0 + static_cast<float>(yi) * th, tile.y1 = tile.y0 + th;
                // Tiling starts at the bottom left and cuts the last column and row: a width of
                // 250 with tiles of 100 takes 3 columns, the third at fx = 0.5.
                float fx = std::min(1.0f, (p.x1 - tile.x0) / tw), fy = std::min(1.0f, (p.y1 - tile.y0) / th);
                Push(out, Sub(tile, 0, 0, fx, fy), color, tex);
            }
        return;
    }

    if (t != Type::Filled) {
        Push(out, p, color, tex);
        return;
    }
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (f >= 1) {
        Push(out, p, color, tex);
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal:
            Push(out, fillOrigin == 1 ? Sub(p, 1 - f, 0, 1, 1) : Sub(p, 0, 0, f, 1), color, tex);
            return;
        case FillMethod::Vertical:
            Push(out, fillOrigin == 1 ? Sub(p, 0, 1 - f, 1, 1) : Sub(p, 0, 0, 1, f), color, tex);
            return;
        default: break;
    }
    // Radial fills: a centre, the range of directions the picture covers, and where the
    // sweep starts (clockwise from the counter-clockwise end of the range, or the reverse).
    float cx = 0.5f, cy = 0.5f, from = 0, range = 360;
    // Brings any integer into 0..3, negative ones included: -1 becomes 3.
    int origin = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90, 180, 90, 0};  // bottom, left, top, right
        range = 360;
        // A clockwise sweep ends at from + range, so a full turn is taken off to make that end the
        // starting direction. From the bottom, a quarter covers -180 to -90, towards the left.
        from = fillClockwise ? kStart[origin] - 360 : kStart[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr float kCx[4] = {0.5f, 0, 0.5f, 1}, kCy[4] = {0, 0.5f, 1, 0.5f};
        static constexpr float kFrom[4] = {0, -90, 180, 90};
        // The centre is the middle of an edge, and the 180 degrees counter-clockwise of `from`
        // face into the rectangle.
        cx = kCx[origin], cy = kCy[origin], from = kFrom[origin], range = 180;
    } else {
        static constexpr float kCx[4] = {0, 0, 1, 1}, kCy[4] = {0, 1, 1, 0};
        static constexpr float kFrom[4] = {0, -90, 180, 90};
        cx = kCx[origin], cy = kCy[origin], from = kFrom[origin], range = 90;
    }
    float sweep = range * f;
    // Clockwise fills grow down from the upper end: half of a bottom-left Radial90 covers 45 to 90
    // degrees, counter-clockwise 0 to 45.
    float s0 = fillClockwise ? from + range - sweep : from;
    float pixelsHigh = (p.y1 - p.y0) * ctx.canvasScale;
    // Strips are about two screen pixels high: 100 pixels take 50.
    int rows = std::clamp(static_cast<int>(std::ceil(pixelsHigh / 2)), 8, 128);
    RadialStrips(out, p, cx, cy, s0, s0 + sweep, rows, color, tex);
}
