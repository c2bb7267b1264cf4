// UI_Play's layout: the city fills the screen. Along the top, the pause button at the left, the
// target strip in the middle (each group's sketch with its kill counter) and the gift and
// equipment buttons at the right; the bullets sit at the bottom left above the banner and the
// round start-shooting button at the bottom centre, within thumb reach. The scope overlay (the
// equipped scope's mask and reticle, square at the screen's width, black above and below) lies
// under all of these, so the counters stay readable while aiming; the close-scope button takes
// the gift button's corner while the scope is up.
//
// Everything the shooting screen finds by name under the finger (the start-shooting image, the
// close-scope button) is the top-most raycast target there: its own pictures and labels take no
// presses.
#include <array>
#include <vector>

#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/art_paths.h"
#include "game/content/fp_music.h"
#include "game/scene/draw_set.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/scope_recoil.h"
#include "game/screens/ui_play.h"
#include "game/screens/ui_play_target_img.h"

namespace game::scene {
using namespace engine;

namespace {

constexpr char kBulletSlotTemplate[] = "UI/Play/BulletSlot";
constexpr float kBulletSlot = 84;
/// Above the bottom banner (about 160 pixels of a 1080-wide screen).
constexpr float kAboveBanner = 200;
const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kShade{0, 0, 0, 0.45f};

/// Keeps the scope's pictures square at the width of the screen, centred, and the bands above
/// and below them black, whatever the screen's shape. While the scope is up, only its lens
/// shows the city: the camera is told so, and shades nothing under the mask and the bands.
class ScopeFit : public Component {
public:
    Ref<RectTransform> mask, reticle, top, bottom;
    Ref<Camera> camera;
    void LateUpdate() override {
        const Rect area = gameObject()->rectTransform()->rect();
        const float side = std::min(area.width, area.height);
        const float band = std::max(0.0f, (area.height - side) * 0.5f) + 2;  // overlap the edge
        for (RectTransform* r : {mask.Get(), reticle.Get()})
            if (r) ui::SetRect(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
        if (RectTransform* r = top.Get()) ui::SetRect(r, {0, 1}, {1, 1}, {0, 0}, {0, band}, {0.5f, 1});
        if (RectTransform* r = bottom.Get())
            ui::SetRect(r, {0, 0}, {1, 0}, {0, 0}, {0, band}, {0.5f, 0});
        Camera* cam = camera.Get();
        if (!cam) return;
        RectTransform* lens = mask.Get();
        // A screen wider than tall leaves the city showing beside the square.
        if (!lens || area.width > side + 0.5f) {
            cam->visibleRect = {};
            return;
        }
        // The mask is opaque outside its lens; a few of the picture's pixels more for the
        // soft edge and the filtering.
        const Rect onScreen = lens->worldRect();  // screen pixels
        const float radius = onScreen.width * (art::kScopeLensRadius + 3) / art::kScopeSpriteSize;
        const Vec2 c = onScreen.center();
        cam->visibleRect = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
    }
    void OnDisable() override {
        if (Camera* cam = camera.Get()) cam->visibleRect = {};
    }
};

/// The music of play while the panel is up; the menus' music again after it.
class PlayMusic : public Component {
public:
    void OnEnable() override {
        if (FP_Music::instance) FP_Music::instance->OnPlay_BGM_Game();
    }
    void OnDisable() override {
        if (FP_Music::instance) FP_Music::instance->OnBGMInit();
    }
};

/// One bullet of the icon row: child 0 the empty place, child 1 the loaded round.
GameObject* BuildBulletSlot(Transform* parent) {
    GameObject* slot = GameObject::CreateUI("BulletSlot", parent, false);
    slot->rectTransform()->SetSizeDelta({kBulletSlot, kBulletSlot});
    Image* empty = CreatePicture("Empty", slot->transform(), art::kIconBullet,
                                 {kBulletSlot, kBulletSlot});
    empty->color = {0.1f, 0.12f, 0.2f, 0.55f};
    CreatePicture("Loaded", slot->transform(), art::kIconBullet, {kBulletSlot, kBulletSlot});
    slot->SetActive(true);
    return slot;
}

Text* WhiteLabel(const std::string& key, Transform* parent, Vec2 size, int fontSize) {
    Text* t = CreateLabel(key, parent, size, fontSize, kWhite);
    t->fontStyle = FontStyle::Bold;
    FitOnOneLine(t);
    return t;
}

/// Lays the bullet row's slots out side by side, copies added for a larger magazine included.
class BulletRowLayout : public Component {
public:
    void LateUpdate() override {
        Transform* t = transform();
        if (t->childCount() == laidOut_) return;
        laidOut_ = t->childCount();
        for (int i = 0; i < laidOut_; ++i)
            ui::SetRect(t->GetChild(i)->gameObject()->rectTransform(), {0, 0.5f}, {0, 0.5f},
                        {float(i) * kBulletSlot, 0}, {kBulletSlot, kBulletSlot}, {0, 0.5f});
    }

private:
    int laidOut_ = -1;
};

constexpr float kSlotWidth = 170, kSlotHeight = 292, kSlotGap = 22;

/// Centres the strip's shown slots side by side (a level of one group shows one in the middle).
class StripLayout : public Component {
public:
    void LateUpdate() override {
        Transform* t = transform();
        std::vector<Transform*> shown;
        for (Transform* c : t->children())
            if (c->gameObject()->activeSelf()) shown.push_back(c);
        const float first = -(float(shown.size()) - 1) * (kSlotWidth + kSlotGap) * 0.5f;
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i]->gameObject()->rectTransform()->SetAnchoredPosition(
                {first + float(i) * (kSlotWidth + kSlotGap), 0});
    }
};

/// A slot of the target strip: child 0 the sketch, child 1 the counter chip (its child 0 the
/// text), child 2 the done mark.
GameObject* BuildTargetSlot(Transform* strip, int index,
                            const std::shared_ptr<RenderTexture>& sketch) {
    constexpr float w = kSlotWidth, h = kSlotHeight;
    GameObject* slot = GameObject::CreateUI("TargetImg_" + std::to_string(index), strip);
    ui::SetRect(slot->rectTransform(), {0.5f, 1}, {0.5f, 1}, {(float(index) - 1) * (w + 22), 0},
                {w, h}, {0.5f, 1});
    auto* card = slot->AddComponent<Image>(kWhite);
    card->sprite = Art(art::kCellOwned);
    card->type = ImageType::Sliced;
    card->raycastTarget = false;

    auto* picture = GameObject::CreateUI("Picture", slot->transform())->AddComponent<RawImage>();
    ui::SetRect(picture->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -10}, {140, 249}, {0.5f, 1});
    picture->raycastTarget = false;
    if (sketch) {
        picture->texture = sketch->colorTexture();
        picture->uvRect = kMannequinPictureUv;
    } else {
        picture->color = {0.86f, 0.90f, 0.95f, 1};
    }

