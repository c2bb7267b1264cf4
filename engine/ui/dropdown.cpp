/*
 * Keeps a chosen index within the option list, mirrors it in the caption, and builds a temporary
 * list of buttons to change it. Show creates a full-canvas blocker and then the list, both as
 * children of the root canvas. A row press goes through Pick, and a press on the blocker goes to
 * Hide. Value changes run through Set, except that ClearOptions resets the index directly without
 * notifying.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/res/res.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// The full-screen catcher under an open list: a press anywhere outside the list closes it.
class DropdownBlocker : public Component, public IPointerDownHandler {
public:
    explicit DropdownBlocker(Ref<Dropdown> owner) : owner_(owner) {}
    void OnPointerDown(PointerEventData&) override {
        // If the dropdown is already gone, nobody else would remove the blocker, so it destroys
        // itself rather than go on swallowing presses.
        if (Dropdown* d = owner_.Get())
            d->Hide();
        else
            Destroy(gameObject());
    }

private:
    Ref<Dropdown> owner_;
};

// Null when the top-most ancestor has no Canvas.
Transform* RootCanvasTransform(GameObject* go) {
    Transform* top = go->transform()->root();
    return top->gameObject()->GetComponent<Canvas>() ? top : nullptr;
}

}  // namespace

// The value and caption are updated before the listeners run, so they read the new state. With 4
// options, 9 becomes 3; without options the index is 0.
void Dropdown::Set(int v, bool notify) {
    const int count = int(options.size());
    v = count == 0 ? 0 : std::clamp(v, 0, count - 1);
    const bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The range is checked because options is public and may have been shortened since value_ was
    // set.
    const DropdownOption* o =
        value_ >= 0 && value_ < int(options.size()) ? &options[size_t(value_)] : nullptr;
    if (Text* t = captionText.Get()) t->text = o ? o->text : std::string();
    if (Image* img = captionImage.Get()) {
        img->sprite = o ? o->image : nullptr;
        img->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    // Past this point there is at least one option, and no earlier list whose Refs would be
    // overwritten.
    if (IsExpanded() || !IsInteractable() || options.empty()) return;
    RectTransform* self = gameObject()->rectTransform();
    Transform* host = RootCanvasTransform(gameObject());
    if (!self || !host || !host->isRect()) {
        Log::Warning("Dropdown ", gameObject()->name(),
                     " is not under a Canvas; its list cannot open");
        return;
    }
    auto* canvasRt = static_cast<RectTransform*>(host);
    const Rect canvasRect = canvasRt->rect();

    // The blocker covers the whole canvas; the list goes above it, both above everything else.
    GameObject* blocker = GameObject::CreateUI("Blocker", host);
    blocker->rectTransform()->Stretch();
    // Fully transparent, but hit testing looks only at graphics, so without an image the blocker
    // would take no presses.
    blocker->AddComponent<Image>(Vec4(0, 0, 0, 0));
    blocker->AddComponent<DropdownBlocker>(Ref<Dropdown>(this));
    blocker_ = blocker;

    // Where the dropdown is, in the canvas's units.
    Vec3 corners[4];
    self->GetWorldCorners(corners);
    const Vec3 bl = canvasRt->InverseTransformPoint(corners[0]);
    const Vec3 tr = canvasRt->InverseTransformPoint(corners[2]);
    const float width = tr.x - bl.x;
    const int count = int(options.size());
    // Ten options with the default limit of 6 show 6 rows, so the height is 6 * 110 + 24 = 684.
    const int visible = std::clamp(maxVisibleItems, 1, std::max(1, count));
    const float pad = 12;
    const float height = float(visible) * itemHeight + 2 * pad;
    // Below the dropdown, or above it when there is no room below.
    float top = bl.y - 8;
    // top is the list's upper edge. On a canvas from y = -960 to 960, a dropdown from -500 to -400
    // with height 684 would reach down to -1192, so top moves to -400 + 8 + 684 = 292. If neither
    // side has room, the list stays below.
    if (top - height < canvasRect.y + 20 && tr.y + 8 + height <= canvasRect.y + canvasRect.height)
        top = tr.y + 8 + height;

    auto sprite = listSprite ? listSprite : BuiltinSprite("Engine/UI/Rounded");
    GameObject* list = GameObject::CreateUI("Dropdown List", host);
    // Centre anchors fit coordinates measured from the canvas's pivot, which root layout puts at
    // its centre; the list's own pivot is its top edge, so it hangs down from top.
    ui::SetRect(list->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {(bl.x + tr.x) * 0.5f, top},
                {width, height}, {0.5f, 1});
    auto* bg = list->AddComponent<Image>(sprite, listColor);
    bg->type = ImageType::Sliced;
    list_ = list;

    ScrollRect* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = count > visible;
    scroll->movementType = MovementType::Clamped;
    GameObject* viewport = GameObject::CreateUI("Viewport", list->transform());
    // Stretched to the list with a negative size delta, which leaves pad units free on every side.
    ui::SetRect(viewport->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {-2 * pad, -2 * pad});
    viewport->AddComponent<RectMask>();
    GameObject* content = GameObject::CreateUI("Content", viewport->transform());
    ui::SetRect(content->rectTransform(), {0, 1}, {1, 1}, {0, 0}, {0, float(count) * itemHeight},
                {0.5f, 1});
    scroll->viewport = viewport->rectTransform();
    scroll->content = content->rectTransform();

    const Text* caption = captionText.Get();
    const int fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 44;
    for (int i = 0; i < count; ++i) {
        const std::string& label = options[size_t(i)].text;
        GameObject* item =
            GameObject::CreateUI("Item " + std::to_string(i) + ": " + label, content->transform());
        ui::SetRect(item->rectTransform(), {0, 1}, {1, 1}, {0, -float(i) * itemHeight},
                    {0, itemHeight}, {0.5f, 1});
        auto* img = item->AddComponent<Image>(i == value_ ? selectedItemColor : itemColor);
        auto* button = item->AddComponent<Button>();
        button->targetGraphic = img;
        button->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
        Ref<Dropdown> self(this);
        // Captures a Ref instead of this, so a press arriving after the dropdown is destroyed does
        // nothing.
        button->onClick.AddListener([self, i] {
            if (Dropdown* d = self.Get()) d->Pick(i);
        });
        Text* t = ui::CreateText("Text", item->transform(), label, {0, 0}, fontSize, itemTextColor,
                                 TextAnchor::MiddleLeft);
        // From 20 units in on the left to the check mark's column on the right; a long option
        // shrinks to fit on its line (never below 30).
        ui::SetRect(t->rectTransform(), {0, 0}, {1, 1}, {-25, 0}, {-90, 0});
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->resizeTextForBestFit = true;
        // Keeps the minimum from exceeding the maximum when the font size is below 30.
        t->resizeTextMinSize = std::min(30, fontSize);
        t->resizeTextMaxSize = fontSize;
        if (i == value_) {
            Text* mark = ui::CreateText("Check", item->transform(), "\u2713", {50, 60}, fontSize,
                                        itemTextColor);
            // Centred 35 units in from the right edge and 50 wide, it spans 60 to 10 units from
            // that edge, inside the 70 the label leaves free.
            ui::SetRect(mark->rectTransform(), {1, 0.5f}, {1, 0.5f}, {-35, 0}, {50, 60});
        }
    }
    // Open with the current option in view.
    if (count > visible) {
        // 1 is the top of the list. With 10 options, 6 visible and value 2, t = 1 - 2/4 = 0.5,
        // which scrolls two rows and puts the current option first; values from 4 up give 0, the
        // bottom.
        const float t = 1.0f - std::clamp(float(value_) / float(count - visible), 0.0f, 1.0f);
        scroll->SetVerticalNormalizedPosition(t);
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) Destroy(l);
    if (GameObject* b = blocker_.Get()) Destroy(b);
    // Destroys are deferred to the end of the frame, so the Refs are cleared here to make
    // IsExpanded false at once. A repeated call finds them empty and does nothing.
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::Pick(int index) {
    // Closes first, so an onValueChanged listener finds the list shut and may open it again.
    Hide();
    SetValue(index);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the root canvas, not under the dropdown, so they would stay
    // on screen without this.
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace engine
