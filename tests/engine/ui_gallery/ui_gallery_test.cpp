/*
 * Builds the whole gallery of controls into a scene and checks it in three ways: by counting
 * components under the returned root, by laying out each text and asking the fonts for its
 * characters, and by reading pixels back from an offscreen render. The counts rest on one column
 * per language, so three columns hold three dropdowns where a single language holds one. The
 * fixture sets the reference screen size before each build and resets the render settings
 * afterwards, since both are global and would carry over into the next test.
 */
#include "engine/ui_gallery/ui_gallery.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/fixtures/log_capture.h"

namespace engine {
namespace {

class UiGalleryTest : public ::testing::Test {
protected:
    UiGalleryTest() {
        Time::Reset();
        Input::Reset();
        Canvas::SetScreenSize(1080, 1920);
    }
    ~UiGalleryTest() override {
        scene.Clear();
        RenderSettings::Reset();
    }
    template <typename T>
    size_t Count(GameObject* root) const {
        return root->GetComponentsInChildren<T>().size();
    }
    Scene scene;
};

TEST_F(UiGalleryTest, ShowsEveryControlInEachLanguageWithEveryGlyphDrawn) {
    GameObject* root = BuildUiGallery(scene);
    scene.RunFrame(1.0f / 60);
    // Three buttons in each of the three columns; the controls below appear once per column.
    EXPECT_EQ(Count<Button>(root), 9u);
    EXPECT_EQ(Count<Slider>(root), 3u);
    EXPECT_EQ(Count<Dropdown>(root), 3u);
    EXPECT_EQ(Count<ScrollRect>(root), 3u);
    EXPECT_EQ(Count<RawImage>(root), 3u);
    EXPECT_EQ(Count<CanvasGroup>(root), 3u);
    EXPECT_EQ(Count<RectMask>(root), 3u);
    bool radial = false;
    for (Image* img : root->GetComponentsInChildren<Image>())
        radial |= img->type == ImageType::Filled && img->fillMethod == FillMethod::Radial360;
    EXPECT_TRUE(radial);
    EXPECT_TRUE(EventSystem::current());

    // No text shows a missing-glyph box, and none is cut short by its rectangle.
    int chinese = 0;
    for (Text* t : root->GetComponentsInChildren<Text>()) {
        for (char32_t c : DecodeUtf8(t->text)) {
            if (c == ' ') continue;
            EXPECT_TRUE(Fonts::HasGlyph(c, t->fontStyle)) << t->text;
        }
        const TextLayout l = t->ComputeLayout();
        EXPECT_FALSE(l.truncated) << t->text;
        EXPECT_FALSE(l.brokeInsideWord) << t->text;
        // Counts glyphs drawn from the second face of the font chain, which shows that the
        // fallback is really used and not just available.
        for (int f : l.faces) chinese += f == Fonts::ChainFace(1, t->fontStyle);
    }
    EXPECT_GT(chinese, 5);

    // Nothing but the gaps between cards lets a press through to the world.
    EXPECT_FALSE(EventSystem::RaycastAll({540, 700}).empty());
}

TEST_F(UiGalleryTest, OneLanguageShowsOneColumnAndAnUnknownOneAllThree) {
    GameObject* root = BuildUiGallery(scene, "Chinese");
    EXPECT_EQ(Count<Dropdown>(root), 1u);
    EXPECT_EQ(root->GetComponentInChildren<Dropdown>()->value(), 2);
    scene.Clear();
    // Capturing starts after the Chinese build, so the single warning expected below can only come
    // from the unknown language.
    fixtures::LogCapture log;
    root = BuildUiGallery(scene, "Klingon");
    log.Stop();
    const std::vector<std::string> warnings = log.Lines(LogLevel::Warning);
    EXPECT_EQ(Count<Dropdown>(root), 3u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Klingon"), std::string::npos);
}

TEST_F(UiGalleryTest, DrawsOverTheLitSceneOffscreen) {
    Log::SetStderr(false);
    auto renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = 270, .height = 480});
    if (!renderer) {
        Log::SetStderr(true);
        GTEST_SKIP() << "offscreen EGL cannot start here: " << Renderer::LastErrorMessage();
    }
    BuildUiGallery(scene);
    scene.RunFrame(1.0f / 60);
    renderer->RenderFrame(&scene);
    const auto px = renderer->ReadPixels();
    ui::DetachFromRenderer();
    // Restored before the first ASSERT, which would leave the test at once and keep logging silent
    // for those that follow.
    Log::SetStderr(true);
    ASSERT_EQ(px.size(), size_t(270 * 480 * 4));
    // Rows count from the top here, as they are stored, so no flip is needed.
    auto at = [&](int x, int yFromTop) {
        const size_t i = (size_t(yFromTop) * 270 + size_t(x)) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    // The navy title band at the top, an off-white card below it, the world at the bottom.
    const auto band = at(135, 20), card = at(12 + 4, 100), world = at(135, 470);
    EXPECT_LT(band[0], 80);
    EXPECT_GT(card[0], 200);
    EXPECT_GT(card[2], 180);
    EXPECT_GT(world[1], world[2]);  // green ground, not the blue sky or a card
    EXPECT_FALSE(ui::LastDrawList().commands.empty());
}

}  // namespace
}  // namespace engine
