// UI_Draw's layout. The mannequin stands in the middle of the screen over the sketchbook page;
// the clue dialog slides in at the top, the palette (the twelve colours the clues name) fills the
// bottom, the eraser and undo-all sit on the right, within thumb reach. Nothing covers the
// figure, and no full-screen picture takes presses, so every press off a control paints.
#include "engine/audio/audio.h"
#include "engine/paint/paint.h"
#include "engine/res/res.h"
#include "game/art/art_paths.h"
#include "game/art/interface_art.h"
#include "game/content/fp_music.h"
#include "game/scene/draw_set.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_draw.h"
#include "game/screens/ui_draw_color_item.h"

namespace game::scene {
using namespace engine;

namespace {

/// The bottom banner's strip (about 15 % of the screen's width): nothing to press goes there.
constexpr float kBannerStrip = 180;

/// The clue colours (the art's colour set, in the clue texts' names), in palette order.
const uint32_t kPalette[12] = {0x1A1A1A, 0xF2F2F2, 0x8C8C8C, 0xD62828, 0xF77F00, 0xFCBF49,
                               0x2A9D4A, 0x1D5FD1, 0x6EC6F5, 0x7B3FA0, 0xF28DB2, 0x7A4B2A};

Vec4 Rgb(uint32_t c) {
    return {float((c >> 16) & 255) / 255, float((c >> 8) & 255) / 255, float(c & 255) / 255, 1};
}

/// A tool on the right: an icon button with its caption on a chip under it (children: Icon,
/// Chip, Caption, then the selected mark as the fourth child when `mark`).
Button* CreateTool(const std::string& name, const char* icon, const std::string& key,
                   Transform* parent, float y, bool mark) {
    Button* b = CreateIconButton(name, parent, icon, 150);
    ui::SetRect(b->rectTransform(), {1, 0.5f}, {1, 0.5f}, {-kSafeMargin - 75, y}, {150, 150});
    Image* chip = ui::CreateImage("Chip", b->transform(), {200, 56}, Vec4{1, 1, 1, 1},
                                  Art(art::kPanelChip));
    ui::SetRect(chip->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, -36}, {200, 56});
    chip->raycastTarget = false;
    Text* caption = CreateLabel(key, b->transform(), {200, 56}, kSmallSize, {1, 1, 1, 1});
    ui::SetRect(caption->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, -36}, {200, 56});
    caption->fontStyle = FontStyle::Bold;
    if (mark) {
        Image* selected = ui::CreateStretchedImage("Selected", b->transform(), Vec4{1, 1, 1, 1},
                                                   Art(art::kCellSelection));
        ui::SetRect(selected->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {24, 24});
        selected->raycastTarget = false;
        selected->gameObject()->SetActive(false);
    }
    return b;
}

}  // namespace

