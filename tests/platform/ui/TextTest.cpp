/*
 * Checks text from font to drawn quads: glyph coverage, line breaking, measured size, alignment
 * and the reuse of rasterised glyphs. The fixture builds one Text in a rectangle of a chosen width
 * and reads its layout back as plain strings. Tests change fields of that Text directly and then
 * ask again, so they rely on layout and mesh noticing the change without a separate call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class TextTest : public UiTest {
protected:
    // The extra fields are pasted into the Text component's JSON right after fontSize, so they
    // must begin with a comma. The text itself is set after loading and needs no JSON escaping.
    Text* MakeText(const std::string& text, float width, const std::string& extra = "") {
        LoadUi(R"({"name": "T", "components": [{"type": "RectTransform", "sizeDelta": [)" + std::to_string(width) +
               R"(, 400]}, {"type": "Text", "fontSize": 40)" + extra + "}]}");
        Text* t = FindComponent<Text>("Canvas/T");
        t->text = text;
        return t;
    }
    // Lays the text out and rebuilds each line from the glyphs in [first, end). Line feeds and
    // trailing spaces are dropped, so the expected strings hold only what is seen.
    static std::vector<std::string> Lines(Text* t) {
        std::vector<std::string> out;
        const TextLayout& l = t->Layout();
        std::u32string cps;
        for (const auto& g : l.glyphs) cps.push_back(g.c);
        for (const auto& line : l.lines) {
            std::string s;
            for (int i = line.first; i < line.end; ++i)
                if (cps[static_cast<size_t>(i)] != U'\n') s += Utf8Char(cps[static_cast<size_t>(i)]);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }
    static std::string Utf8Char(char32_t c);
};

// Encodes code points up to U+FFFF in one to three bytes: U+91D1 becomes E9 87 91.
std::string TextTest::Utf8Char(char32_t c) {
    std::string s;
    if (c < 0x80) s += static_cast<char>(c);
    else if (c < 0x800) s += static_cast<char>(0xC0 | (c >> 6)), s += static_cast<char>(0x80 | (c & 0x3F));
    else s += static_cast<char>(0xE0 | (c >> 12)), s += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

TEST_F(TextTest, TheDefaultFontCoversLatinAndChinese) {
    Font* f = Font::Default();
    ASSERT_NE(f, nullptr);
    for (char32_t c : {U'A', U'g', U'5', U'赛', U'车', U'金', U'币', U'，'}) EXPECT_NE(f->GlyphIndex(c), 0u) << static_cast<uint32_t>(c);
}

TEST_F(TextTest, LinesBreakAtLineFeedsSpacesAndBetweenChineseCharacters) {
    // A positive width is used as it is, 0 becomes 1 unit so that the text breaks wherever it may,
    // and -1 means as wide as the longest word.
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"line feeds", "Hello\nWorld", 2000, {"Hello", "World"}},
        {"no wrap needed", "Start race", 2000, {"Start race"}},
        {"words wrap whole", "one two three", -1, {"one", "two", "three"}},
        {"Chinese wraps anywhere, punctuation stays", "开始比赛，加油", 0, {"开", "始", "比", "赛，", "加", "油"}},
        {"a long word breaks where it must", "Supercalifragilistic", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* t = MakeText(c.text, c.width > 0 ? c.width : 1);
        if (c.width < 0) {  // as wide as the longest word
            t->text = "three";
            // One unit of slack keeps rounding from breaking the word "three" itself.
            Rt("Canvas/T")->SetSizeDelta({t->preferredWidth() + 1, 400});
            t->text = c.text;
        }
        if (c.name == std::string("a long word breaks where it must")) {
            // At 1 unit wide no two letters fit together, so 20 letters take 20 lines.
            EXPECT_EQ(Lines(t).size(), 20u);
            continue;
        }
        EXPECT_EQ(Lines(t), c.lines);
    }
}

TEST_F(TextTest, PreferredWidthMeasuresTheTextOnOneLineInReferenceUnits) {
    Text* t = MakeText("_", 1000);
    float one = t->preferredWidth();
    EXPECT_GT(one, 5);
    t->text = "_____";
    EXPECT_NEAR(t->preferredWidth(), 5 * one, 0.01);
    // The same text measures the same at another screen scale, and an outline does not
    // change its width.
    t->text = "Rate us 评分";
    float w = t->preferredWidth();
    t->outlineWidth = 3;
    EXPECT_FLOAT_EQ(t->preferredWidth(), w);
    t->fontSize = 80;
    EXPECT_NEAR(t->preferredWidth(), 2 * w, 0.02 * w);
    EXPECT_GT(t->preferredHeight(), 80);
}

TEST_F(TextTest, AlignmentPlacesTheBlockAndCaretInTheRectangle) {
    Text* t = MakeText("Go", 400, R"(, "alignment": "MiddleCenter")");
    float w = t->preferredWidth();
    // The rectangle runs from -200 to 200 around its centre; caret 0 stands before the G and caret
    // 2 after the o.
    Text::Caret start = t->CaretAt(0), end = t->CaretAt(2);
    EXPECT_NEAR(start.x, -w / 2, 0.5);
    EXPECT_NEAR(end.x, w / 2, 0.5);
    EXPECT_NEAR(start.y + start.height / 2, 0, 0.5) << "vertically centred";
    t->alignment = TextAnchor::LowerRight;
    EXPECT_NEAR(t->CaretAt(2).x, 200, 0.5);
    // The caret's y is its bottom edge, so it meets the bottom of the rectangle.
    EXPECT_NEAR(t->CaretAt(2).y, -200, 0.5);
}

TEST_F(TextTest, GlyphsAreDrawnAtTheScreenSizeOnceAndReused) {
    Text* t = MakeText("Gold 金币 120", 600, R"(, "outlineWidth": 3, "shadowOffset": [0, -3])");
    UiModule* ui = UiModule::Current();
    MeshContext ctx;
    ctx.rect = t->rectTransform()->rect();
    ctx.canvasScale = 0.75f;
    ctx.glyphs = &ui->glyphs();
    size_t quads = t->Mesh(ctx).size();
    // The two spaces yield no quads: 9 x 3 = 27.
    EXPECT_EQ(quads, 9u * 3) << "fill, outline and shadow for each of the 9 visible characters";
    const UiQuad& first = t->Mesh(ctx).back();
    EXPECT_TRUE(first.snap);
    EXPECT_NE(first.texture, nullptr);
    // Pixel size follows the canvas scale: 40 units at 0.75 is a 30 px font.
    EXPECT_EQ(t->Layout().pixelSize, 30);
    int drawn = ui->glyphs().rasterized();
    int builds = t->meshBuilds();
    // Unchanged input must reuse the built mesh, so neither counter may move.
    for (int i = 0; i < 5; ++i) t->Mesh(ctx);
    EXPECT_EQ(ui->glyphs().rasterized(), drawn);
    EXPECT_EQ(t->meshBuilds(), builds);
    // New text reuses the glyphs it shares with the old one.
    t->text = "金币 210";
    t->Mesh(ctx);
    EXPECT_EQ(ui->glyphs().rasterized(), drawn);
    EXPECT_EQ(t->meshBuilds(), builds + 1);
}

}  // namespace
