#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class Font;

// Glyph positions of a laid-out text, in pixels: x from the start of its line, lines
// counted from the top. Every code point has an entry (line breaks too, with no advance),
// so caret positions come straight from it.
struct TextLayout {
    struct Glyph {
        char32_t c = 0;
        uint32_t glyph = 0;
        float x = 0, advance = 0;
        int line = 0;
    };
    struct Line {
        int first = 0, end = 0;  // code point range [first, end)
        float width = 0;         // without trailing spaces
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float ascender = 0, descender = 0, lineHeight = 0;  // lineHeight includes the spacing
    float width = 0, height = 0;                       // of the whole block
    int pixelSize = 0;
};

// Breaks text into lines: at line feeds, and when wrapping, after spaces and between
// Chinese characters (not before closing or after opening punctuation); a word longer than
// the width breaks anywhere.
class TextGenerator {
public:
    struct Settings {
        Font* font = nullptr;
        int pixelSize = 14;
        bool bold = false;
        float lineSpacing = 1;
        bool wrap = false;
        float wrapWidth = 0;  // pixels
    };
    static void Layout(std::u32string_view text, const Settings& settings, TextLayout& out);
    static bool IsWide(char32_t c);
};
