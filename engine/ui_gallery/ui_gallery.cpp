/*
 * Builds a demo scene that puts the ui controls in front of a small lit 3D world. BuildUiGallery
 * sets up the ui module, creates one render texture and hands it to BuildWorld, whose second
 * camera draws into it; the texture's colour image then goes to BuildColumn, which shows it inside
 * the canvas. Each chosen language is an index into kStrings, and that index picks the texts and
 * also varies the slider, dropdown and scroll positions. Within a column, controls are stacked by
 * a running y that Row turns into a rectangle, so heights and steps must be changed together.
 */
#include "engine/ui_gallery/ui_gallery.h"

#include <array>

#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

using namespace ui;

// Texts for one column. The options are the dropdown's entries and stand in the same order as
// kStrings, so a column's index also selects its own language in the list.
struct Strings {
    const char* language;
    const char* heading;
    const char* body;
    const char* primary;
    const char* secondary;
    const char* locked;
    const char* volume;
    const char* faded;
    const char* scope;
    std::array<const char*, 3> options;
};

// The order is a contract: BuildUiGallery maps English, Russian and Chinese to 0, 1 and 2, and
// BuildColumn uses the same number as the dropdown value.
const Strings kStrings[3] = {
    {"English",
     "Controls",
     "Find the target in the crowd, then take the shot before the time runs out.",
     "Play",
     "Settings",
     "Locked",
     "Volume",
     "Faded to 50 %",
     "Scope view",
     {"English", "Русский", "中文"}},
    {"Русский",
     "Элементы",
     "Найдите цель в толпе и сделайте точный выстрел.",
     "Играть",
     "Настройки",
     "Закрыто",
     "Громкость",
     "Прозрачность 50 %",
     "Прицел",
     {"English", "Русский", "中文"}},
    {"中文",
     "控件",
     "在人群中找到目标，在时间用完之前开枪射击。",
     "开始游戏",
     "设置",
     "未解锁",
     "音量",
     "半透明 50 %",
     "瞄准镜画面",
     {"English", "Русский", "中文"}},
};

// A flat gold coin: one highlight and one shadow tone.
std::shared_ptr<Sprite> CoinSprite() {
    // The face reaches down to 46 + 42 = 88 and the darker disc to 50 + 45 = 95, which leaves a
    // crescent 7 pixels deep at the bottom.
    auto tex = std::make_shared<Texture>(96, 96);
    {
        // The inner block ends the painter's life before the texture is handed to the sprite.
        TexturePainter p(*tex);
        p.FillCircle(48, 50, 45, ColorFromHex(0xC9962A));  // shadow rim, lower
        p.FillCircle(48, 46, 42, colours::kGold);
        p.StrokeCircle(48, 46, 30, 5, ColorFromHex(0xDDA93A));
        p.FillRoundedRect(40, 26, 16, 40, 8, ColorFromHex(0xFBE08A));  // highlight
    }
    return Sprite::Create(tex, Vec4(0), 100, "Coin");
}

// Places `rt` at the top of its parent's content area, `y` units down, full width, `h` tall.
void Row(RectTransform* rt, float y, float h, float inset = 0) {
    // Both anchors lie on the parent's top edge, so the width follows the parent and the size's x
    // is only a correction: an inset of 10 gives -20, 10 off each side. The pivot at the top
    // centre makes y the distance to the row's top edge, negated because up is positive.
    SetRect(rt, {0, 1}, {1, 1}, {0, -y}, {-2 * inset, h}, {0.5f, 1});
}

// Creates a text as a full-width row of its parent. The zero width given to CreateText is a
// placeholder that Row replaces; the returned pointer lets callers turn on best fit.
Text* Label(Transform* parent, const std::string& text, float y, float h, int size,
            Vec4 colour = colours::kNavy, TextAnchor align = TextAnchor::UpperLeft,
            FontStyle style = FontStyle::Normal) {
    Text* t = CreateText("Text", parent, text, {0, h}, size, colour, align);
    Row(t->rectTransform(), y, h);
    t->fontStyle = style;
    return t;
}

// The label serves as both object name and caption. CreateButton returns the button only, so the
// caption is looked up among its children to set its size range.
Button* GalleryButton(Transform* parent, const char* label, Vec4 colour, float y) {
    Button* b = CreateButton(label, parent, label, {0, 120}, colour, {1, 1, 1, 1}, 56);
    Row(b->rectTransform(), y, 120);
    // Long labels (Russian) shrink to fit instead of running off the button; never below 30.
    Text* t = b->gameObject()->GetComponentInChildren<Text>();
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 30;
    t->resizeTextMaxSize = 56;
    return b;
}

