// The equipment screen on the packaged content (six rifles, scopes and charms; rifle 0 and scope
// 0 owned at the start): the list, equipping, the fragment unlock and its reveal.
#include "game/screens/ui_equip.h"

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_equip_item.h"
#include "game/screens/ui_prompt.h"
#include "game/screens/ui_top.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"
#include "tests/game/screens/progression_fixture.h"

namespace game {
namespace {

using namespace engine;

// Fixture for the equipment panel. A choice shows up in three places that change at different
// moments: the profile and the carried equipment at once, the equipped marker in the list only
// when the cells are rebuilt. The tests read them separately, driving the panel by clicks on its
// objects or by calling its handlers directly. Start has to run before OpenEquip.
class EquipTest : public testing::ProgressionTest {
protected:
    /// Opens the panel and lets a frame pass, as a player sees it before touching it.
    UI_Equip* OpenEquip() {
        auto* equip = Open<UI_Equip>(UIID::UI_Equip);
        Frames(1);
        return equip;
    }
    static std::string ChildText(const Ref<GameObject>& button, int index) {
        // Child 2 is the label with the amount or price on the buttons read here.
        return button->transform()->GetChild(index)->gameObject()->GetComponent<Text>()->text;
    }
    // Marked is the equipped sign set when the list is built; Highlighted is the sign of the last
    // clicked cell. The two can be on different cells.
    static bool Marked(UI_Equip_Item* cell) { return Shown(cell->m_PromptEquip_Obj.Get()); }
    static bool Highlighted(UI_Equip_Item* cell) { return cell->m_CurClick_Obj->activeSelf(); }
    /// The message the prompt shows, or -1 when it is closed.
    static int PromptMessage() {
        GameObject* prompt = UIManager::GetUi(UIID::UI_Prompt);
        if (!Shown(prompt)) return -1;
        // The messages are siblings and the active one is what the player reads, so its child
        // index identifies the message. An open prompt with no active message also gives -1.
        Transform* messages = prompt->GetComponent<UI_Prompt>()->m_PromptText_Tra.Get();
        for (int i = 0; i < messages->childCount(); ++i)
            if (messages->GetChild(i)->gameObject()->activeSelf()) return i;
        return -1;
    }
};

TEST_F(EquipTest, AFreshProfileOpensOnTheRiflesWithTheStartRifleOwnedAndEquipped) {
    Start();
    UI_Equip* equip = OpenEquip();
    ASSERT_NE(equip, nullptr);
    // Type 2 is the rifle tab; the scope tab is 3.
    EXPECT_EQ(equip->initType, 2);
    EXPECT_TRUE(Shown(equip->m_Title_Text_Objs[0].Get()));
    EXPECT_FALSE(Shown(equip->m_Title_Text_Objs[1].Get()));
    EXPECT_FALSE(Shown(equip->m_UI_Obj_2.Get()));
    ASSERT_EQ(equip->m_Equip_Content_Tra->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        UI_Equip_Item* cell = equip->Cell(i);
        SCOPED_TRACE(i);
        // Cells follow the order of the weapon config. The checks below also rely on the start
        // rifle being the first entry.
        EXPECT_EQ(cell->equipID, UI_Config::weaponConfig->weapons[size_t(i)].id);
        EXPECT_EQ(cell->isUnlock, i == 0);
        EXPECT_EQ(cell->isEquip, i == 0);
        EXPECT_EQ(Marked(cell), i == 0);
        EXPECT_EQ(Shown(cell->m_Equip_Img->gameObject()), i == 0) << "locked items hide their picture";
        EXPECT_EQ(cell->m_BG_Obj->GetComponent<Image>()->sprite,
                  equip->m_Item_Sprites[i == 0 ? 1 : 0]);
    }
    EXPECT_EQ(equip->curItemID, 0);
    EXPECT_EQ(equip->curEquipID, 0);
    EXPECT_EQ(ChildText(equip->m_FreeDebris_Btn_Obj, 2), "+100");
    // Sprite 0 is the look of the selected tab, sprite 1 that of the others.
    EXPECT_EQ(equip->m_Weapon_Btn_Obj->GetComponent<Image>()->sprite, equip->m_Btn_Sprites[0]);
    EXPECT_EQ(equip->m_Scope_Btn_Obj->GetComponent<Image>()->sprite, equip->m_Btn_Sprites[1]);
    // The fragment counters show over the equipment screen.
    EXPECT_TRUE(Shown(UI_Top::instance->m_WeaponDebris_Obj.Get()));
}

TEST_F(EquipTest, TheUnlockPriceIsOneHundredAndFiftyMoreForEachCountNeverLess) {
    Start();
    // The price is 100 + 50 × count, held at 100 or more: a count of 4 gives 300, while -3 would
    // give -50 and is raised to 100.
    struct Case {
        int count, price;
    } cases[] = {{0, 100}, {1, 150}, {4, 300}, {-3, 100}};
    for (const Case& c : cases) {
        // The count is kept per equipment type, and the suffix 3 is the scope tab's type. It is
        // written before the tab is opened, so the price is worked out from it.
        Prefs::SetInt("EquipLottoSum_3", c.count);
        UI_Equip* equip = OpenEquip();
        equip->OnClick_Scope_Btn();
        EXPECT_EQ(equip->debrisPrice, c.price) << c.count;
        EXPECT_EQ(ChildText(equip->m_DebrisUnlock_Btn_Obj, 2), std::to_string(c.price));
        UIManager::CloseUIByID(UIID::UI_Equip);
    }
}

TEST_F(EquipTest, NinetyNineFragmentsOnlyPromptAHundredUnlockEquipAndRevealALockedRifle) {
    Start();
    UI_Equip* equip = OpenEquip();
    const FP_Player& player = *FP_Player::instance;

    // One fragment short of the first price of 100, to pin the boundary from below; exactly 100 is
    // tried next.
    UserData::SetWeaponDebris(99);
    equip->OnClick_DebrisUnlock_Btn();
    EXPECT_EQ(UserData::GetWeaponDebris(), 99);
    EXPECT_EQ(PromptMessage(), 2);
    EXPECT_FALSE(Shown(equip->m_UI_Obj_2.Get()));

    UserData::SetWeaponDebris(100);
    // Read after the fragments are set, so that only commits made by the unlock itself are
    // counted.
    const uint64_t commits = Prefs::CommitCount();
    equip->OnClick_DebrisUnlock_Btn();
    EXPECT_EQ(Prefs::CommitCount() - commits, 1u) << "price, unlock and equip are one commit";
    EXPECT_EQ(UserData::GetWeaponDebris(), 0);
    // The draw is random among the locked rifles, so everything below is checked against the id
    // drawn and not a fixed one.
    const int drawn = equip->lottoID;
    EXPECT_GE(drawn, 1) << "only a locked rifle can be drawn";
    EXPECT_EQ(UserData::GetUnlockWeapon(drawn), 1);
    EXPECT_EQ(UserData::GetRecentWeapon(), drawn) << "equipped before the gift is opened";
    EXPECT_EQ(player.weaponID, drawn) << "the player carries it";
    // The gift is shown closed first: no award and no way to close it until it has been opened.
    // The unlock is already in the profile by then.
    EXPECT_TRUE(Shown(equip->m_Gift_Obj.Get()));
    EXPECT_FALSE(Shown(equip->m_Award_Obj.Get()));
    EXPECT_FALSE(Shown(equip->m_CloseGift_Btn_Obj.Get()));

    Click(equip->m_OpenGift_Btn_Obj.Get());
    EXPECT_FALSE(Shown(equip->m_OpenGift_Btn_Obj.Get()));
    EXPECT_TRUE(Shown(equip->m_OpenAnim_Obj.Get()));
    // Long enough for the opening animation to end and the award to take the gift's place.
    Seconds(0.55f);
    EXPECT_FALSE(Shown(equip->m_Gift_Obj.Get()));
    EXPECT_FALSE(Shown(equip->m_OpenAnim_Obj.Get()));
    EXPECT_TRUE(Shown(equip->m_Award_Obj.Get()));
    // The picture must be that of the rifle drawn, loaded through the same config entry the cells'
    // ids come from.
    EXPECT_EQ(equip->m_Award_Img->sprite,
              UI_Config::LoadSprite(UI_Config::GetWeaponData(drawn)->sprite));

    Click(equip->m_CloseGift_Btn_Obj.Get());
    EXPECT_FALSE(Shown(equip->m_UI_Obj_2.Get()));
    // The drawn id is used as a cell index, which fits because ids and list positions agree in
    // this content.
    EXPECT_TRUE(Marked(equip->Cell(drawn))) << "the rebuilt list shows the new rifle equipped";
    EXPECT_FALSE(Marked(equip->Cell(0)));
}

TEST_F(EquipTest, WithEveryRifleOwnedTheUnlockIsRefusedBeforeAnyFragmentIsTaken) {
    Start();
    // Rifle 0 is owned from the start, so ids 1 to 5 complete the set.
    for (int id = 1; id < 6; ++id) UserData::SetUnlockWeapon(id, 1);
    // Well above the price, so the refusal can only come from having nothing left to draw.
    UserData::SetWeaponDebris(500);
    UI_Equip* equip = OpenEquip();
    equip->OnClick_DebrisUnlock_Btn();
    EXPECT_EQ(UserData::GetWeaponDebris(), 500);
    EXPECT_FALSE(Shown(equip->m_UI_Obj_2.Get()));
    EXPECT_EQ(PromptMessage(), equip->ownedAllPrompt);
    EXPECT_EQ(UserData::GetRecentWeapon(), 0);
}

TEST_F(EquipTest, ALockedCellIgnoresTheClickAndAnOwnedOnePulsesAndEquips) {
    Start();
    // Unlocked before the panel opens, because a cell takes its owned state when the list is
    // built.
    UserData::SetUnlockWeapon(2, 1);
    UI_Equip* equip = OpenEquip();

    UI_Equip_Item* locked = equip->Cell(3);
    Click(locked->gameObject());
    Frames(3);
    EXPECT_EQ(UserData::GetRecentWeapon(), 0);
    // The scale alone could be caught at rest during a pulse, so the count of running sequences is
    // checked too.
    EXPECT_EQ(locked->m_BG_Obj->transform()->localScale(), Vec3(1));
    EXPECT_EQ(locked->RunningSequences(), 0u) << "no pulse";
    EXPECT_FALSE(Highlighted(locked));

    UI_Equip_Item* owned = equip->Cell(2);
    Click(owned->gameObject());
    EXPECT_EQ(UserData::GetRecentWeapon(), 2);
    EXPECT_TRUE(Highlighted(owned));
    Frames(3);
    EXPECT_NE(owned->m_BG_Obj->transform()->localScale(), Vec3(1)) << "the pulse runs";
    // Longer than the pulse; the scale must return to exactly 1, or repeated clicks would leave
    // the cell at a different size.
    Seconds(0.7f);
    EXPECT_EQ(owned->m_BG_Obj->transform()->localScale(), Vec3(1)) << "and ends at rest";
}

TEST_F(EquipTest, TheEquippedMarkerMovesOnlyWhenTheListIsBuiltAgain) {
    Start();
    UserData::SetUnlockWeapon(4, 1);
    UI_Equip* equip = OpenEquip();
    // The handler is called directly, without the cell's own click, to show that equipping by
    // itself does not move the marker.
    equip->OnClick_CurEquipItem(4);
    EXPECT_EQ(UserData::GetRecentWeapon(), 4);
    EXPECT_TRUE(Marked(equip->Cell(0))) << "still on the rifle equipped when the list was built";
    EXPECT_FALSE(Marked(equip->Cell(4)));

    equip->OnClick_Weapon_Btn();  // the tab rebuilds the list
    EXPECT_FALSE(Marked(equip->Cell(0)));
    EXPECT_TRUE(Marked(equip->Cell(4)));

    // Equipping rifle 0 again leaves the marker on 4 until the panel is reopened, so the last two
    // checks depend on that rebuild.
    equip->OnClick_CurEquipItem(0);
    UIManager::CloseUIByID(UIID::UI_Equip);
    OpenEquip();  // so does reopening the panel
    EXPECT_TRUE(Marked(equip->Cell(0)));
    EXPECT_FALSE(Marked(equip->Cell(4)));
}

TEST_F(EquipTest, FromScopesToCharmsTheSelectionStaysAndTheNextCharmClickClearsItsCell) {
    Start();
    // Different indices for the scope and the charm, so that a highlight left over from one tab
    // cannot be mistaken for the other's.
    UserData::SetUnlockScope(2, 1);
    UserData::SetUnlockPendant(4, 1);
    UI_Equip* equip = OpenEquip();
    equip->OnClick_Scope_Btn();
    equip->OnClick_CurEquipItem(2);
    ASSERT_TRUE(Highlighted(equip->Cell(2)));

    equip->OnClick_Pendant_Btn();
    // The index of the clicked cell is carried over to the new tab. The next click uses it to find
    // the highlight to clear; were it reset to 0 here, cell 2 would stay lit beside cell 4.
    EXPECT_EQ(equip->curItemID, 2);
    EXPECT_EQ(equip->curEquipID, 2);
    EXPECT_TRUE(Highlighted(equip->Cell(2))) << "the set-up leaves the highlight alone";
    EXPECT_FALSE(equip->Cell(0)->isUnlock) << "no charm is owned at the start";

    Click(equip->Cell(4)->gameObject());
    EXPECT_FALSE(Highlighted(equip->Cell(2)));
    EXPECT_TRUE(Highlighted(equip->Cell(4)));
    EXPECT_EQ(UserData::GetRecentPendant(), 4);
    // Each kind of equipment has its own record, so choosing a charm leaves the scope as it was.
    EXPECT_EQ(UserData::GetRecentScope(), 2);
}

TEST_F(EquipTest, EquippingDuringALevelShowsTheNewWeaponAndScopeAtOnceAndReturnResumes) {
    Start();
    FP_Game& controller = Controller(GameState::Pause);  // as the equipment button leaves it
    FP_Player& player = *FP_Player::instance;
    // Gives the player a rifle to hold before the change. Its address is kept only for comparison
    // and is not read through afterwards.
    player.OnInit_Weapon();
    const GameObject* before = player.m_Weapon_Obj.Get();
    ASSERT_NE(before, nullptr);
    testing::CountingPlayScreen play;
    UserData::SetUnlockWeapon(3, 1);
    UserData::SetUnlockScope(5, 1);
    UserData::SetUnlockPendant(1, 1);
    // An open shooting panel is what makes the screen act as if over a level: it refreshes the
    // scope pictures and resumes play on return.
    GameObject* playPanel = StandInPanel(UIID::UI_Play, true);

    UI_Equip* equip = OpenEquip();
    Click(equip->Cell(3)->gameObject());
    EXPECT_EQ(UserData::GetRecentWeapon(), 3);
    EXPECT_EQ(player.weaponID, 3);
    EXPECT_NE(player.m_Weapon_Obj.Get(), before) << "the new rifle is in the player's hands";
    // A different object is not enough proof; its template must also be the prefab configured for
    // rifle 3.
    EXPECT_EQ(player.m_Weapon_Obj->templatePath(),
              UI_Config::LoadObj(UI_Config::GetWeaponData(3)->prefab)->path);
    Click(equip->m_Scope_Btn_Obj.Get());
    EXPECT_EQ(equip->initType, 3);
    Click(equip->Cell(5)->gameObject());
    EXPECT_EQ(UserData::GetRecentScope(), 5);
    EXPECT_EQ(play.scopes, 1) << "the scope pictures change at once";
    Click(equip->m_Pendant_Btn_Obj.Get());
    Click(equip->Cell(1)->gameObject());
    EXPECT_EQ(player.pendantID, 1);
    Click(equip->m_Return_Btn_Obj.Get());
    EXPECT_FALSE(Shown(UIID::UI_Equip));
    EXPECT_EQ(controller.gameState, GameState::Playing);

    // Over the title screen there is no scope to refresh and no level to resume.
    UIManager::CloseUI(playPanel, false);
    // The return above set the state to Playing, so it is paused again; otherwise the final check
    // could not tell whether the second return resumed anything.
    controller.gameState = GameState::Pause;
    equip = OpenEquip();
    Click(equip->m_Scope_Btn_Obj.Get());
    Click(equip->Cell(0)->gameObject());
    EXPECT_EQ(UserData::GetRecentScope(), 0);
    // The scope is stored as before, but the counter stays at 1 because no shooting panel is open
    // to be refreshed.
    EXPECT_EQ(play.scopes, 1);
    Click(equip->m_Return_Btn_Obj.Get());
    EXPECT_EQ(controller.gameState, GameState::Pause);
}

TEST_F(EquipTest, FreeFragmentsComeThroughARewardedAdvertAndLandASecondAfterTheirIcons) {
    Start("English", true);
    Seconds(0.5f);  // the network answers the first requests
    UI_Equip* equip = OpenEquip();
    // The reward goes to the fragments of the tab on display, here charms.
    equip->OnClick_Pendant_Btn();
    Click(equip->m_FreeDebris_Btn_Obj.Get());
    EXPECT_TRUE(FlyingIcons().empty()) << "nothing before the advert is watched";
    int icons = 0;
    // Waits frame by frame and stops on the first one with icons in flight, so the 1.05 seconds
    // below are measured from their launch and not from the click. The limit of 120 frames ends
    // the wait if no reward comes.
    for (int i = 0; i < 120 && icons == 0; ++i) {
        Frames(1);
        icons = int(FlyingIcons().size());
    }
    EXPECT_EQ(icons, 10);
    // The icons are in the air but nothing is credited yet; the balance changes only once the
    // second has passed.
    EXPECT_EQ(UserData::GetPendantDebris(), 0);
    Seconds(1.05f);
    EXPECT_EQ(UserData::GetPendantDebris(), 100);
}

}  // namespace
}  // namespace game
