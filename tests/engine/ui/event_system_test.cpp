#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Logs every pointer event it receives as "<name>:<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { drags++; }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    int drags = 0;

private:
    void Add(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* log_;
};

// Only the begin and end of drags, as a pager beside a scroll view listens.
class DragEnds : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& e) override { begins.push_back(e.position.x); }
    void OnEndDrag(PointerEventData& e) override { ends.push_back(e.position.x); }
    std::vector<float> begins, ends;
};

using EventSystemTest = UiTest;

TEST_F(EventSystemTest, RaycastAllListsTargetsTopMostFirst) {
    Image* back = Box("Back", {540, 960}, {600, 600});
    Box("Child", {540, 960}, {100, 100}, back->transform());
    Box("Front", {600, 960}, {300, 300});
    Box("Elsewhere", {100, 100}, {50, 50});
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"Front", "Child", "Back"}));
    EXPECT_EQ(HitNames({300, 960}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(HitNames({1000, 100}).empty());

    const auto& all = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_GT(all[0].depth, all[1].depth);
    EXPECT_EQ(all[0].canvas.Get(), canvas);
}

TEST_F(EventSystemTest, HiddenDisabledAndPassThroughElementsTakeNoPresses) {
    Image* a = Box("Inactive", {540, 960}, {100, 100});
    Image* b = Box("Disabled", {540, 960}, {100, 100});
    Image* c = Box("NoTarget", {540, 960}, {100, 100});
    Image* d = Box("InGroup", {540, 960}, {100, 100});
    Image* e = Box("Zoomed", {540, 960}, {100, 100});
    Text* label = ui::CreateText("Label", canvas->transform(), "text", {100, 100});
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    c->raycastTarget = false;
    d->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    e->transform()->SetLocalScale({0, 0, 0});  // the first frame of a zoom-in
    EXPECT_TRUE(HitNames({540, 960}).empty());
    EXPECT_FALSE(label->raycastTarget);  // labels do not steal presses from their buttons
    // Rotation is respected: a square turned 45 degrees no longer covers its old corner.
    e->transform()->SetLocalScale({1, 1, 1});
    e->transform()->SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"Zoomed"}));
    EXPECT_TRUE(HitNames({588, 1008}).empty());
}

TEST_F(EventSystemTest, MasksClipPresses) {
    Image* view = Box("View", {540, 960}, {200, 200});
    view->gameObject()->AddComponent<RectMask>();
    Box("Row", {540, 960}, {800, 50}, view->transform());
    EXPECT_EQ(HitNames({620, 960}), (std::vector<std::string>{"Row", "View"}));
    EXPECT_TRUE(HitNames({900, 960}).empty());  // the row runs on outside, but is cut off there
}

TEST_F(EventSystemTest, PressReleaseAndClickBubbleToTheFirstHandler) {
    std::vector<std::string> log;
    Image* panel = Box("Panel", {540, 960}, {600, 600});
    panel->gameObject()->AddComponent<Recorder>(&log);
    Image* icon = Box("Icon", {540, 960}, {100, 100}, panel->transform());
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click"}));

    // A press that ends elsewhere is no click (the panel, a drag handler too, was dragged).
    log.clear();
    Down({540, 960});
    MoveTo({100, 100});
    Up({100, 100});
    EXPECT_EQ(log,
              (std::vector<std::string>{"Panel:down", "Panel:begin", "Panel:up", "Panel:end"}));

    // The icon handling clicks itself stops the bubbling; a graphic without handlers in front
    // (a backdrop) blocks everything behind it.
    log.clear();
    icon->gameObject()->AddComponent<Recorder>(&log);
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Icon:down", "Icon:up", "Icon:click"}));
    log.clear();
    Box("Backdrop", {540, 960}, {1080, 1920}, nullptr, {0, 0, 0, 0.55f});
    Tap({540, 960});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable) {
    Button* behind = ui::CreateButton("Behind", canvas->transform(), "Behind");
    Button* b = ui::CreateButton("Play", canvas->transform(), "Play");
    int clicks = 0, behindClicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    behind->onClick.AddListener([&] { ++behindClicks; });
    Tap({540, 960});  // on the label: it is no target, so the button takes it
    EXPECT_EQ(clicks, 1);

    b->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 0);  // a disabled button still covers what lies behind

    b->SetInteractable(true);
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;

    b->gameObject()->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(behindClicks, 1);  // hidden, it lets presses through

    // A text that is itself the button takes presses, unlike a label.
    Text* link = ui::CreateText("Link", canvas->transform(), "Privacy", {300, 80});
    link->rectTransform()->SetAnchoredPosition({0, -400});
    int linkClicks = 0;
    link->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++linkClicks; });
    Tap({540, 560});
    EXPECT_EQ(linkClicks, 1);

    b->gameObject()->SetActive(true);
    b->onClick.RemoveAllListeners();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragBeyondTheThresholdGoesToTheScrollViewAndCancelsTheClick) {
    ScrollRect* scroll = ui::CreateScrollView("List", canvas->transform(), {600, 400}, true, false);
    scroll->content->SetSizeDelta({1800, 400});
    auto* ends = scroll->gameObject()->AddComponent<DragEnds>();
    std::vector<std::string> log;
    Button* cell = ui::CreateButton("Cell", scroll->content.Get(), "Cell", {300, 300});
    ui::SetRect(cell->rectTransform(), {0, 0.5f}, {0, 0.5f}, {300, 0}, {300, 300});
    int clicks = 0;
    cell->onClick.AddListener([&] { ++clicks; });
    const Vec2 p = cell->rectTransform()->worldRect().center();

    // A wobble under the threshold is still a click.
    Down(p);
    MoveTo(p + Vec2(6, 3));
    Up(p + Vec2(6, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ends->begins.empty());

    // A swipe scrolls: no click, the button lets go at once, the pager hears begin and end.
    Down(p);
    MoveTo(p - Vec2(15, 0));
    EXPECT_FALSE(cell->IsPressed());
    EXPECT_TRUE(scroll->isDragging());
    MoveTo(p - Vec2(200, 0));
    Up(p - Vec2(200, 0));
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(ends->begins.size(), 1u);
    ASSERT_EQ(ends->ends.size(), 1u);
    EXPECT_FLOAT_EQ(ends->ends[0], p.x - 200);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.1f);
}

TEST_F(EventSystemTest, DragThresholdScalesWithTheCanvas) {
    EXPECT_FLOAT_EQ(events->DragThresholdPixels(), 10);
    Canvas::SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(events->DragThresholdPixels(), 5);
    EXPECT_EQ(EventSystem::current(), events);
}

TEST_F(EventSystemTest, DragEventsFollowTheGesture) {
    std::vector<std::string> log;
    Image* pad = Box("Pad", {540, 960}, {400, 400});
    auto* rec = pad->gameObject()->AddComponent<Recorder>(&log);
    Drag({500, 960}, {600, 960}, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:begin", "Pad:up", "Pad:end"}));
    EXPECT_EQ(rec->drags, 4);  // one per frame of movement
    // Deactivating the target mid-gesture ends it without a click and without a crash.
    log.clear();
    Down({540, 960});
    pad->gameObject()->SetActive(false);
    Up({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down"}));
}

}  // namespace
}  // namespace engine::test