// Fills one column from the top down. The last row starts at y = 1365 and is 90 tall, so the
// content needs 1455 units; on a canvas 1920 high the slot is 1510 and the content 1470, leaving
// 15 to spare. A new or taller row has to fit in that.
void BuildColumn(Transform* parent, const Strings& s, int index,
                 std::shared_ptr<Texture> scopeTexture) {
    auto card = BuiltinSprite("Engine/UI/Rounded");
    Image* bg = CreateStretchedImage(
        std::string("Column ") + s.language, parent,
        Vec4(colours::kOffWhite.r, colours::kOffWhite.g, colours::kOffWhite.b, 0.9f), card);
    bg->type = ImageType::Sliced;
    GameObject* content = GameObject::CreateUI("Content", bg->transform());
    // The content is 20 units smaller on each side: a 300-wide column leaves 260 for its rows.
    SetRect(content->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    Transform* c = content->transform();

    // Rows from the top; `y` is the distance down from the content's top edge.
    float y = 0;
    Label(c, s.language, y, 64, 56, colours::kNavy, TextAnchor::MiddleLeft, FontStyle::Bold);
    // Each step is the height of the row just placed plus a gap, here 64 + 10.
    y += 74;
    Label(c, s.heading, y, 44, 34, colours::kTeal, TextAnchor::MiddleLeft, FontStyle::Bold);
    y += 50;
    Text* body = Label(c, s.body, y, 200, 34);
    body->resizeTextForBestFit = true;
    body->resizeTextMinSize = 30;
    body->resizeTextMaxSize = 34;
    y += 210;

    GalleryButton(c, s.primary, colours::kOrange, y);
    y += 130;
    GalleryButton(c, s.secondary, colours::kTeal, y);
    y += 130;
    GalleryButton(c, s.locked, colours::kOrange, y)->SetInteractable(false);
    y += 140;

    Label(c, s.volume, y, 44, 34, colours::kNavy, TextAnchor::MiddleLeft);
    y += 46;
    Slider* slider = CreateSlider("Slider", c, {0, 70}, colours::kTeal);
    Row(slider->rectTransform(), y, 70);
    // Gives 0.35, 0.5 and 0.65 for indices 0 to 2, so the columns show different fill lengths.
    slider->SetValue(0.35f + 0.15f * float(index));
    y += 85;

    Dropdown* dd =
        CreateDropdown("Dropdown", c, {s.options[0], s.options[1], s.options[2]}, {0, 110});
    Row(dd->rectTransform(), y, 110);
    dd->captionText->resizeTextMaxSize = 40;
    // Sets the shown entry without raising the change callback, as this is initial state and not a
    // choice by the user.
    dd->SetValueWithoutNotify(index);
    y += 125;

    // Images: a simple sprite, a 9-sliced card, a radial and a horizontal fill.
    GameObject* icons = GameObject::CreateUI("Images", c);
    Row(icons->rectTransform(), y, 70);
    auto coin = CoinSprite();
    const Vec4 tints[4] = {{1, 1, 1, 1}, colours::kTeal, colours::kOrange, colours::kRed};
    for (int i = 0; i < 4; ++i) {
        // Image 0 is the coin, 2 the circle, 1 and 3 the rounded card. Only 2 and 3 have their
        // type changed below, to Filled.
        auto sprite = i == 0 ? coin : i == 2 ? BuiltinSprite("Engine/UI/Circle") : card;
        Image* img = CreateImage("Image " + std::to_string(i), icons->transform(), {64, 64},
                                 tints[i], sprite);
        // Centres of four equal parts: 0.125, 0.375, 0.625 and 0.875 of the width. In a 260-wide
        // row they are 65 apart, so the 64-unit images just clear each other.
        const float ax = (float(i) + 0.5f) / 4.0f;
        SetRect(img->rectTransform(), {ax, 0.5f}, {ax, 0.5f}, {0, 0}, {64, 64});
        if (i == 2) {
            img->type = ImageType::Filled;
            img->fillMethod = FillMethod::Radial360;
            img->fillOrigin = kRadialTop;
            img->fillAmount = 0.7f;
        } else if (i == 3) {
            img->type = ImageType::Filled;
            img->fillMethod = FillMethod::Horizontal;
            img->fillAmount = 0.5f;
        }
    }
    y += 85;

    // A raw image of a render texture: a second camera's view of the sphere.
    RawImage* scope = GameObject::CreateUI("Scope", c)->AddComponent<RawImage>(scopeTexture);
    Row(scope->rectTransform(), y, 150);
    Label(scope->transform(), s.scope, 0, 44, 30, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    y += 165;

    // A horizontal scroll view of numbered cards, clipped to its viewport.
    ScrollRect* scroll =
        CreateScrollView("Scroll View", c, {0, 110}, true, false, {0, 0, 0, 0.06f});
    Row(scroll->rectTransform(), y, 110);
    // The content hangs from the viewport's left edge at full height, with its pivot there too, so
    // its width of 8 × 110 = 880 extends to the right and gives the view something to scroll.
    scroll->content->SetAnchors({0, 0}, {0, 1});
    scroll->content->SetPivot({0, 0.5f});
    scroll->content->SetSizeDelta({8 * 110.0f, 0});
    for (int i = 0; i < 8; ++i) {
        Image* cell = CreateImage("Card " + std::to_string(i + 1), scroll->content.Get(), {100, 0},
                                  i % 2 ? colours::kTeal : colours::kOrange, card);
        // Cards are 100 wide at a pitch of 110, starting at 5: the last spans 775 to 875, which
        // leaves the same 5 at the far end. The count 8 and pitch 110 must match the content width
        // above.
        SetRect(cell->rectTransform(), {0, 0}, {0, 1}, {5 + 110.0f * float(i), 0}, {100, -10},
                {0, 0.5f});
        Label(cell->transform(), std::to_string(i + 1), 0, 100, 44, {1, 1, 1, 1},
              TextAnchor::MiddleCenter, FontStyle::Bold);
    }
    scroll->SetHorizontalNormalizedPosition(0.15f * float(index));
    y += 125;

    // A panel faded by its canvas group (as the game fades panels in and out).
    Image* faded = CreateImage("Faded", c, {0, 90}, colours::kNavy, card);
    Row(faded->rectTransform(), y, 90);
    // The group's alpha applies to the whole subtree, so the label added next fades together with
    // its panel.
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* fadedLabel =
        Label(faded->transform(), s.faded, 0, 90, 34, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    fadedLabel->resizeTextForBestFit = true;
    fadedLabel->resizeTextMinSize = 30;
    fadedLabel->resizeTextMaxSize = 34;
}

// Creates the 3D objects and both cameras. The fog settings are static, so they are not tied to
// the objects made here and stay set after the function returns.
void BuildWorld(std::shared_ptr<RenderTexture> scopeTarget) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 15;
    RenderSettings::fogEndDistance = 60;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 2.2f, -7});
    cam->transform()->LookAt(Vec3(0, 0.2f, 0));
    cam->AddComponent<Camera>()->fieldOfView = 60;

    GameObject* light = GameObject::Create("Sun");
    light->transform()->SetEulerAngles({50, -35, 0});
    light->AddComponent<Light>();

    auto lit = [](Vec4 c) { return std::make_shared<Material>(c, ShaderKind::Lit); };
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(meshes::Plane(40, 40), lit(ColorFromHex(0x9DBF7E)));
    // In each entry the y position is half the height, for example 0.6 for a box 1.2 tall, so that
    // the boxes stand on the ground; yaw is in degrees.
    struct BoxDef {
        Vec3 pos, size;
        uint32_t colour;
        float yaw;
    } boxes[] = {{{-2.2f, 0.6f, 1.5f}, {1.2f, 1.2f, 1.2f}, 0xE0533D, 20},
                 {{2.4f, 1.0f, 2.5f}, {1.4f, 2.0f, 1.4f}, 0x2BA39B, -15},
                 {{0.6f, 0.4f, -1.2f}, {0.8f, 0.8f, 0.8f}, 0xF29E38, 40},
                 {{-0.8f, 1.5f, 5.0f}, {2.0f, 3.0f, 2.0f}, 0x8C8C8C, 5}};
    for (const BoxDef& b : boxes) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(b.pos);
        go->transform()->SetEulerAngles({0, b.yaw, 0});
        go->AddComponent<MeshRenderer>(meshes::Box(b.size), lit(ColorFromHex(b.colour)));
    }
    GameObject* sphere = GameObject::Create("Sphere");
    sphere->transform()->SetPosition({-0.2f, 0.7f, 1.0f});
    sphere->AddComponent<MeshRenderer>(meshes::Sphere(0.7f, 24, 16), lit(ColorFromHex(0xF5C542)));

    // The scope camera draws the sphere close up into the render texture the raw images show.
    GameObject* scope = GameObject::Create("Scope Camera");
    scope->transform()->SetPosition({-0.2f, 1.1f, -1.6f});
    scope->transform()->LookAt(Vec3(-0.2f, 0.7f, 1.0f));
    Camera* sc = scope->AddComponent<Camera>();
    sc->fieldOfView = 40;
    // The parameter is this function's own shared reference, so moving it leaves the caller's
    // pointer valid for the columns built later.
    sc->targetTexture = std::move(scopeTarget);
    // The lower depth sorts this camera ahead of one at 0, so that the texture is drawn before the
    // view that displays it.
    sc->depth = -1;
}

}  // namespace

