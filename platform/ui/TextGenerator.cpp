/*
 * Breaks a text into lines and places its glyphs, in pixels. Layout first measures every
 * character, then repeats two steps per line: scan ahead to find where it ends, then assign
 * positions up to there. Glyphs stay parallel to the input, one per code point including line
 * feeds, so callers can use a text index as a glyph index.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Characters that may not start a line (closing marks) or end one (opening marks).
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）」』】》〉”’…—～·,.;:?!)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【《〈“‘([{$";
    return kOpening.find(c) != std::u32string_view::npos;
}

}  // namespace

// Between such characters a line may break without a space, unless a punctuation rule forbids it.
bool TextGenerator::IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The output is cleared and refilled, so a caller can reuse one object for many layouts.
void TextGenerator::Layout(std::u32string_view text, const Settings& s, TextLayout& out) {
    out.glyphs.clear();
    out.lines.clear();
    out.width = out.height = 0;
    out.pixelSize = s.pixelSize;
    if (!s.font) {
        out.lines.push_back({0, 0, 0});
        out.glyphs.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) out.glyphs[i].c = text[i];
        return;
    }
    FontFace::Metrics m = s.font->Metrics(s.pixelSize);
    out.ascender = m.ascender;
    out.descender = m.descender;
    out.lineHeight = m.lineHeight * s.lineSpacing;

    const int n = static_cast<int>(text.size());
    out.glyphs.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TextLayout::Glyph& g = out.glyphs[static_cast<size_t>(i)];
        g.c = text[static_cast<size_t>(i)];
        if (g.c == U'\n' || g.c == U'\r') continue;
        // A tab has the glyph of a space and four times its advance, with no tab stops.
        g.glyph = s.font->GlyphIndex(g.c == U'\t' ? U' ' : g.c);
        g.advance = s.font->Advance(g.glyph, s.pixelSize, s.bold) * (g.c == U'\t' ? 4.0f : 1.0f);
    }
    // A break never comes before a space, so spaces stay with the word they follow. Latin words
    // break only after spaces, while two wide characters may part anywhere except before a closing
    // or after an opening mark.
    auto canBreakBefore = [&](int j, int lineStart) {
        if (j <= lineStart) return false;
        char32_t a = text[static_cast<size_t>(j - 1)], b = text[static_cast<size_t>(j)];
        if (IsSpace(b)) return false;
        if (IsSpace(a)) return true;
        return (IsWide(a) || IsWide(b)) && !NoBreakBefore(b) && !NoBreakAfter(a);
    };

    int start = 0;
    const float limit = s.wrapWidth + 0.01f;  // the width a text was measured at must fit
    while (true) {
        int j = start, breakAt = -1;
        float pen = 0;
        bool wrapped = false;
        for (; j < n; ++j) {
            char32_t c = text[static_cast<size_t>(j)];
            if (c == U'\n') break;
            if (canBreakBefore(j, start)) breakAt = j;
            float adv = out.glyphs[static_cast<size_t>(j)].advance;
            // Requiring j > start puts at least one character on each line, so a width narrower
            // than a glyph cannot loop forever. Spaces never cause a wrap.
            if (s.wrap && j > start && !IsSpace(c) && pen + adv > limit) {
                // Closing punctuation hangs past the edge rather than start a line alone.
                if (breakAt <= start && NoBreakBefore(c)) {
                    pen += adv;
                    continue;
                }
                // Goes back to the last allowed break; without one the word is split here. With
                // advances of 10 and width 50, "abc def" overflows at "e" and goes back to 4,
                // leaving "abc " on the first line.
                if (breakAt > start) j = breakAt;
                wrapped = true;
                break;
            }
            pen += adv;
        }
        TextLayout::Line line{start, j, 0};
        int lineIndex = static_cast<int>(out.lines.size());
        float x = 0;
        for (int k = start; k < j; ++k) {
            TextLayout::Glyph& g = out.glyphs[static_cast<size_t>(k)];
            g.x = x;
            g.line = lineIndex;
            x += g.advance;
            // Trailing spaces do not count towards the width, so right-aligned and centred lines
            // sit by their visible end.
            if (!IsSpace(g.c) && g.c != U'\r') line.width = x;
        }
        out.lines.push_back(line);
        out.width = std::max(out.width, line.width);
        if (j >= n) break;
        if (!wrapped) {  // a line feed belongs to the line it ends; an empty line may follow
            TextLayout::Glyph& g = out.glyphs[static_cast<size_t>(j)];
            g.x = x;
            g.line = lineIndex;
            // When the feed is the last character, start becomes n and the loop adds one more,
            // empty line: "a\n" gives two lines.
            start = j + 1;
            continue;
        }
        // Spaces at a wrap stay at the end of the line they follow.
        while (j < n && IsSpace(text[static_cast<size_t>(j)])) {
            TextLayout::Glyph& g = out.glyphs[static_cast<size_t>(j)];
            g.x = x;
            g.line = lineIndex;
            x += g.advance;
            ++j;
        }
        out.lines.back().end = j;
        start = j;
        if (j >= n) break;
    }
    // Line spacing affects only the steps between lines: three lines with lineHeight 30, ascender
    // 20 and descender -5 give 60 + 25 = 85. Even an empty text has one line, so the subtraction
    // cannot wrap around.
    out.height = static_cast<float>(out.lines.size() - 1) * out.lineHeight + (out.ascender - out.descender);
}
