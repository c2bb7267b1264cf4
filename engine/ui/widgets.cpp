/*
 * Builds controls as small trees of UI objects and wires their parts together. The larger builders
 * rest on CreateImage and CreateText for the visible pieces, place them with SetRect, then give
 * the control component pointers to the rectangles or graphics it drives. The control sits on the
 * root object, so placing that one rectangle moves the whole tree.
 */
#include "engine/ui/widgets.h"

#include "engine/res/res.h"
#include "engine/ui/sprite_art.h"

namespace engine::ui {
// A null rectangle is ignored. On an axis where the anchors differ, size is added to the span
// between them, so a negative size makes an inset.
void SetRect(RectTransform* rt, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size, Vec2 pivot) {
    if (!rt) return;
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
}

Canvas* CreateCanvas(const std::string& name, int sortOrder) {
    GameObject* go = GameObject::CreateUI(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

Image* CreateImage(const std::string& name, Transform* parent, Vec2 size, Vec4 colour,
                   std::shared_ptr<Sprite> sprite) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetSizeDelta(size);
    // Read before the sprite is moved into the Image, since the moved-from pointer is empty
    // afterwards. A null sprite counts as having no border, so the image keeps its default type.
    const bool sliced = sprite && sprite->hasBorder();
    auto* img = go->AddComponent<Image>(std::move(sprite), colour);
    if (sliced) img->type = ImageType::Sliced;
    return img;
}

Image* CreateStretchedImage(const std::string& name, Transform* parent, Vec4 colour,
                            std::shared_ptr<Sprite> sprite) {
    Image* img = CreateImage(name, parent, {0, 0}, colour, std::move(sprite));
    img->rectTransform()->Stretch();
    return img;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vec2 size,
                 int fontSize, Vec4 colour, TextAnchor alignment) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetSizeDelta(size);
    auto* t = go->AddComponent<Text>(text, fontSize);
    t->color = colour;
    t->alignment = alignment;
    return t;
}

Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                     Vec2 size, Vec4 colour, Vec4 labelColour, int fontSize) {
    Image* bg = CreateImage(name, parent, size, colour, BuiltinSprite("Engine/UI/Button"));
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    b->pressedSink = 6;
    // With the default 400 × 140 button the label ends up 368 × 130: 16 units in from each side,
    // and from 10 units above the bottom to the top edge.
    Text* t = CreateText("Text", bg->transform(), label, {-24, -10}, fontSize, labelColour);
    t->rectTransform()->Stretch();
    // Inset from the sides, and lifted by half the darker bottom edge so the label sits on the
    // face.
    SetRect(t->rectTransform(), {0, 0}, {1, 1}, {0, 5}, {-32, -10});
    t->fontStyle = FontStyle::Bold;
    return b;
}

Slider* CreateSlider(const std::string& name, Transform* parent, Vec2 size, Vec4 fillColour) {
    GameObject* root = GameObject::CreateUI(name, parent);
    root->rectTransform()->SetSizeDelta(size);
    auto rounded = BuiltinSprite("Engine/UI/Rounded");
    // The track is 40% of the slider's height, centred vertically: 24 units for the default height
    // of 60.
    const float barH = size.y * 0.4f;
    Image* back =
        CreateImage("Background", root->transform(), {0, barH}, {0.8f, 0.8f, 0.8f, 1}, rounded);
    SetRect(back->rectTransform(), {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, barH});
    GameObject* fillArea = GameObject::CreateUI("Fill Area", root->transform());
    SetRect(fillArea->rectTransform(), {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, barH});
    Image* fill = CreateImage("Fill", fillArea->transform(), {0, 0}, fillColour, rounded);
    // Both x anchors and the width are 0, so the fill starts empty at the left end of the track,
    // at the track's full height.
    SetRect(fill->rectTransform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill->raycastTarget = false;
    // The slide area covers the whole slider rather than the thin track, so the handle can be
    // taller than the track.
    GameObject* slideArea = GameObject::CreateUI("Handle Slide Area", root->transform());
    slideArea->rectTransform()->Stretch();
    Image* handle = CreateImage("Handle", slideArea->transform(), {size.y, 0}, {1, 1, 1, 1},
                                BuiltinSprite("Engine/UI/Knob"));
    // The width is fixed at the slider's height while the y anchors span the slide area, which
    // gives a square of 60 × 60 by default.
    SetRect(handle->rectTransform(), {0, 0}, {0, 1}, {0, 0}, {size.y, 0});
    handle->preserveAspect = true;
    auto* s = root->AddComponent<Slider>();
    s->fillRect = fill->rectTransform();
    s->handleRect = handle->rectTransform();
    s->targetGraphic = handle;
    // The whole bar takes presses, not only the thin track.
    auto* hit = root->AddComponent<Image>(Vec4(0, 0, 0, 0));
    (void)hit;
    // Comes after fillRect and handleRect are assigned, so the slider has both rectangles to place
    // before it is returned.
    s->UpdateVisuals();
    return s;
}

Dropdown* CreateDropdown(const std::string& name, Transform* parent,
                         const std::vector<std::string>& options, Vec2 size) {
    Image* bg = CreateImage(name, parent, size, {1, 1, 1, 1}, BuiltinSprite("Engine/UI/Button"));
    auto* d = bg->gameObject()->AddComponent<Dropdown>();
    d->targetGraphic = bg;
    Text* label = CreateText("Label", bg->transform(), "", {0, 0}, 44, colours::kNavy,
                             TextAnchor::MiddleLeft);
    // With the default 600 × 120 box the label is 500 wide, from x = 30 to x = 530. The arrow
    // below is 60 wide and centred 40 from the right edge, so it runs from 530 to 590 and the two
    // meet without overlapping. Both are raised by 5 to sit on the button's face.
    SetRect(label->rectTransform(), {0, 0}, {1, 1}, {-20, 5}, {-100, -10});
    // One line: a long option shrinks (never below 30) rather than wrapping.
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 30;
    label->resizeTextMaxSize = 44;
    Text* arrow = CreateText("Arrow", bg->transform(), "\u25BC", {60, 80}, 32, colours::kNavy);
    SetRect(arrow->rectTransform(), {1, 0.5f}, {1, 0.5f}, {-40, 5}, {60, 80});
    // Set before the options are added, so AddOptions already finds the caption in place.
    d->captionText = label;
    d->AddOptions(options);
    return d;
}

ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vec2 size, bool horizontal,
                             bool vertical, Vec4 background) {
    Image* bg = CreateImage(name, parent, size, background);
    auto* sr = bg->gameObject()->AddComponent<ScrollRect>();
    GameObject* viewport = GameObject::CreateUI("Viewport", bg->transform());
    viewport->rectTransform()->Stretch();
    viewport->AddComponent<RectMask>();
    GameObject* content = GameObject::CreateUI("Content", viewport->transform());
    // The pivot is the same top-left corner as the anchors, so when the content is resized that
    // corner stays put and it grows rightwards and downwards. It starts at the view's own size.
    // Being a child of the viewport, it is clipped by the RectMask.
    SetRect(content->rectTransform(), {0, 1}, {0, 1}, {0, 0}, size, {0, 1});
    sr->viewport = viewport->rectTransform();
    sr->content = content->rectTransform();
    sr->horizontal = horizontal;
    sr->vertical = vertical;
    return sr;
}

}  // namespace engine::ui
