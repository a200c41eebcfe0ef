#pragma once
#include <string>

#include "platform/core/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextEnums.h"
#include "platform/ui/TextGenerator.h"

class Font;

// A text in a rectangle: UTF-8 with line breaks ("\n"), wrapped at the rectangle's width
// unless it overflows, aligned in nine ways, with an optional outline and drop shadow (the
// chunky look of mobile games). Glyphs are drawn at the canvas's pixel size, so they stay
// crisp at every window size; an unchanged text is never laid out or drawn again.
class Text : public Graphic {
public:
    std::string text;
    Font* font = nullptr;  // null: the default font (Latin and Chinese)
    int fontSize = 28;     // reference units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    // Picks the largest size in the range that fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;
    // Outline around every glyph, in reference units (0: none).
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    // Drop shadow offset in reference units, y up (zero: none).
    Vector2 shadowOffset{};
    Color shadowColor{0, 0, 0, 0.5f};

    Font* activeFont() const;
    // Width of the text on one line and height when wrapped at the rectangle's width, in
    // reference units.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The font size used when drawing (the best fit, or fontSize).
    int shownFontSize() const;

    // Caret geometry for text fields, local units: x and the bottom and height of its line.
    struct Caret {
        float x = 0, y = 0, height = 0;
    };
    Caret CaretAt(int codePointIndex) const;
    // The caret index nearest to a local point.
    int IndexAt(Vector2 local) const;
    // The layout as drawn now (pixels at the canvas scale).
    const TextLayout& Layout() const;

protected:
    uint64_t MeshHash(const MeshContext& ctx) const override;
    void PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) override;

private:
    struct Cache {
        uint64_t key = 0;
        bool valid = false;
        TextLayout layout;
    };
    float Scale() const;
    Rect LocalRect() const;
    const std::u32string& CodePoints() const;
    const TextLayout& LayoutFor(Cache& cache, int pixelSize, bool wrap, float wrapWidth) const;
    int FitSize(float scale, const Rect& rect) const;
    const TextLayout& Fitted(float scale, const Rect& rect) const;
    // Offset of the block's top and of one line's start from the rectangle's top-left, pixels.
    float BlockTop(const TextLayout& l, float rectHeightPx) const;
    float LineStart(const TextLayout& l, int line, float rectWidthPx) const;

    mutable std::string decodedFrom_;
    mutable std::u32string codePoints_;
    mutable bool decoded_ = false;
    mutable Cache unwrapped_, wrapped_, fitted_;
    mutable uint64_t fitKey_ = 0;
    mutable int fitSize_ = 0;
};