    Image* chip = ui::CreateImage("Count", slot->transform(), {130, 58}, kWhite, Art(art::kPanelChip));
    ui::SetRect(chip->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, -14}, {130, 58}, {0.5f, 0});
    chip->raycastTarget = false;
    Text* count = ui::CreateText("Num", chip->transform(), "0/1", {130, 58}, kSmallSize + 4, kWhite);
    count->fontStyle = FontStyle::Bold;
    count->rectTransform()->Stretch();

    GameObject* done = GameObject::CreateUI("Done", slot->transform());
    ui::SetRect(done->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {130, 130});
    Image* disc = ui::CreateImage("Disc", done->transform(), {130, 130}, {1, 1, 1, 0.85f},
                                  Resources::Load<Sprite>("Engine/UI/Circle"));
    disc->raycastTarget = false;
    CreatePicture("Check", done->transform(), art::kIconCheck, {100, 100});
    done->SetActive(false);

    slot->AddComponent<UI_Play_TargetImg>();
    return slot;
}

}  // namespace

GameObject* BuildPlayPanel(Transform* root, GameObject* mainCamera,
                           const std::array<std::shared_ptr<RenderTexture>, 3>& sketches) {
    Scene::RegisterTemplate(kBulletSlotTemplate, BuildBulletSlot);
    GameObject* panel = CreatePanel("UI_Play", root);
    Transform* p = panel->transform();
    auto* play = panel->AddComponent<UI_Play>();

    // ---- Under everything: the aiming cross and the scope overlay ----
    Image* aim = CreatePicture("AimAt_Img", p, art::kIconCrosshair, {150, 150});
    aim->color = {1, 1, 1, 0.9f};

    GameObject* scope = GameObject::CreateUI("Shooting", p);
    scope->rectTransform()->Stretch();
    auto* fit = scope->AddComponent<ScopeFit>();
    Image* mask = ui::CreateImage("Shooting_Bg_Img", scope->transform(), {1080, 1080}, kWhite);
    mask->type = ImageType::Simple;
    mask->skipClearTiles = true;  // the lens is clear glass in the middle
    mask->raycastTarget = false;
    Image* reticle = ui::CreateImage("Shooting_Img", scope->transform(), {1080, 1080}, kWhite);
    reticle->type = ImageType::Simple;
    reticle->skipClearTiles = true;  // thin lines over clear glass
    reticle->raycastTarget = false;
    // The bands are the mask's own dark, so the square's edge does not show.
    const Vec4 tube{0.024f, 0.031f, 0.051f, 1};
    Image* top = ui::CreateImage("Band_Top", scope->transform(), {1080, 420}, tube);
    Image* bottom = ui::CreateImage("Band_Bottom", scope->transform(), {1080, 420}, tube);
    top->raycastTarget = bottom->raycastTarget = false;
    fit->mask = mask->rectTransform();
    fit->reticle = reticle->rectTransform();
    fit->top = top->rectTransform();
    fit->bottom = bottom->rectTransform();
    scope->SetActive(false);

    // ---- The edge bands: the view keeps turning while the finger rests in one ----
    auto edge = [&](const char* name, bool left) {
        Image* band = ui::CreateImage(name, p, {100, 600}, kShade, Art(art::kPanelChip));
        band->raycastTarget = false;
        ui::SetRect(band->rectTransform(), {left ? 0.0f : 1.0f, 0.5f}, {left ? 0.0f : 1.0f, 0.5f},
                    {left ? 10.0f : -10.0f, 0}, {90, 600}, {left ? 0.0f : 1.0f, 0.5f});
        CreatePicture("Arrow", band->transform(), left ? art::kIconArrowLeft : art::kIconArrowRight,
                      {80, 80});
        band->gameObject()->SetActive(false);
        return band->gameObject();
    };
    GameObject* leftBorder = edge("LeftBorder", true);
    GameObject* rightBorder = edge("RigthBorder", false);

    // ---- The target strip ----
    GameObject* strip = GameObject::CreateUI("TargetImg_List", p);
    ui::SetRect(strip->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -kSafeMargin - 10}, {560, 292},
                {0.5f, 1});
    for (int i = 0; i < 3; ++i) BuildTargetSlot(strip->transform(), i, sketches[size_t(i)]);
    strip->AddComponent<StripLayout>();

    // ---- Bullets: the icon row (up to six) and the compact counter ----
    GameObject* row = GameObject::CreateUI("WeaponBullet_List_0", p);
    ui::SetRect(row->rectTransform(), {0, 0}, {0, 0}, {kSafeMargin + 10, kAboveBanner},
                {6 * kBulletSlot, kBulletSlot}, {0, 0});
    for (int i = 0; i < 6; ++i) {
        GameObject* slot = Instantiate(kBulletSlotTemplate, row->transform());
        ui::SetRect(slot->rectTransform(), {0, 0.5f}, {0, 0.5f}, {float(i) * kBulletSlot, 0},
                    {kBulletSlot, kBulletSlot}, {0, 0.5f});
    }
    row->AddComponent<BulletRowLayout>();

    Image* compact = ui::CreateImage("WeaponBullet_List_1", p, {230, 100}, kWhite,
                                     Art(art::kPanelChip));
    compact->raycastTarget = false;
    ui::SetRect(compact->rectTransform(), {0, 0}, {0, 0}, {kSafeMargin + 10, kAboveBanner},
                {230, 100}, {0, 0});
    Image* round = CreatePicture("Icon", compact->transform(), art::kIconBullet, {80, 80});
    ui::SetRect(round->rectTransform(), {0, 0.5f}, {0, 0.5f}, {18, 0}, {80, 80}, {0, 0.5f});
    Text* rounds = ui::CreateText("Num", compact->transform(), "x8", {120, 90}, kButtonSize, kWhite,
                                  TextAnchor::MiddleLeft);
    rounds->fontStyle = FontStyle::Bold;
    ui::SetRect(rounds->rectTransform(), {0, 0.5f}, {0, 0.5f}, {100, 0}, {120, 90}, {0, 0.5f});
    compact->gameObject()->SetActive(false);

    // ---- The reload bar ----
    Slider* reload = CreateProgressBar("RefreshBullet_Slider", p, {600, 56});
    ui::SetRect(reload->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -170}, {600, 56});
    // On a shaded plate, readable over the city.
    Image* plate = ui::CreateImage("Plate", reload->transform(), {680, 190}, kShade,
                                   Art(art::kPanelChip));
    plate->raycastTarget = false;
    ui::SetRect(plate->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 42}, {680, 190});
    plate->transform()->SetAsFirstSibling();
    Text* reloading = WhiteLabel("txt_play_reload", reload->transform(), {600, 70}, kBodySize);
    ui::SetRect(reloading->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, 80}, {600, 70}, {0.5f, 1});
    reload->gameObject()->SetActive(false);

    // ---- The hint while dragging with the scope closed ----
    Image* hint = ui::CreateImage("PromptMove_Img", p, {640, 120}, kShade, Art(art::kPanelChip));
    hint->raycastTarget = false;
    ui::SetRect(hint->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, kAboveBanner + 200}, {640, 120});
    Image* hand = CreatePicture("Hand", hint->transform(), art::kDrawHandOpen, {110, 110});
    ui::SetRect(hand->rectTransform(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {110, 110}, {0, 0.5f});
    Text* drag = WhiteLabel("txt_play_move_hint", hint->transform(), {480, 100}, kBodySize);
    ui::SetRect(drag->rectTransform(), {0, 0.5f}, {0, 0.5f}, {140, 0}, {480, 100}, {0, 0.5f});
    hint->gameObject()->SetActive(false);

    // ---- The start-shooting button (a picture: the screen reads presses on it by name) ----
    Image* start = ui::CreateImage("StartShooting_Img", p, {300, 300}, kWhite,
                                   Art(art::kPlayStartShooting));
    start->type = ImageType::Simple;
    ui::SetRect(start->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, kAboveBanner + 110}, {300, 300},
                {0.5f, 0});
    // Its caption on a shaded pill above it, readable over a bright sky.
    Image* caption = ui::CreateImage("Caption", start->transform(), {640, 84}, kShade,
                                     Art(art::kPanelChip));
    caption->raycastTarget = false;
    ui::SetRect(caption->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, 100}, {640, 84}, {0.5f, 1});
    Text* press = WhiteLabel("txt_play_start_shooting", caption->transform(), {600, 76}, kBodySize);
    press->rectTransform()->Stretch();

    // ---- Buttons along the top ----
    Button* pause = CreateIconButton("Pause_Btn", p, art::kIconPause);
    ui::SetRect(pause->rectTransform(), {0, 1}, {0, 1}, {kSafeMargin, -kSafeMargin - 10},
                {130, 130}, {0, 1});
    Button* gift = CreateIconButton("Gift_Btn", p, art::kIconGift);
    ui::SetRect(gift->rectTransform(), {1, 1}, {1, 1}, {-kSafeMargin, -kSafeMargin - 10},
                {130, 130}, {1, 1});
    Button* equip = CreateIconButton("Equip_Btn", p, art::kIconEquipment);
    ui::SetRect(equip->rectTransform(), {1, 1}, {1, 1}, {-kSafeMargin, -kSafeMargin - 170},
                {130, 130}, {1, 1});
    Button* close = CreateIconButton("CloseShooting_Btn", p, art::kIconClose);
    ui::SetRect(close->rectTransform(), {1, 1}, {1, 1}, {-kSafeMargin, -kSafeMargin - 10},
                {130, 130}, {1, 1});
    close->gameObject()->SetActive(false);

    play->m_Pause_Btn_Obj = pause->gameObject();
    play->m_StartShooting_Img_Obj = start->gameObject();
    play->m_PromptMove_Img_Obj = hint->gameObject();
    play->m_Shooting_Obj = scope;
    play->m_Shooting_Bg_Img = mask;
    play->m_Shooting_Img = reticle;
    play->m_WeaponBullet_List_Obj_0 = row;
    play->m_WeaponBullet_List_Obj_1 = compact->gameObject();
    play->m_CloseShooting_Btn_Obj = close->gameObject();
    play->m_AimAt_Img_Obj = aim->gameObject();
    play->m_TargetImg_List_Tra = strip->transform();
    play->m_Gift_Btn_Obj = gift->gameObject();
    play->m_Equip_Btn_Obj = equip->gameObject();
    play->m_RefreshBullet_Slider = reload;
    play->m_LeftBorder_Obj = leftBorder;
    play->m_RigthBorder_Obj = rightBorder;
    if (mainCamera) {
        fit->camera = mainCamera->GetComponent<Camera>();
        auto* recoil = mainCamera->GetComponent<ScopeRecoil>();
        if (!recoil) recoil = mainCamera->AddComponent<ScopeRecoil>();
        play->m_Recoil = recoil;
    }
    panel->AddComponent<PlayMusic>();
    return panel;
}

}  // namespace game::scene
