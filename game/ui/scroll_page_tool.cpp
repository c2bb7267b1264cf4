/*
 * Turns drags on a horizontal scroll view into whole-page steps. Start takes a snapshot of the
 * grid's children and gives each a normalised position; the end of a drag, or a direct index,
 * picks a target from those positions, and Update eases the view towards it while no drag is in
 * progress. InitPageArray must run again when the grid's children change.
 */
#include "game/ui/scroll_page_tool.h"

#include <algorithm>
#include <cmath>

namespace game {
using namespace engine;

void ScrollPageTool::Awake() {
    scrollRect = gameObject()->GetComponent<ScrollRect>();
}

void ScrollPageTool::Start() {
    InitPageArray();
}

void ScrollPageTool::InitPageArray() {
    items.clear();
    if (RectTransform* grid = uUIGrid.Get())
        for (Transform* c : grid->children()) items.emplace_back(c);
    pageCount = int(items.size());
    pageArray.assign(size_t(pageCount), 0.0f);
    // Pages spread evenly from 0 to 1, so three pages give 0, 0.5 and 1. A single page gets 0,
    // which avoids dividing by zero.
    for (int i = 0; i < pageCount; ++i)
        pageArray[size_t(i)] = pageCount > 1 ? float(i) / float(pageCount - 1) : 0.0f;
}

void ScrollPageTool::Update() {
    if (isDrag) return;  // the view follows the finger on its own
    ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    // Capped at 1 so a long frame lands on the target instead of passing it: rate 8 over 0.2 s
    // gives 1.6, used as 1.
    float t = std::min(1.0f, scrollSpeed * Time::deltaTime());
    float now = sr->horizontalNormalizedPosition();
    sr->SetHorizontalNormalizedPosition(now + (targetPagePosition - now) * t);
}

void ScrollPageTool::OnBeginDrag(PointerEventData& eventData) {
    isDrag = true;
    startMouse_x = eventData.position.x;
}

void ScrollPageTool::OnEndDrag(PointerEventData& eventData) {
    isDrag = false;
    endMouse_x = eventData.position.x;
    float d = endMouse_x - startMouse_x;
    if (std::abs(d) > kPageSwipePixels) {
        if (d > 0)
            ToLeft();  // the finger moved right: the previous page
        else
            ToRight();
    }
}

void ScrollPageTool::ToLeft() {
    if (currentPage >= 1) {
        --currentPage;
        targetPagePosition = pageArray[size_t(currentPage)];
    }
}

void ScrollPageTool::ToRight() {
    if (currentPage < pageCount - 1) {
        ++currentPage;
        targetPagePosition = pageArray[size_t(currentPage)];
    }
}

void ScrollPageTool::SetCurrentPageIndex(int index) {
    if (index < 0 || index >= pageCount) return;  // out of range: keep the page
    currentPage = index;
    targetPagePosition = pageArray[size_t(index)];
}

}  // namespace game
