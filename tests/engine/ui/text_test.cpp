#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

using TextTest = UiTest;

// The one quad of a text in a draw list, as its pixel bounds.
Rect QuadBounds(const UiDrawList& list) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : list.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(TextTest, RendersOnceAndTintsWithVertexColour) {
    Text* t = ui::CreateText("Title", canvas->transform(), "Sketch Shot", {800, 200}, 96);
    UiDrawList list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(t->renderCount(), 1);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, t->renderedTexture());

    // Colour, position and frames do not re-render; text, size and width do.
    t->color = {1, 0, 0, 0.5f};
    t->rectTransform()->SetAnchoredPosition({10.25f, -40});
    for (int i = 0; i < 3; ++i) {
        list.Clear();
        canvas->BuildDrawList(list);
    }
    EXPECT_EQ(t->renderCount(), 1);
    EXPECT_EQ(list.vertices[0].rgba, PackRgba({1, 0, 0, 0.5f}));
    t->text = "Sketch Shot!";
    canvas->BuildDrawList(list);
    t->fontSize = 56;
    canvas->BuildDrawList(list);
    t->rectTransform()->SetSizeDelta({600, 200});
    canvas->BuildDrawList(list);
    EXPECT_EQ(t->renderCount(), 4);

    // A counter that keeps its width refreshes the same texture in place.
    t->text = "00:59";
    canvas->BuildDrawList(list);
    const auto texture = t->renderedTexture();
    const uint64_t version = texture->version();
    t->text = "00:58";
    canvas->BuildDrawList(list);
    EXPECT_EQ(t->renderedTexture(), texture);
    EXPECT_GT(texture->version(), version);
}

TEST_F(TextTest, RasterisesAtOnScreenPixelSizeAndSnapsToPixels) {
    Text* t = ui::CreateText("Body", canvas->transform(), "Hello", {600, 100}, 44);
    UiDrawList list;
    canvas->BuildDrawList(list);
    const int fullWidth = t->renderedTexture()->width();
    Canvas::SetScreenSize(540, 960);
    list.Clear();
    canvas->BuildDrawList(list);
    // Half the pixels per unit: the glyphs are rendered at 22 px, not scaled down from 44.
    EXPECT_NEAR(t->renderedTexture()->width(), fullWidth / 2, 3);
    const Rect q = QuadBounds(list);
    EXPECT_EQ(q.x, std::round(q.x));
    EXPECT_EQ(q.y, std::round(q.y));
    EXPECT_NEAR(q.width, float(t->renderedTexture()->width()), 1e-3f);  // one texel per pixel
}

TEST_F(TextTest, AlignmentPutsTheBlockInItsRectangle) {
    Text* t = ui::CreateText("T", canvas->transform(), "Go", {400, 300}, 44);
    const Rect box = t->rectTransform()->worldRect();  // 340..740 x 810..1110
    struct Case {
        TextAnchor a;
        int h, v;  // -1 low end, 0 centre, 1 high end
    } cases[] = {{TextAnchor::UpperLeft, -1, 1},  {TextAnchor::MiddleCenter, 0, 0},
                 {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperCenter, 0, 1},
                 {TextAnchor::MiddleLeft, -1, 0}, {TextAnchor::LowerCenter, 0, -1}};
    for (const Case& c : cases) {
        t->alignment = c.a;
        UiDrawList list;
        canvas->BuildDrawList(list);
        const Rect q = QuadBounds(list);
        const float pad = float(kTextPadding) + 1;  // padding plus snapping
        EXPECT_GE(q.x, box.x - pad);
        EXPECT_LE(q.x + q.width, box.x + box.width + pad);
        if (c.h < 0) {
            EXPECT_NEAR(q.x, box.x - kTextPadding, 1.01f);
        }
        if (c.h > 0) {
            // The last glyph's side bearing may leave a pixel or two.
            EXPECT_NEAR(q.x + q.width, box.x + box.width + kTextPadding, 3.0f);
        }
        if (c.h == 0) {
            EXPECT_NEAR(q.center().x, box.center().x, 1.5f);
        }
        if (c.v > 0) {
            EXPECT_NEAR(q.y + q.height, box.y + box.height + kTextPadding, 1.01f);
        }
        if (c.v < 0) {
            EXPECT_NEAR(q.y, box.y - kTextPadding, 1.01f);
        }
        if (c.v == 0) {
            EXPECT_NEAR(q.center().y, box.center().y, 1.5f);
        }
    }
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = ui::CreateText("Fit", canvas->transform(), "A rather long sentence that must fit",
                             {400, 120}, 44);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 80;
    UiDrawList list;
    canvas->BuildDrawList(list);
    const int used = t->fontSizeUsed();
    EXPECT_GT(used, 10);
    EXPECT_LT(used, 80);
    const TextLayout l = t->ComputeLayout();
    EXPECT_LE(l.height, 120.5f);
    EXPECT_FALSE(l.brokeInsideWord);
    // One size up no longer fits.
    t->resizeTextForBestFit = false;
    t->fontSize = used + 1;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    const TextLayout bigger = t->ComputeLayout();
    EXPECT_TRUE(bigger.height > 120.5f || bigger.brokeInsideWord);
}

TEST_F(TextTest, PreferredSizeMeasuresTheText) {
    Text* t = ui::CreateText("P", canvas->transform(), "one two three four", {150, 50}, 44);
    const float w = t->preferredWidth();
    EXPECT_GT(w, 150);  // wider than its box on one line
    const float h = t->preferredHeight();
    EXPECT_GT(h, 2 * 44);  // wrapped into several lines in 150 units
    t->text.clear();
    EXPECT_EQ(t->preferredWidth(), 0);
}

}  // namespace
}  // namespace engine::test