GameObject* BuildDrawPanel(Transform* root, DrawSet& set) {
    GameObject* panel = CreatePanel("UI_Draw", root);
    Transform* p = panel->transform();
    auto* draw = panel->AddComponent<UI_Draw>();

    // ---- Top: pause, the title, the clue dialog ----
    Button* pause = CreateIconButton("Pause_Btn", p, art::kIconPause, 130);
    ui::SetRect(pause->rectTransform(), {0, 1}, {0, 1}, {kSafeMargin + 65, -kSafeMargin - 65},
                {130, 130});
    Text* title = CreateLabel("txt_draw_title", p, {700, 110}, kButtonSize);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {40, -kSafeMargin - 65}, {700, 110});
    title->fontStyle = FontStyle::Bold;

    GameObject* startPos = GameObject::CreateUI("DialogStartPos", p);
    ui::SetRect(startPos->rectTransform(), {0.5f, 1}, {0.5f, 1}, {1100, -350}, {10, 10});
    GameObject* endPos = GameObject::CreateUI("DialogEndPos", p);
    ui::SetRect(endPos->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -350}, {10, 10});

    Image* dialog = CreateCard("Dialog_UI", p, {960, 270})->GetComponent<Image>();
    ui::SetRect(dialog->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -350}, {960, 270});
    Text* clueCaption = CreateLabel("txt_draw_clue", dialog->transform(), {400, 56}, kSmallSize,
                                    ui::colours::kTeal, TextAnchor::MiddleLeft);
    ui::SetRect(clueCaption->rectTransform(), {0, 1}, {0, 1}, {60, -58}, {400, 56}, {0, 0.5f});
    clueCaption->fontStyle = FontStyle::Bold;
    GameObject* counter = GameObject::CreateUI("ClueNum", dialog->transform());
    ui::SetRect(counter->rectTransform(), {1, 1}, {1, 1}, {-52, -58}, {150, 64}, {1, 0.5f});
    ui::CreateStretchedImage("Chip", counter->transform(), Vec4{1, 1, 1, 1}, Art(art::kPanelChip))
        ->raycastTarget = false;
    Text* counterText = ui::CreateText("Num", counter->transform(), "1/3", {150, 64}, kSmallSize,
                                       {1, 1, 1, 1});
    counterText->rectTransform()->Stretch();
    counterText->fontStyle = FontStyle::Bold;
    Text* clue = ui::CreateText("Clue_Info", dialog->transform(), "", {840, 150}, 50,
                                ui::colours::kNavy, TextAnchor::MiddleCenter);
    ui::SetRect(clue->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -32}, {840, 150});
    clue->fontStyle = FontStyle::Bold;

    // ---- Right: the eraser and undo-all ----
    Button* eraser = CreateTool("Eraser_Btn", art::kIconEraser, "txt_draw_eraser", p, 120, true);
    Button* refresh = CreateTool("Refresh_Btn", art::kIconRefresh, "txt_draw_refresh", p, -110, false);

    // ---- Bottom, above the banner's strip: the palette and the one flow button ----
    GameObject* palette = GameObject::CreateUI("Color_List", p);
    ui::SetRect(palette->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, kBannerStrip + 140}, {860, 280});
    Image* tray = ui::CreateStretchedImage("Tray", palette->transform(), Vec4{1, 1, 1, 0.92f},
                                           Art(art::kPanelCard));
    ui::SetRect(tray->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {40, 30});
    // The swatches have a holder of their own, so that its children are exactly the colours.
    GameObject* swatches = GameObject::CreateUI("Colors", palette->transform());
    swatches->rectTransform()->Stretch();
    for (int i = 0; i < 12; ++i) {
        const int col = i % 6, row = i / 6;
        GameObject* cell = GameObject::CreateUI("Color_" + std::to_string(i), swatches->transform());
        ui::SetRect(cell->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                    {(float(col) - 2.5f) * 134, 66 - float(row) * 132}, {124, 124});
        Image* swatch = ui::CreateStretchedImage("Swatch", cell->transform(), Rgb(kPalette[i]),
                                                 Art(art::kDrawSwatch));
        auto* button = cell->AddComponent<Button>();
        button->targetGraphic = swatch;
        button->pressedSink = 6;
        auto* sound = cell->AddComponent<FP_BtnSound>();
        sound->audioClip = Resources::Load<AudioClip>("SFX/ui_button2");
        Image* tick = ui::CreateImage("Tick", cell->transform(), {64, 64}, Vec4{1, 1, 1, 1},
                                      Art(art::kIconCheck));
        ui::SetRect(tick->rectTransform(), {1, 1}, {1, 1}, {-14, -14}, {64, 64});
        tick->raycastTarget = false;
        auto* item = cell->AddComponent<UI_Draw_Color_Item>();
        item->m_Color_Img = swatch;
        item->m_Tick_Img_Obj = tick->gameObject();
        draw->m_Colors.push_back(Rgb(kPalette[i]));
    }

    // Next clue, next target and finish take turns in one place, under the figure's feet.
    const Vec2 flowAt{0, kBannerStrip + 300 + 65}, flowSize{560, 124};
    Button* nextClue =
        CreateLabelButton("NextClue_Btn", "txt_draw_next_clue", p, flowSize, ui::colours::kTeal);
    ui::SetRect(nextClue->rectTransform(), {0.5f, 0}, {0.5f, 0}, flowAt, flowSize);
    Button* nextEnemy = CreateLabelButton("NextEnemy_Btn", "txt_draw_next_target", p, flowSize);
    ui::SetRect(nextEnemy->rectTransform(), {0.5f, 0}, {0.5f, 0}, flowAt, flowSize);
    Button* finish = CreateLabelButton("Finish_Btn", "txt_draw_finish", p, flowSize);
    ui::SetRect(finish->rectTransform(), {0.5f, 0}, {0.5f, 0}, flowAt, flowSize);

    // ---- The tutorial hand: a zig-zag over the figure's chest ----
    GameObject* path = GameObject::CreateUI("PromptPos", p);
    path->rectTransform()->Stretch();
    const Vec2 points[] = {{-70, 240}, {70, 225}, {-60, 170}, {70, 155}, {-45, 110}};
    for (size_t i = 0; i < std::size(points); ++i) {
        GameObject* point = GameObject::CreateUI("Point_" + std::to_string(i), path->transform());
        ui::SetRect(point->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, points[i], {10, 10});
    }
    GameObject* hand = GameObject::CreateUI("Hand", p);
    ui::SetRect(hand->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, points[0], {10, 10});
    Image* handPicture =
        ui::CreateImage("Picture", hand->transform(), {160, 160}, Vec4{1, 1, 1, 1}, Art(art::kDrawHandOpen));
    // Pivot on the fingertip, so the hand's position is where it presses.
    ui::SetRect(handPicture->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160},
                {art::kHandFingertipX / 160, 1 - art::kHandFingertipY / 160});
    handPicture->raycastTarget = false;

    // ---- The brushes ----
    GameObject* tools = GameObject::CreateUI("PaintTools", p);
    GameObject* brush = GameObject::CreateUI("PaintBrush", tools->transform());
    brush->AddComponent<ScreenInputPainter>();
    brush->AddComponent<SphereBrush>(PaintBrush{{0, 0, 0, 1}, 0.032f, 0.75f, false});
    GameObject* rubber = GameObject::CreateUI("EraserBrush", tools->transform(), false);
    rubber->AddComponent<ScreenInputPainter>();
    rubber->AddComponent<SphereBrush>(PaintBrush{{1, 1, 1, 1}, 0.06f, 0.85f, true});

    draw->m_Paint_Obj = tools;
    draw->m_DrawPaint_Obj = brush;
    draw->m_EraserPaint_Obj = rubber;
    draw->m_Draw_List_Obj = set.root;
    for (size_t i = 0; i < 3; ++i) {
        draw->m_Camera_Objs[i] = set.cameras[i];
        draw->m_Camera_RenderTextures[i] = set.textures[i];
    }
    draw->m_Refresh_Btn_Obj = refresh->gameObject();
    draw->m_NextClue_Btn_Obj = nextClue->gameObject();
    draw->m_NextEnemy_Btn_Obj = nextEnemy->gameObject();
    draw->m_Finish_Btn_Obj = finish->gameObject();
    draw->m_Eraser_Btn_Obj = eraser->gameObject();
    draw->m_Pause_Btn_Obj = pause->gameObject();
    draw->m_Color_List_Tra = swatches->transform();
    draw->m_Dialog_UI_Obj = dialog->gameObject();
    draw->m_Clue_Info_Text = clue;
    draw->m_ClueNum_Obj = counter;
    draw->m_ClueNum_Text = counterText;
    draw->m_DialogStartPos_Tra = startPos->transform();
    draw->m_DialogEndPos_Tra = endPos->transform();
    draw->m_PromptPos_Obj = path;
    draw->m_Hand_Obj = hand;
    draw->m_HandAnim_Sprites = {Art(art::kDrawHandOpen), Art(art::kDrawHandPress)};
    // A brisker gesture than the default: the zig-zag takes about two seconds.
    draw->animSpeed = 300;
    return panel;
}

}  // namespace game::scene
