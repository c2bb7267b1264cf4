/*
 * Assembles the panels' shared widgets from the engine's UI factories, then dresses them with
 * sprites and with components that translate captions or play the click. Sprites come through Art,
 * which logs a failed lookup and returns null, so building carries on without the picture. The
 * interface art therefore has to be registered before a widget that uses it is built.
 */
#include "game/scene/layout.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/res/res.h"
#include "game/art/art_paths.h"
#include "game/art/interface_art.h"
#include "game/content/fp_music.h"
#include "game/content/text_node.h"

namespace game::scene {
using namespace engine;

GameObject* CreatePanel(const std::string& name, Transform* root) {
    // Inactive from creation, so a builder such as BuildDrawPanel can add components and fill in
    // their fields before the panel wakes.
    GameObject* panel = GameObject::CreateUI(name, root, false);
    panel->rectTransform()->Stretch();
    return panel;
}

Text* CreateLabel(const std::string& key, Transform* parent, Vec2 size, int fontSize, Vec4 colour,
                  TextAnchor alignment) {
    // The text starts empty because the key goes into the object's name, which is where TextNode
    // takes it from.
    Text* t = ui::CreateText(key, parent, "", size, fontSize, colour, alignment);
    t->gameObject()->AddComponent<TextNode>();
    return t;
}

std::shared_ptr<Sprite> Art(const char* path) {
    auto sprite = Resources::Load<Sprite>(path);
    if (!sprite) Log::Error("interface art \"", path, "\" is not registered");
    return sprite;
}

Button* CreateLabelButton(const std::string& name, const std::string& key, Transform* parent,
                          Vec2 size, Vec4 colour) {
    Button* b = ui::CreateButton(name, parent, "", size, colour);
    // Only an exact match with kTeal gives the secondary look; any other colour, the default
    // orange included, gets the primary one.
    art::StyleButton(
        *b, colour == ui::colours::kTeal ? art::ButtonKind::Secondary : art::ButtonKind::Primary);
    // The caption is the button's "Text" child; renamed to its key it translates itself.
    if (Transform* caption = b->transform()->Find("Text")) {
        caption->gameObject()->SetName(key);
        caption->gameObject()->AddComponent<TextNode>();
    }
    auto* sound = b->gameObject()->AddComponent<FP_BtnSound>();
    sound->audioClip = Resources::Load<AudioClip>("SFX/ui_button2");
    return b;
}

// The present font size becomes the upper limit, so set it before calling. The lower limit is
// capped by it to keep the range valid: a label of size 24 with the default minimum of 30 gets 24
// to 24.
void FitOnOneLine(Text* text, int minSize) {
    if (!text) return;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = text->fontSize;
    text->resizeTextMinSize = std::min(minSize, text->fontSize);
}

Text* Caption(Button* button) {
    // Taken by index because CreateLabelButton has renamed this child from "Text" to its language
    // key.
    Transform* child = button ? button->transform()->GetChild(0) : nullptr;
    return child ? child->gameObject()->GetComponent<Text>() : nullptr;
}

Image* CreateBackdrop(Transform* parent) {
    return ui::CreateStretchedImage("Backdrop", parent, Vec4{1, 1, 1, 1}, Art(art::kPanelBackdrop));
}

GameObject* CreateCard(const std::string& name, Transform* parent, Vec2 size, Vec2 position) {
    Image* card = ui::CreateImage(name, parent, size, Vec4{1, 1, 1, 1}, Art(art::kPanelCard));
    // Both anchors sit at the parent's centre, so position is an offset from there; a caller can
    // anchor the card elsewhere afterwards, as BuildDrawPanel does with its dialog.
    ui::SetRect(card->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return card->gameObject();
}

// The glyph takes 62 % of the side, 80.6 units at the default 130, and ignores presses so that
// they reach the face beneath it.
Button* CreateIconButton(const std::string& name, Transform* parent, const char* icon,
                         float size) {
    Image* face = ui::CreateImage(name, parent, {size, size}, ui::colours::kTeal);
    auto* b = face->gameObject()->AddComponent<Button>();
    b->targetGraphic = face;
    art::StyleButton(*b, art::ButtonKind::Secondary);
    // Lifted by half the darker bottom edge, so the glyph sits on the face.
    CreatePicture("Icon", face->transform(), icon, {size * 0.62f, size * 0.62f}, {0, 4});
    auto* sound = b->gameObject()->AddComponent<FP_BtnSound>();
    sound->audioClip = Resources::Load<AudioClip>("SFX/ui_button2");
    return b;
}

Image* CreatePicture(const std::string& name, Transform* parent, const char* path, Vec2 size,
                     Vec2 position) {
    Image* img = ui::CreateImage(name, parent, size, Vec4{1, 1, 1, 1}, Art(path));
    ui::SetRect(img->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    img->type = ImageType::Simple;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Slider* CreateProgressBar(const std::string& name, Transform* parent, Vec2 size) {
    Slider* bar = ui::CreateSlider(name, parent, size, Vec4{1, 1, 1, 1});
    if (Transform* track = bar->transform()->Find("Background")) {
        Image* img = track->gameObject()->GetComponent<Image>();
        img->sprite = Art(art::kBarTrack);
        img->type = ImageType::Sliced;
        // White leaves the track sprite's own colours untinted.
        img->color = Vec4{1, 1, 1, 1};
    }
    if (Transform* fill = bar->transform()->Find("Fill Area/Fill")) {
        Image* img = fill->gameObject()->GetComponent<Image>();
        img->sprite = Art(art::kBarFill);
        img->type = ImageType::Sliced;
    }
    // From here the bar is display only: code moves its value, and the handle is hidden because
    // there is nothing to drag.
    bar->SetInteractable(false);
    if (Transform* handle = bar->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    return bar;
}

}  // namespace game::scene
