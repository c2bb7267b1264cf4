#pragma once
// ScrollPageTool: turns a horizontal scroll view into a paged one. A swipe of more than 70 pixels
// moves to the neighbouring page; with the finger up the view glides to the current page.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

class ScrollPageTool : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IEndDragHandler {
public:
    /// Swipes longer than this many pixels turn the page.
    static constexpr float kPageSwipePixels = 70;

    engine::Ref<engine::GameObject> m_Parent_Obj;  ///< scene setting, not read
    float scrollSpeed = 8;                         ///< glide rate per second. = 8
    engine::Ref<engine::RectTransform> uUIGrid;    ///< the content; each child is one page
    engine::Ref<engine::ScrollRect> scrollRect;    ///< found on the same object at creation
    std::vector<float> pageArray;                  ///< normalised position of each page
    float targetPagePosition = 0;
    bool isDrag = false;
    int pageCount = 0;
    int currentPage = 0;
    std::vector<engine::Ref<engine::Transform>> items;  ///< the pages, in child order
    float startMouse_x = 0;                             ///< pixels
    float endMouse_x = 0;                               ///< pixels

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void InitPageArray();
    void ToLeft();
    void ToRight();
    int GetCurrentPageIndex() const { return currentPage; }
    /// The caller passes a valid index.
    void SetCurrentPageIndex(int index);
    int GetTotalPages() const { return pageCount; }
    void OnShowCurPages() {}
};

/// The same paging for the equipment screen's scroll views.
class UI_Equip_ScrollPage : public ScrollPageTool {};

}  // namespace game
