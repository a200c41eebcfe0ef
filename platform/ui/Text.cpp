/*
 * Turns a string into textured quads and answers size and caret questions about it. The text is
 * decoded to code points, FitSize picks a font size, and LayoutFor has TextGenerator place the
 * glyphs, keeping the result in a cache keyed by its inputs. Drawing, CaretAt and IndexAt all go
 * through Fitted, so they agree on where glyphs are. Layouts are in canvas pixels measured down
 * from the top, while rectangles, carets and quads are in local units with y up, hence the
 * divisions by scale and subtractions from yMax.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHash.h"
#include "platform/ui/Utf8.h"

REGISTER_COMPONENT(Text, "Text") {
    r.Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("shadowColor", &Text::shadowColor);
}

namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000; }

// Font size 28 at scale 1.5 gives 42 pixels; tiny scales still give 1.
int PixelSize(int fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale))); }

}  // namespace

Font* Text::activeFont() const { return font ? font : Font::Default(); }

// The floor keeps the divisions by scale finite when the canvas scale is zero.
float Text::Scale() const { return std::max(canvasScale(), 1e-3f); }

Rect Text::LocalRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

// The text field is public and can change without notice, so the string last decoded is kept and
// compared on each call.
const std::u32string& Text::CodePoints() const {
    if (!decoded_ || decodedFrom_ != text) {
        codePoints_ = Utf8::Decode(text);
        decodedFrom_ = text;
        decoded_ = true;
    }
    return codePoints_;
}

// Returns a reference into the given cache, which the next call with that cache and other inputs
// overwrites. The key must cover every setting that affects the layout, or a stale one is
// returned.
const TextLayout& Text::LayoutFor(Cache& cache, int pixelSize, bool wrap, float wrapWidth) const {
    Font* f = activeFont();
    UiHash h;
    h.Add(text).Add(static_cast<const void*>(f)).Add(pixelSize).Add(fontStyle == FontStyle::Bold).Add(lineSpacing);
    // The width counts only when wrapping, so resizing the rectangle of an unwrapped text keeps
    // its layout.
    h.Add(wrap).Add(wrap ? wrapWidth : 0.0f);
    if (!cache.valid || cache.key != h.value()) {
        TextGenerator::Settings s;
        s.font = f;
        s.pixelSize = pixelSize;
        s.bold = fontStyle == FontStyle::Bold;
        s.lineSpacing = lineSpacing;
        s.wrap = wrap;
        s.wrapWidth = wrapWidth;
        TextGenerator::Layout(CodePoints(), s, cache.layout);
        cache.key = h.value();
        cache.valid = true;
    }
    return cache.layout;
}

// Searches sizes in reference units by halving the range, which relies on larger sizes taking more
// room. The answer is remembered under a hash of its inputs; the check for a positive fitSize_
// rejects the initial, unset state.
int Text::FitSize(float scale, const Rect& rect) const {
    if (!resizeTextForBestFit) return fontSize;
    UiHash h;
    h.Add(text).Add(static_cast<const void*>(activeFont())).Add(scale).Add(rect.size()).Add(resizeTextMinSize);
    h.Add(resizeTextMaxSize).Add(lineSpacing).Add(fontStyle == FontStyle::Bold).Add(static_cast<int>(horizontalOverflow));
    if (fitKey_ == h.value() && fitSize_ > 0) return fitSize_;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    auto fits = [&](int size) {
        // Trial layouts use a throwaway cache, so they do not evict the layout kept for drawing.
        Cache probe;
        const TextLayout& l = LayoutFor(probe, PixelSize(size, scale), wrap, rect.width * scale);
        return l.width <= rect.width * scale + 0.5f && l.height <= rect.height * scale + 0.5f;
    };
    // The largest size that fits; the smallest when none does.
    while (lo < hi) {
        // Rounding up guarantees progress: with 10 and 11 left, rounding down would try 10 again
        // forever once it fits. From 10..40 the first try is 25, and if that fits the next is 33.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    fitKey_ = h.value();
    fitSize_ = lo;
    return lo;
}

const TextLayout& Text::Fitted(float scale, const Rect& rect) const {
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    return LayoutFor(fitted_, PixelSize(FitSize(scale, rect), scale), wrap, rect.width * scale);
}

const TextLayout& Text::Layout() const { return Fitted(Scale(), LocalRect()); }

int Text::shownFontSize() const { return FitSize(Scale(), LocalRect()); }

// Measures with fontSize even when best fit is on, so the preferred size does not depend on the
// rectangle's current size.
float Text::preferredWidth() const {
    float scale = Scale();
    return LayoutFor(unwrapped_, PixelSize(fontSize, scale), false, 0).width / scale;
}

float Text::preferredHeight() const {
    float scale = Scale();
    Rect r = LocalRect();
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // An unwrapped text shares its cache with preferredWidth, so one layout serves both calls.
    return LayoutFor(wrap ? wrapped_ : unwrapped_, PixelSize(fontSize, scale), wrap, r.width * scale).height / scale;
}

// Relies on the order of TextAnchor: 0..2 upper, 3..5 middle, 6..8 lower. A block taller than the
// rectangle gives a negative offset: 60 pixels centred in 40 start at -10.
float Text::BlockTop(const TextLayout& l, float rectHeightPx) const {
    int a = static_cast<int>(alignment);
    if (a >= 6) return rectHeightPx - l.height;
    if (a >= 3) return (rectHeightPx - l.height) * 0.5f;
    return 0;
}

// The remainder by 3 is the column, so MiddleRight, 5, gives 2 and aligns right. A line number
// outside the layout counts as an empty line.
float Text::LineStart(const TextLayout& l, int line, float rectWidthPx) const {
    float w = line >= 0 && line < static_cast<int>(l.lines.size()) ? l.lines[static_cast<size_t>(line)].width : 0;
    int col = static_cast<int>(alignment) % 3;
    return col == 0 ? 0 : col == 1 ? (rectWidthPx - w) * 0.5f : rectWidthPx - w;
}

// The layout holds one glyph per code point, so the caret index is also a glyph index. The index
// one past the last glyph is valid and stands for the end of the text.
Text::Caret Text::CaretAt(int index) const {
    float scale = Scale();
    Rect r = LocalRect();
    const TextLayout& l = Fitted(scale, r);
    int n = static_cast<int>(l.glyphs.size());
    index = std::clamp(index, 0, n);
    int line = 0;
    float x = 0;
    if (index < n) {
        line = l.glyphs[static_cast<size_t>(index)].line;
        x = l.glyphs[static_cast<size_t>(index)].x;
    } else if (n > 0) {
        const TextLayout::Glyph& last = l.glyphs[static_cast<size_t>(n - 1)];
        // After a final line feed the caret belongs at the start of the next, empty line.
        if (last.c == U'\n') line = last.line + 1;
        else line = last.line, x = last.x + last.advance;
    }
    float top = BlockTop(l, r.height * scale) + static_cast<float>(line) * l.lineHeight;
    float lineH = l.ascender - l.descender;
    Caret c;
    c.x = r.xMin() + (LineStart(l, line, r.width * scale) + x) / scale;
    c.y = r.yMax() - (top + lineH) / scale;
    c.height = lineH / scale;
    return c;
}

int Text::IndexAt(Vector2 local) const {
    float scale = Scale();
    Rect r = LocalRect();
    const TextLayout& l = Fitted(scale, r);
    int lines = static_cast<int>(l.lines.size()), n = static_cast<int>(l.glyphs.size());
    if (lines == 0) return 0;
    float fromTop = (r.yMax() - local.y) * scale - BlockTop(l, r.height * scale);
    // Points above or below the text pick the first or last line, and the minimum of 1 avoids
    // dividing by a zero line height.
    int line = std::clamp(static_cast<int>(std::floor(fromTop / std::max(l.lineHeight, 1.0f))), 0, lines - 1);
    const TextLayout::Line& ln = l.lines[static_cast<size_t>(line)];
    float px = (local.x - r.xMin()) * scale - LineStart(l, line, r.width * scale);
    // Caret stops of the line: before each of its characters, and after the last one on
    // the last line (other lines end before their line feed or wrap).
    int last = line == lines - 1 ? ln.end : std::max(ln.first, ln.end - 1);
    int best = ln.first;
    float bestD = 1e30f;
    for (int i = ln.first; i <= last; ++i) {
        float cx = i < n ? l.glyphs[static_cast<size_t>(i)].x
                         : (n > 0 ? l.glyphs[static_cast<size_t>(n - 1)].x + l.glyphs[static_cast<size_t>(n - 1)].advance : 0);
        float d = std::fabs(cx - px);
        // On a tie the earlier stop wins.
        if (d < bestD) bestD = d, best = i;
    }
    return best;
}

// A new field that changes what PopulateMesh emits must be added here too, or two different looks
// get the same hash. The atlas generation is included because the quads hold texture coordinates
// taken from the atlas.
uint64_t Text::MeshHash(const MeshContext& ctx) const {
    UiHash h;
    h.Add(ctx.rect).Add(ctx.canvasScale).Add(static_cast<const void*>(ctx.glyphs));
    h.Add(ctx.glyphs ? ctx.glyphs->generation() : 0);
    h.Add(text).Add(static_cast<const void*>(activeFont())).Add(fontSize).Add(static_cast<int>(fontStyle));
    h.Add(static_cast<int>(alignment)).Add(static_cast<int>(horizontalOverflow)).Add(static_cast<int>(verticalOverflow));
    h.Add(lineSpacing).Add(resizeTextForBestFit).Add(resizeTextMinSize).Add(resizeTextMaxSize);
    h.Add(color).Add(outlineWidth).Add(outlineColor).Add(shadowOffset).Add(shadowColor);
    return h.value();
}

void Text::PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) {
    Font* f = activeFont();
    if (!ctx.glyphs || !f || text.empty()) return;
    const float scale = std::max(ctx.canvasScale, 1e-3f);
    const Rect& r = ctx.rect;
    const TextLayout& l = Fitted(scale, r);
    const bool bold = fontStyle == FontStyle::Bold;
    // Outlines thinner than a quarter pixel are raised to that width.
    const float stroke = outlineWidth > 0 ? std::max(0.25f, outlineWidth * scale) : 0;
    const bool shadow = shadowOffset.x != 0 || shadowOffset.y != 0;
    const float rectW = r.width * scale, rectH = r.height * scale;
    const float top = BlockTop(l, rectH);
    const float lineH = l.ascender - l.descender;

    std::vector<UiQuad> fills, outlines;
    fills.reserve(l.glyphs.size());
    if (stroke > 0) outlines.reserve(l.glyphs.size());
    int lastLine = -1;
    float lineStart = 0;
    for (const TextLayout::Glyph& g : l.glyphs) {
        if (IsBlank(g.c)) continue;
        float baseline = top + l.ascender + static_cast<float>(g.line) * l.lineHeight;
        if (verticalOverflow == VerticalWrapMode::Truncate && baseline - l.ascender + lineH > rectH + 0.5f) continue;
        if (g.line != lastLine) lineStart = LineStart(l, g.line, rectW), lastLine = g.line;
        float pen = lineStart + g.x;
        auto add = [&](const GlyphAtlas::Entry& e, Color c, std::vector<UiQuad>& to) {
            if (!e.texture) return;
            UiQuad q;
            q.x0 = r.xMin() + (pen + static_cast<float>(e.left)) / scale;
            q.x1 = q.x0 + static_cast<float>(e.width) / scale;
            // The entry's top is counted up from the baseline in pixels, so it is subtracted from
            // the downward baseline before the flip to y up.
            q.y1 = r.yMax() - (baseline - static_cast<float>(e.top)) / scale;
            q.y0 = q.y1 - static_cast<float>(e.height) / scale;
            q.u0 = e.u0, q.v0 = e.v0, q.u1 = e.u1, q.v1 = e.v1;
            q.color = c;
            q.texture = e.texture;
            q.snap = true;
            to.push_back(q);
        };
        add(ctx.glyphs->Get(*f, g.glyph, l.pixelSize, bold, 0), color, fills);
        if (stroke > 0) {
            Color oc = outlineColor;
            // The outline fades together with the text.
            oc.a *= color.a;
            add(ctx.glyphs->Get(*f, g.glyph, l.pixelSize, bold, stroke), oc, outlines);
        }
    }
    // Shadow under outline under fill, each over the whole text so neighbours never cover.
    if (shadow) {
        Color sc = shadowColor;
        sc.a *= color.a;
        // With an outline the shadow copies its quads, so it matches the wider shape. The offset
        // needs no scaling, as the quads are already in local units.
        for (const UiQuad& q : stroke > 0 ? outlines : fills) {
            UiQuad s = q;
            s.x0 += shadowOffset.x, s.x1 += shadowOffset.x, s.y0 += shadowOffset.y, s.y1 += shadowOffset.y;
            s.color = sc;
            out.push_back(s);
        }
    }
    out.insert(out.end(), outlines.begin(), outlines.end());
    out.insert(out.end(), fills.begin(), fills.end());
}
