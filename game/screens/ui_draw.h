#pragma once
// UI_Draw: the suspect sketch between choosing a target and shooting. For each target group in
// turn a blank mannequin slides in and the group's clues arrive one by one in a dialog while the
// player paints the figure (palette, eraser, undo-all; on the very first level a hand shows the
// gesture). After the last group the finish button hands over to the shooting screen, and each
// group's mannequin camera then renders into its own render texture for the target strip.
// The sketch is never judged or stored; the paint stays until the next opening clears it.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/ui/ui_parent.h"

namespace game {

class UI_Draw : public UIParent {
public:
    static inline UI_Draw* instance = nullptr;
    /// Mannequin cameras, one per target group (at most three groups are drawn).
    static constexpr int kGroups = 3;

    // ---- Scene settings ----
    /// Root of the painting tools; shown at set-up.
    engine::Ref<engine::GameObject> m_Paint_Obj;
    /// The paint brush: a ScreenInputPainter and its SphereBrush (painting in curColor).
    engine::Ref<engine::GameObject> m_DrawPaint_Obj;
    /// The eraser brush: a ScreenInputPainter and an erasing SphereBrush.
    engine::Ref<engine::GameObject> m_EraserPaint_Obj;
    /// Container of the drawing set (the mannequin cameras); shown at set-up.
    engine::Ref<engine::GameObject> m_Draw_List_Obj;
    /// One camera per group; each camera's first child is its mannequin (with a DrawObjAnim and
    /// a PaintableTexture).
    std::array<engine::Ref<engine::GameObject>, kGroups> m_Camera_Objs;
    /// Where each mannequin camera renders once the drawing is finished.
    std::array<std::shared_ptr<engine::RenderTexture>, kGroups> m_Camera_RenderTextures;
    engine::Ref<engine::GameObject> m_Refresh_Btn_Obj;
    engine::Ref<engine::GameObject> m_NextClue_Btn_Obj;
    engine::Ref<engine::GameObject> m_NextEnemy_Btn_Obj;
    engine::Ref<engine::GameObject> m_Finish_Btn_Obj;
    /// The eraser button; its fourth child is its selected mark.
    engine::Ref<engine::GameObject> m_Eraser_Btn_Obj;
    engine::Ref<engine::GameObject> m_Pause_Btn_Obj;
    /// The palette; each child carries a UI_Draw_Color_Item.
    engine::Ref<engine::Transform> m_Color_List_Tra;
    /// Palette colours, one per palette child, in child order (RGBA in [0, 1]).
    std::vector<engine::Vec4> m_Colors;
    engine::Ref<engine::GameObject> m_Dialog_UI_Obj;
    engine::Ref<engine::Text> m_Clue_Info_Text;
    engine::Ref<engine::GameObject> m_ClueNum_Obj;
    engine::Ref<engine::Text> m_ClueNum_Text;
    /// Where the clue dialog is placed first and where it slides to.
    engine::Ref<engine::Transform> m_DialogStartPos_Tra;
    engine::Ref<engine::Transform> m_DialogEndPos_Tra;
    /// The hand's path: its children are the way points, the first child the start.
    engine::Ref<engine::GameObject> m_PromptPos_Obj;
    /// The hand; its first child is the image that shows it.
    engine::Ref<engine::GameObject> m_Hand_Obj;
    /// Hand speed along the path, in the path's units (screen pixels) per second. = 150
    float animSpeed = 150;
    /// The open hand (first) and the pressing hand (second).
    std::array<std::shared_ptr<engine::Sprite>, 2> m_HandAnim_Sprites;
    /// Pause before the hand's gesture repeats, seconds. = 1.5
    float promptInterval = 1.5f;

    // ---- State ----
    /// The paint colour: the m_Colors entry at curColorID.
    engine::Vec4 curColor{0, 0, 0, 1};
    /// The selected palette colour; kept from one opening to the next. = 0
    int curColorID = 0;
    /// The group being drawn.
    int curEnemy = 0;
    /// Clues of the current group shown so far.
    int curClueNum = 0;
    /// The current group's clue ids (from FP_Game.clueDic).
    std::vector<int> clueList;
    /// The next-group button is to appear at the next pointer release.
    bool isShowNext = false;
    /// Hand animation: 0 off, 1 pressing at the start, 2 dragging along the path, 3 lifted and
    /// waiting promptInterval.
    int promptState = 0;
    /// The way point the hand is heading for.
    int promptPosID = 0;
    /// Countdown of the pause between gestures, seconds.
    float time = 0;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel() override;
    void Update() override;

    /// Set-up at every opening: clears the paint, the first group's mannequin and its first clue.
    void Init();
    /// Selects palette colour `_id` (the colour applied is always m_Colors[_id]).
    void OnDrawColor(int _id, engine::Vec4 _color);
    /// Writes the clue on display again in the current language.
    void OnRefresh_Language();
    void OnClick_Refresh_Btn();
    void OnClick_NextClue_Btn();
    void OnClick_NextEnemy_Btn();
    void OnClick_Finish_Btn();
    void OnClick_Eraser_Btn();
    void OnClick_Pause_Btn();

private:
    void OnInit_Draw();
    engine::Sequence IOnShow_DialogUI();
    engine::Sequence IOnNextEnemy();
    engine::Sequence IOnStart();
    void ShowCamera(int i, bool on);
    /// Shows camera i, slides its mannequin in and points the brushes at it.
    void StartGroup(int i);
    std::vector<int> GroupClues(int group) const;
    int GroupCount() const;
    // The hand.
    void DecidePrompt();
    void StopPrompt();
    void ShowPrompt(bool on);
    void SetHandSprite(int which);
    engine::Sequence IOnPromptPress();
    engine::Sequence IOnPromptRelease();
    void StartPress();
    void StartRelease();
    engine::SequenceId pressSeq_ = 0, releaseSeq_ = 0;
    bool wired_ = false;
};

}  // namespace game