GameObject* BuildUiGallery(Scene& scene, const std::string& language) {
    // The scene argument serves only this check. A mismatch is logged and building goes on, with
    // objects created through calls that take no scene.
    if (Scene::Current() != &scene)
        Log::Warning("BuildUiGallery: the scene given is not the current scene");
    ui::Setup();
    auto scopeTarget = std::make_shared<RenderTexture>(320, 200);
    BuildWorld(scopeTarget);

    // Holds indices into kStrings. Names are matched exactly, so "english" falls through to the
    // warning and keeps all three.
    std::vector<int> columns{0, 1, 2};
    if (language == "English")
        columns = {0};
    else if (language == "Russian")
        columns = {1};
    else if (language == "Chinese")
        columns = {2};
    else if (!language.empty() && language != "All")
        Log::Warning("ui gallery: unknown language \"", language,
                     "\" (English, Russian, Chinese or All); showing all three");

    Canvas* canvas = CreateCanvas("Gallery Canvas");
    Transform* root = canvas->transform();
    // A title band across the top, kept 60 units from the edges.
    Image* band = CreateImage("Title Band", root, {0, 150}, Vec4(0.106f, 0.141f, 0.251f, 0.8f));
    SetRect(band->rectTransform(), {0, 1}, {1, 1}, {0, -40}, {-120, 150}, {0.5f, 1});
    band->sprite = BuiltinSprite("Engine/UI/Rounded");
    // The sprite was assigned after the image was created, so the sliced type is set by hand to
    // keep the corners unstretched.
    band->type = ImageType::Sliced;
    Text* title = CreateText("Title", band->transform(), "UI gallery · Галерея · 界面", {0, 0}, 72,
                             {1, 1, 1, 1});
    title->rectTransform()->Stretch();
    title->fontStyle = FontStyle::Bold;
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 40;
    title->resizeTextMaxSize = 72;

    // Columns between the title band and a strip at the bottom where the 3D scene shows.
    const float margin = 60, gap = 30, top = 210, bottom = 200;
    const int n = int(columns.size());
    // Three columns share 1080 - 120 = 960 units: less two gaps of 30, each is 300 wide, centred
    // at x = -330, 0 and 330. A single column is 640 wide at x = 0.
    const float span = n == 1 ? 640 : 1080 - 2 * margin;
    const float width = (span - gap * float(n - 1)) / float(n);
    for (int i = 0; i < n; ++i) {
        GameObject* slot = GameObject::CreateUI("Slot", root);
        const float x = -span / 2 + width / 2 + float(i) * (width + gap);
        // Stretches with the canvas height. The size takes off 210 + 200 = 410 and the centre
        // moves by (200 - 210) / 2 = -5, which puts the edges exactly 210 below the top and 200
        // above the bottom.
        SetRect(slot->rectTransform(), {0.5f, 0}, {0.5f, 1}, {x, (bottom - top) / 2},
                {width, -(top + bottom)});
        BuildColumn(slot->transform(), kStrings[columns[size_t(i)]], columns[size_t(i)],
                    scopeTarget->colorTexture());
    }

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // The cameras, light, meshes and event system are not children of the canvas, so the returned
    // object does not give a handle on the whole gallery.
    return canvas->gameObject();
}

}  // namespace engine
