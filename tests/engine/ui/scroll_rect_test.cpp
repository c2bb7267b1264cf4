#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// A horizontal pager: three 600-unit pages in a 600 × 400 view.
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        scroll = ui::CreateScrollView("Pages", canvas->transform(), {600, 400}, true, false);
        scroll->content->SetSizeDelta({1800, 400});
        centre = scroll->rectTransform()->worldRect().center();
    }
    ScrollRect* scroll = nullptr;
    Vec2 centre;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheEndsAndRoundTrips) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        scroll->SetHorizontalNormalizedPosition(t);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), t, 1e-4f);
        EXPECT_NEAR(scroll->content->anchoredPosition().x, -1200 * t, 1e-2f);  // 1200 units hidden
    }
    // Vertical: 1 is the top, as lists open.
    ScrollRect* list = ui::CreateScrollView("List", canvas->transform(), {400, 600}, false, true);
    list->content->SetSizeDelta({400, 1800});
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-4f);
    list->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(list->content->anchoredPosition().y, 1200, 1e-2f);
    // Content smaller than the view has nowhere to go.
    scroll->content->SetSizeDelta({300, 400});
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndNotifiesListeners) {
    int begins = 0, drags = 0, ends = 0;
    std::vector<Vec2> positions;
    scroll->onBeginDrag.AddListener([&](PointerEventData&) { ++begins; });
    scroll->onDrag.AddListener([&](PointerEventData&) { ++drags; });
    scroll->onEndDrag.AddListener([&](PointerEventData&) { ++ends; });
    scroll->onValueChanged.AddListener([&](Vec2 p) { positions.push_back(p); });
    scroll->inertia = false;
    Drag(centre, centre - Vec2(300, 0), 5);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(drags, 5);
    EXPECT_EQ(ends, 1);
    // The content follows the finger from where the drag began (the first 60-unit step, past
    // the threshold), so it never jumps when the drag takes over.
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -240, 0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.2f, 1e-3f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back().x, 0.2f, 1e-3f);
    // Vertical movement of a horizontal view does nothing to it.
    Drag(centre, centre + Vec2(0, 200), 3);
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndElasticitySpringsBack) {
    // A quick swipe left keeps moving after the release, then slows to a stop.
    Drag(centre, centre - Vec2(200, 0), 4);
    const float released = scroll->content->anchoredPosition().x;
    Step(10);
    const float later = scroll->content->anchoredPosition().x;
    EXPECT_LT(later, released - 20);
    Step(240);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));

    // Pulled past the start, it stretches less than the finger and springs back to the end.
    scroll->SetHorizontalNormalizedPosition(0);
    Down(centre);
    MoveTo(centre + Vec2(100, 0));
    MoveTo(centre + Vec2(300, 0));
    const float pulled = scroll->content->anchoredPosition().x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 300);
    Up(centre + Vec2(300, 0));
    Step(60);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 0, 0.5f);

    // Clamped never leaves the range.
    scroll->movementType = MovementType::Clamped;
    Drag(centre, centre + Vec2(300, 0), 3);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::test
