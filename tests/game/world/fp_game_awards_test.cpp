// Awards: how each is shown, the fly-in of its icons, and the credit a second later.
#include <gtest/gtest.h>

#include "engine/res/res.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/world/add_award_anim.h"
#include "game/world/fp_game.h"
#include "tests/game/world/player_fixture.h"

using namespace engine;
using namespace game;

namespace {

class AwardTest : public game::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Types 0 to 4 are the ones shown with icons here. Each gets a Sprite object of its own,
        // so a test can tell by pointer comparison which picture was chosen.
        for (int type = 0; type < 5; ++type) {
            game->m_Award_Sprites[size_t(type)] = std::make_shared<Sprite>();
            game->m_AddAward_Prefabs[size_t(type)] =
                ObjTemplate{scene::kAwardIconTemplates[size_t(type)]};
        }
        Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    }
    // Counts the fly-in components from the controller's object downwards, so icons have to be
    // created below that object to be seen here.
    int Icons() { return int(game->gameObject()->GetComponentsInChildren<AddAward_Anim>().size()); }
};

TEST_F(AwardTest, GoldIsCreditedOneSecondAfterItsIconsSetOff) {
    const int gold = UserData::GetGold();
    game->OnAddAwardAnim(0, 120, {100, 200, 0}, {900, 1800, 0}, 12);
    EXPECT_EQ(Icons(), 12) << "twelve coins at once";
    // The two waits bracket the second: at 0.95 s nothing may be paid yet, at 1.05 s all of it
    // must be.
    Seconds(0.95f);
    EXPECT_EQ(UserData::GetGold(), gold) << "not before the second is up";
    Seconds(0.1f);
    EXPECT_EQ(UserData::GetGold(), gold + 120);
    EXPECT_EQ(Icons(), 0) << "every coin has arrived and gone";

    // No icons asked for: none made, the gold still paid.
    game->OnAddAwardAnim(0, 30, {}, {}, 0);
    EXPECT_EQ(Icons(), 0);
    // Both awards are measured from the same starting gold: 120 + 30 = 150.
    Seconds(1.05f);
    EXPECT_EQ(UserData::GetGold(), gold + 150);
}

TEST_F(AwardTest, EachFragmentKindGoesToItsOwnStockAndTwoBurstsPayBoth) {
    game->OnAddAwardAnim(2, 5, {}, {}, 2);
    game->OnAddAwardAnim(3, 6, {}, {}, 2);
    game->OnAddAwardAnim(4, 7, {}, {}, 2);
    // A second burst of type 4 starts while the first is still waiting. Each must keep its own
    // amount, 7 + 1 = 8; a single shared pending amount would lose one of them.
    game->OnAddAwardAnim(4, 1, {}, {}, 1);
    game->OnAddAwardAnim(1, 99, {}, {}, 3);  // shown only
    EXPECT_EQ(Icons(), 10);
    Seconds(1.05f);
    EXPECT_EQ(UserData::GetWeaponDebris(), 5);
    EXPECT_EQ(UserData::GetScopeDebris(), 6);
    EXPECT_EQ(UserData::GetPendantDebris(), 8);
}

TEST_F(AwardTest, AWholeWeaponIsUnlockedEquippedAndShownAtOnce) {
    const int gold = UserData::GetGold();
    Ref<GameObject> before = player->m_Weapon_Obj;
    // From type 50 on, the second argument is an item id and not an amount: this is weapon 4, and
    // the six icons asked for are ignored. The checks that follow run before any time passes, so
    // the unlock cannot wait for the delayed credit.
    game->OnAddAwardAnim(50, 4, {}, {}, 6);
    EXPECT_EQ(UserData::GetUnlockWeapon(4), 1);
    EXPECT_EQ(UserData::GetRecentWeapon(), 4);
    ASSERT_TRUE(player->m_Weapon_Obj);
    EXPECT_EQ(player->m_Weapon_Obj->templatePath(), "Prefabs/Weapon/Weapon_4");
    EXPECT_EQ(Icons(), 0) << "no fly-in for whole items";
    Seconds(1.1f);
    EXPECT_FALSE(before);
    EXPECT_EQ(UserData::GetGold(), gold) << "nothing more after the wait";

    game->OnAddAwardAnim(70, 3, {}, {}, 0);
    EXPECT_EQ(UserData::GetRecentPendant(), 3);
    ASSERT_TRUE(player->m_Pendant_Obj);
    EXPECT_EQ(player->m_Pendant_Obj->templatePath(), "Prefabs/Pendant/Pendant_3");
    game->OnAddAwardAnim(60, 2, {}, {}, 0);  // no shooting panel: the profile only
    EXPECT_EQ(UserData::GetUnlockScope(2), 1);
    EXPECT_EQ(UserData::GetRecentScope(), 2);
}

TEST_F(AwardTest, AnAwardShowsItsPictureAndNumberAndAnUnknownTypeChangesNothing) {
    auto canvas = GameObject::CreateUI("Award");
    auto* image = canvas->AddComponent<Image>();
    auto* text = GameObject::CreateUI("Num", canvas->transform())->AddComponent<Text>();
    game->SetAwardObj(image, text, 1, 250);
    EXPECT_EQ(image->sprite, game->m_Award_Sprites[1]);
    EXPECT_EQ(text->text, "250");

    auto weaponPicture = std::make_shared<Sprite>();
    Resources::Register<Sprite>("Sprites/Weapon/Weapon_2", weaponPicture);
    game->SetAwardObj(image, text, 50, 2);
    EXPECT_EQ(image->sprite, weaponPicture);
    EXPECT_EQ(text->text, "");

    // Puts a known picture and number in place first, so that the unknown type 99 can be seen to
    // leave both as they were.
    game->SetAwardObj(image, text, 3, 7);
    game->SetAwardObj(image, text, 99, 5);
    EXPECT_EQ(image->sprite, game->m_Award_Sprites[3]);
    EXPECT_EQ(text->text, "7");
    // The overload without a text takes only picture, type and number, so the "7" written earlier
    // must survive.
    game->SetAwardObj(image, 4, 1);
    EXPECT_EQ(image->sprite, game->m_Award_Sprites[4]);
    EXPECT_EQ(text->text, "7") << "the picture only";
}

}  // namespace
