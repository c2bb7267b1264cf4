#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

// Vertex alphas of every vertex in the list, in order.
std::vector<int> Alphas(const UiDrawList& list) {
    std::vector<int> out;
    for (const UiVertex& v : list.vertices) out.push_back(int(v.rgba & 0xFF));
    return out;
}

using CanvasTest = UiTest;

TEST_F(CanvasTest, ScaleMatchesWidthAndHeightHalfway) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {1080, 1920, 1.0f},
        {540, 960, 0.5f},
        {720, 1280, 2.0f / 3.0f},
        {1080, 2400, std::sqrt(2400.0f / 1920.0f)},  // a tall phone: a little larger, never cropped
        {1920, 1080, 1.0f},                          // landscape: the two ratios cancel out
        {1440, 1920, std::sqrt(1440.0f / 1080.0f)},
    };
    for (const Case& c : cases) {
        Canvas::SetScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // The canvas's rectangle is the screen in canvas units, and its world space is pixels.
        const Vec2 size = canvas->size();
        EXPECT_NEAR(size.x * c.scale, float(c.w), 1e-2f);
        ExpectRect(canvas->rectTransform()->rect(), -size.x / 2, -size.y / 2, size.x, size.y,
                   1e-2f);
        ExpectRect(canvas->rectTransform()->worldRect(), 0, 0, float(c.w), float(c.h), 1e-2f);
        const Vec2 p(123, 456);
        const Vec2 back = canvas->CanvasToScreen(canvas->ScreenToCanvas(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    Canvas::SetScreenSize(0, -5);  // nonsense sizes are taken as 1 × 1, never a division by zero
    EXPECT_TRUE(std::isfinite(canvas->scaleFactor()));
}

TEST_F(CanvasTest, AnchorsPlaceElementsInScreenPixels) {
    Canvas::SetScreenSize(540, 960);  // half the reference: every canvas unit is half a pixel
    GameObject* panel = GameObject::CreateUI("Panel", canvas->transform());
    // Stretched with a 60-unit margin on every side.
    ui::SetRect(panel->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {-120, -120});
    ExpectRect(panel->rectTransform()->worldRect(), 30, 30, 480, 900);
    // A 200 × 100 button in the top-right corner, its pivot at that corner, 60 units in.
    GameObject* corner = GameObject::CreateUI("Corner", panel->transform());
    ui::SetRect(corner->rectTransform(), {1, 1}, {1, 1}, {-60, -60}, {200, 100}, {1, 1});
    ExpectRect(corner->rectTransform()->worldRect(), 510 - 30 - 100, 930 - 30 - 50, 100, 50);
    // A bar stretched across the bottom, 80 units high.
    GameObject* bar = GameObject::CreateUI("Bar", panel->transform());
    ui::SetRect(bar->rectTransform(), {0, 0}, {1, 0}, {0, 0}, {0, 80}, {0.5f, 0});
    ExpectRect(bar->rectTransform()->worldRect(), 30, 30, 480, 40);
    // Resizing the screen moves everything with it.
    Canvas::SetScreenSize(1080, 1920);
    ExpectRect(bar->rectTransform()->worldRect(), 60, 60, 960, 80);
}

TEST_F(CanvasTest, DrawsInHierarchyOrderAndSkipsHiddenParts) {
    Image* back = Box("Back", {540, 960}, {400, 400}, nullptr, {1, 0, 0, 1});
    Image* front = Box("Front", {540, 960}, {200, 200}, nullptr, {0, 1, 0, 1});
    Image* child = Box("Child", {540, 960}, {50, 50}, back->transform(), {0, 0, 1, 1});
    UiDrawList list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 12u);
    // Back, then its child, then the later sibling on top.
    EXPECT_EQ(list.vertices[0].rgba, 0xFF0000FFu);
    EXPECT_EQ(list.vertices[4].rgba, 0x0000FFFFu);
    EXPECT_EQ(list.vertices[8].rgba, 0x00FF00FFu);
    EXPECT_NEAR(list.vertices[0].position.x, 340, 1e-3f);  // window pixels, bottom-left origin
    EXPECT_NEAR(list.vertices[0].position.y, 760, 1e-3f);

    front->SetEnabled(false);
    child->gameObject()->SetActive(false);
    list.Clear();
    canvas->BuildDrawList(list);
    EXPECT_EQ(list.vertices.size(), 4u);

    // Moving a sibling last puts it on top.
    front->SetEnabled(true);
    back->transform()->SetAsLastSibling();
    list.Clear();
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].rgba, 0x00FF00FFu);
}

TEST_F(CanvasTest, CanvasGroupAlphaMultipliesAndZeroDrawsNothing) {
    GameObject* panel = GameObject::CreateUI("Panel", canvas->transform());
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Image* img = Box("Img", {540, 960}, {100, 100}, panel->transform(), {1, 1, 1, 0.5f});
    GameObject* inner = GameObject::CreateUI("Inner", panel->transform());
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Box("Deep", {540, 960}, {100, 100}, inner->transform());
    UiDrawList list;
    canvas->BuildDrawList(list);
    EXPECT_EQ(Alphas(list), (std::vector<int>{64, 64, 64, 64, 64, 64, 64, 64}));  // 0.25 of 255
    innerGroup->ignoreParentGroups = true;
    list.Clear();
    canvas->BuildDrawList(list);
    EXPECT_EQ(list.vertices[4].rgba & 0xFF, 128u);
    group->alpha = 0;
    list.Clear();
    canvas->BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
    (void)img;
}

TEST_F(CanvasTest, RectMaskClipsAndCullsItsChildren) {
    Image* view = Box("View", {540, 960}, {200, 100}, nullptr, {0, 0, 0, 0.5f});
    view->gameObject()->AddComponent<RectMask>();
    Box("Inside", {540, 960}, {300, 300}, view->transform());
    Box("FarAway", {900, 1500}, {50, 50}, view->transform());
    Box("After", {100, 100}, {50, 50});
    UiDrawList list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.commands.size(),
              3u);  // the mask itself, its clipped child, the unclipped sibling
    EXPECT_FALSE(list.commands[0].clip);
    const UiDrawCommand& clipped = list.commands[1];
    EXPECT_TRUE(clipped.clip);
    EXPECT_EQ(clipped.clipX, 440);
    EXPECT_EQ(clipped.clipY, 910);
    EXPECT_EQ(clipped.clipW, 200);
    EXPECT_EQ(clipped.clipH, 100);
    EXPECT_EQ(clipped.indexCount, 6u);  // "FarAway" is culled
    EXPECT_FALSE(list.commands[2].clip);
}

TEST_F(CanvasTest, CanvasesDrawInSortOrder) {
    Canvas* top = ui::CreateCanvas("Top", 5);
    Canvas* bottom = ui::CreateCanvas("Bottom", -1);
    ui::CreateImage("A", top->transform(), {10, 10}, {1, 0, 0, 1});
    ui::CreateImage("B", bottom->transform(), {10, 10}, {0, 1, 0, 1});
    ui::CreateImage("C", canvas->transform(), {10, 10}, {0, 0, 1, 1});
    UiDrawList list;
    Canvas::BuildAllDrawLists(list);
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].rgba, 0x00FF00FFu);
    EXPECT_EQ(list.vertices[4].rgba, 0x0000FFFFu);
    EXPECT_EQ(list.vertices[8].rgba, 0xFF0000FFu);
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"A", "C", "B"}));
}

}  // namespace
}  // namespace engine::test
