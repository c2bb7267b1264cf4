/*
 * Drives a pager over a horizontal ScrollRect and checks which page it targets and how the view
 * moves there. The helper Make builds canvas, view, content and pages, then runs one frame, so
 * tests receive a pager that has already counted its pages. Swipe feeds it a drag by hand, with no
 * input system involved. Page turns show up at once in the index and target position, while the
 * scroll position follows over later frames.
 */
#include "game/ui/scroll_page_tool.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class ScrollPageToolTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    // A 400-wide view over `pages` pages of 400 each.
    ScrollPageTool* Make(int pages) {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->rectTransform()->SetSizeDelta({1080, 1920});
        // The view starts inactive so that content and uUIGrid are assigned before the components
        // wake.
        GameObject* view = GameObject::CreateUI("View", canvas->transform(), false);
        view->rectTransform()->SetSizeDelta({400, 300});
        GameObject* content = GameObject::CreateUI("Content", view->transform());
        RectTransform* c = content->rectTransform();
        c->SetAnchors({0, 0.5f}, {0, 0.5f});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({400.0f * float(pages), 300});
        for (int i = 0; i < pages; ++i) {
            RectTransform* p =
                GameObject::CreateUI("Page" + std::to_string(i), content->transform())
                    ->rectTransform();
            p->SetAnchors({0, 0.5f}, {0, 0.5f});
            p->SetSizeDelta({400, 300});
            // Page centres lie at 200, 600, 1000 and so on from the content's left edge, so
            // neighbouring pages touch without overlapping.
            p->SetAnchoredPosition({200 + 400.0f * float(i), 0});
        }
        auto* sr = view->AddComponent<ScrollRect>();
        sr->content = c;
        sr->vertical = false;
        auto* pager = view->AddComponent<ScrollPageTool>();
        pager->uUIGrid = c;
        view->SetActive(true);
        scene.RunFrame(1.0f / 60);  // Start collects the pages
        return pager;
    }
    // Just the start and end positions count here: no drag events are sent in between, and from -
    // to is the distance to the left.
    void Swipe(ScrollPageTool* p, float from, float to) {
        PointerEventData e;
        e.position = {from, 500};
        p->OnBeginDrag(e);
        e.position = {to, 500};
        p->OnEndDrag(e);
    }
    Scene scene;
};

TEST_F(ScrollPageToolTest, PagesSpreadEvenlyFromZeroToOne) {
    auto* p = Make(5);
    EXPECT_EQ(p->GetTotalPages(), 5);
    EXPECT_EQ(p->pageArray, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    // A single page has no span to divide by, and its position must still come out as 0.
    EXPECT_EQ(Make(1)->pageArray, std::vector<float>{0});
}

TEST_F(ScrollPageToolTest, EveryChildOfTheContentIsAPageInactiveAndPlainOnesToo) {
    auto* p = Make(2);
    Transform* content = p->uUIGrid.Get();
    GameObject::CreateUI("Hidden", content, false);
    GameObject::Create("Plain", content);
    // The new children arrived after Start, so the pages must be collected again. The result is 4,
    // not 2 + 4, because the old list is replaced.
    p->InitPageArray();
    EXPECT_EQ(p->GetTotalPages(), 4);
    EXPECT_EQ(p->items.size(), 4u);
    EXPECT_EQ(p->items[3]->gameObject()->name(), "Plain");
    EXPECT_EQ(p->pageArray, (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));
}

TEST_F(ScrollPageToolTest, OnlyASwipeOfMoreThanSeventyPixelsTurnsThePage) {
    auto* p = Make(3);
    Swipe(p, 500, 430);  // exactly 70 to the left
    EXPECT_EQ(p->GetCurrentPageIndex(), 0);
    Swipe(p, 500, 429);  // 71
    EXPECT_EQ(p->GetCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(p->targetPagePosition, 0.5f);
    Swipe(p, 400, 500);  // finger right: back a page
    EXPECT_EQ(p->GetCurrentPageIndex(), 0);
}

TEST_F(ScrollPageToolTest, TheEndsDoNotTurnFurther) {
    auto* p = Make(3);
    Swipe(p, 400, 600);
    EXPECT_EQ(p->GetCurrentPageIndex(), 0);
    p->SetCurrentPageIndex(2);
    Swipe(p, 600, 400);
    EXPECT_EQ(p->GetCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(p->targetPagePosition, 1);
}

TEST_F(ScrollPageToolTest, TheViewGlidesAnEighthOfTheRestEachFrameAtSixtyFrames) {
    auto* p = Make(3);
    p->SetCurrentPageIndex(2);
    float before = p->scrollRect->horizontalNormalizedPosition();
    scene.RunFrame(1.0f / 60);
    float after = p->scrollRect->horizontalNormalizedPosition();
    // The step is the remaining distance times 8 * dt. From 0 towards 1 that is 8/60, about 0.133,
    // and later steps shrink with the distance left.
    EXPECT_NEAR(after - before, (1 - before) * 8.0f / 60.0f, 1e-3);
    for (int i = 0; i < 240; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_NEAR(p->scrollRect->horizontalNormalizedPosition(), 1, 1e-3);
}

}  // namespace
