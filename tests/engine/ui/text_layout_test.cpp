/*
 * Checks how UTF-8 text becomes positioned lines and then pixels. LayoutText takes a string and
 * box settings and yields lines, each with runs that carry their own font face; RasteriseText
 * turns such a layout into a texture. Widths depend on the loaded fonts, so many tests first lay
 * the text out in a huge box and derive narrower boxes or expected positions from that
 * measurement. The fonts are global state shared by the tests, so the one that replaces them has
 * to put the defaults back.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "tests/fixtures/log_capture.h"

namespace engine {
namespace {

// Steps through the alpha bytes, every fourth from index 3. Only those above 128 count, so faint
// antialiased edges don't.
int OpaquePixels(const Texture& t) {
    int n = 0;
    for (size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 128;
    return n;
}

// Copies the strings, so the result stays valid when the layout passed in is a temporary, as in
// the calls below.
std::vector<std::string> LineTexts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const TextLine& line : l.lines) out.push_back(line.text);
    return out;
}

// The default height is large enough that only the width limits the text; tests of truncation pass
// their own.
TextLayoutSettings Box(float w, float h = 10000) {
    TextLayoutSettings s;
    s.pixelSize = 40;
    s.boxWidth = w;
    s.boxHeight = h;
    return s;
}

TEST(TextLayoutTest, WrapsAtSpacesWithinTheBox) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const TextLayout one = LayoutText(text, Box(10000));
    ASSERT_EQ(one.lines.size(), 1u);
    const float full = one.width;
    const TextLayout wrapped = LayoutText(text, Box(full * 0.45f));
    // Two lines of 0.45 hold at most 0.9 of the text's width, and the space dropped at a break is
    // too narrow to make up the rest, so a third is needed.
    ASSERT_GE(wrapped.lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : wrapped.lines) {
        EXPECT_LE(line.width, full * 0.45f + 0.5f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NE(line.text.back(), ' ');
        // Puts back the single space that each break swallowed.
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text);  // nothing lost or doubled at the breaks
    // Height grows by one line height per line.
    EXPECT_NEAR(wrapped.height - one.height, float(wrapped.lines.size() - 1) * wrapped.lineHeight,
                0.5f);
    // Overflow keeps one line whatever the box.
    TextLayoutSettings over = Box(full * 0.45f);
    over.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(text, over).lines.size(), 1u);
}

TEST(TextLayoutTest, LineBreaksNewlinesLongWordsAndTruncation) {
    EXPECT_EQ(LineTexts(LayoutText("one\ntwo\n\nfour", Box(10000))),
              (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_EQ(LineTexts(LayoutText("a\r\nb", Box(10000))), (std::vector<std::string>{"a", "b"}));
    // Empty text has no lines at all, whereas the blank line between two newlines above counts as
    // one.
    EXPECT_TRUE(LayoutText("", Box(100)).lines.empty());

    // A word wider than the box breaks between characters instead of running out of it.
    const TextLayout word = LayoutText("Supercalifragilistic", Box(120));
    EXPECT_GT(word.lines.size(), 1u);
    EXPECT_TRUE(word.brokeInsideWord);
    for (const TextLine& line : word.lines) EXPECT_LE(line.width, 120.5f);

    // Truncation keeps the lines that fit the height (always the first).
    const TextLayout all = LayoutText("1\n2\n3\n4", Box(10000));
    // The first line takes ascent plus descent and each further one adds a line height. The extra
    // unit below keeps rounding from deciding whether the second line fits.
    const float twoLines = all.ascent + all.descent + all.lineHeight;
    TextLayout cut = LayoutText("1\n2\n3\n4", Box(10000, twoLines + 1));
    EXPECT_EQ(LineTexts(cut), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(LayoutText("1\n2", Box(10000, 1)).lines.size(), 1u);
    TextLayoutSettings over = Box(10000, 1);
    over.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("1\n2\n3\n4", over).lines.size(), 4u);
}

TEST(TextLayoutTest, ChineseWrapsWithoutSpacesAndKeepsPunctuationWithItsCharacter) {
    const std::string text = "请在人群中找到目标，然后瞄准射击。";
    const TextLayout one = LayoutText(text, Box(10000));
    ASSERT_EQ(one.lines.size(), 1u);
    // The fallback face draws Chinese.
    ASSERT_EQ(one.faces.size(), 1u);
    EXPECT_EQ(one.faces[0], Fonts::ChainFace(1));
    EXPECT_NE(Fonts::FaceName(one.faces[0]).find("WenQuanYi"), std::string::npos);

    const TextLayout wrapped = LayoutText(text, Box(one.width / 2.5f));
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (const TextLine& line : wrapped.lines) {
        // rfind from position 0 can match only at the start, so a result of 0 means the line
        // begins with the mark.
        EXPECT_NE(line.text.rfind("，", 0), 0u) << "a line starts with a comma: " << line.text;
        EXPECT_NE(line.text.rfind("。", 0), 0u) << line.text;
    }
}

TEST(TextLayoutTest, MixedScriptsSplitIntoRunsOnOneBaseline) {
    const TextLayout l = LayoutText("Level 关卡 Уровень", Box(10000));
    ASSERT_EQ(l.lines.size(), 1u);
    const TextLine& line = l.lines[0];
    // Three runs but two faces: the Cyrillic returns to the first face, and a run ends wherever
    // the face changes.
    ASSERT_EQ(line.runs.size(), 3u);
    // A space takes the face of the character before it, so runs stay whole.
    EXPECT_EQ(line.runs[0].utf8, "Level ");
    EXPECT_EQ(line.runs[0].face, Fonts::ChainFace(0));  // DejaVu
    EXPECT_EQ(line.runs[1].utf8, "关卡 ");
    EXPECT_EQ(line.runs[1].face, Fonts::ChainFace(1));  // WenQuanYi
    EXPECT_EQ(line.runs[2].utf8, "Уровень");
    EXPECT_EQ(line.runs[2].face, Fonts::ChainFace(0));
    // Runs follow each other without gaps or overlaps.
    for (size_t i = 1; i < line.runs.size(); ++i)
        EXPECT_NEAR(line.runs[i].x, line.runs[i - 1].x + line.runs[i - 1].width, 0.01f);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    TextLayoutSettings s = Box(1000);
    // The expected positions come from this width. With a width of 101, the centred line would
    // start at 449.5, rounded to 450.
    const float w = LayoutText("Play", s).lines[0].width;
    const struct {
        TextAnchor a;
        float x;
    } cases[] = {{TextAnchor::UpperLeft, 0},
                 {TextAnchor::MiddleCenter, std::round((1000 - w) / 2)},
                 {TextAnchor::LowerRight, 1000 - w}};
    for (const auto& c : cases) {
        s.alignment = c.a;
        const TextLayout l = LayoutText("Play", s);
        // The tolerance admits a position snapped to a whole pixel, which is up to half a pixel
        // off.
        EXPECT_NEAR(l.lines[0].x, c.x, 0.51f) << int(c.a);
        EXPECT_NEAR(l.left, l.lines[0].x, 1e-3f);
    }
}

TEST(TextLayoutTest, RasterisesGlyphPixelsInEveryScript) {
    for (const char* text : {"Hello", "Привет", "你好"}) {
        TextLayoutSettings s = Box(10000);
        s.pixelSize = 32;
        const TextLayout l = LayoutText(text, s);
        auto tex = RasteriseText(l);
        ASSERT_TRUE(tex);
        // A fractional width rounds up so the last column isn't cut: 70.2 gives 71, plus the
        // padding on both sides.
        EXPECT_EQ(tex->width(), int(std::ceil(l.width)) + 2 * kTextPadding);
        EXPECT_GT(OpaquePixels(*tex), 40) << text;
        // White everywhere: the colour comes from the vertex tint.
        EXPECT_EQ(tex->pixels()[0], 255);
    }
}

TEST(TextLayoutTest, BadUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // Each byte of a malformed sequence gets its own replacement character, here and in the next
    // two cases.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong "/"
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // a surrogate
    EXPECT_EQ(DecodeUtf8("\xE4\xBD"), (std::u32string{0xFFFD, 0xFFFD}));              // cut short
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("Ёж 你好 ✓")), "Ёж 你好 ✓");
    EXPECT_EQ(LayoutText("ok\xFF", Box(1000)).lines.size(), 1u);
}

TEST(TextLayoutTest, MissingFontFilesAreLoggedAndTextStillLaysOut) {
    fixtures::LogCapture log(LogLevel::Error);
    FontConfig broken;
    broken.regular = {{"/nonexistent/NoSuchFont.ttf", 0, false}};
    // Both styles name the same missing file, yet a single error is expected.
    broken.bold = broken.regular;
    Fonts::Setup(broken);
    const TextLayout l = LayoutText("Box 方框", Box(10000));
    auto tex = RasteriseText(l);
    // Restored before the first assertion, since a failing ASSERT returns at once and would leave
    // the broken fonts to later tests.
    Fonts::Setup(FontConfig{});
    log.Stop();
    const std::vector<std::string> errors = log.Lines();

    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_GT(l.width, 0);
    EXPECT_GT(l.height, 0);
    EXPECT_GT(OpaquePixels(*tex), 0);  // hollow boxes
    ASSERT_EQ(errors.size(), 1u);      // one clear line, not one per character
    EXPECT_NE(errors[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
}

}  // namespace
}  // namespace engine
