// The player: arming from the profile, the pendant, the bullet in use, raising and lowering.
#include "game/world/fp_player.h"

#include <gtest/gtest.h>

#include "game/world/fp_weapon.h"
#include "tests/game/world/player_fixture.h"

using namespace engine;
using namespace game;

namespace {

class PlayerTest : public game::testing::PlayerFixture {
protected:
    FP_Weapon* Weapon() { return player->weapon(); }
    // Null when no pendant is shown, so a comparison with a real point fails cleanly instead of
    // crashing.
    Transform* PendantParent() {
        GameObject* p = player->m_Pendant_Obj.Get();
        return p ? p->transform()->parent() : nullptr;
    }
};

TEST_F(PlayerTest, ArmingReplacesTheWeaponOnlyWhenAnotherIsEquippedAndAlwaysRereadsItsRecord) {
    // The profile has to be filled before Stand(), which arms the player from it.
    UserData::SetRecentPendant(2);
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    GameObject* first = player->m_Weapon_Obj.Get();
    ASSERT_TRUE(first);
    const Ref<GameObject> firstRef = first;  // reads null once the object is freed
    EXPECT_EQ(first->templatePath(), "Prefabs/Weapon/Weapon_0");
    EXPECT_EQ(first->transform()->parent(), player->m_WeaponPos_Tra.Get());
    EXPECT_EQ(player->bulletNum, 5);
    EXPECT_FLOAT_EQ(player->bulletSpeed, 120);

    // The weapon already shown: the same object, the record read again.
    player->bulletNum = 0;
    player->attack = 1;
    player->OnInit_Weapon();
    EXPECT_EQ(player->m_Weapon_Obj.Get(), first);
    EXPECT_EQ(player->bulletNum, 5);
    EXPECT_FLOAT_EQ(player->attack, 100);

    // Another weapon: a new object, and the pendant rebuilt on the new weapon's own point.
    UserData::SetRecentWeapon(2);
    player->OnInit_Weapon();
    GameObject* second = player->m_Weapon_Obj.Get();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->templatePath(), "Prefabs/Weapon/Weapon_2");
    EXPECT_EQ(player->weaponID, 2);
    EXPECT_EQ(player->bulletNum, 7);
    // Checked before any frame has run: the old weapon must leave the anchor within the call,
    // although it is only required to be freed a frame later.
    EXPECT_EQ(player->m_WeaponPos_Tra->childCount(), 1) << "the old weapon left the anchor";
    ASSERT_TRUE(Weapon());
    EXPECT_EQ(PendantParent(), Weapon()->m_PendantPos_Tra.Get());
    EXPECT_EQ(player->muzzlePos_Tra.Get(), Weapon()->m_MuzzlePos_Tra.Get());
    Frames(1);
    EXPECT_FALSE(firstRef) << "the old weapon is gone";
}

TEST_F(PlayerTest, APendantIsRebuiltOnEveryArmingAndNoneEquippedPlacesNone) {
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    // -1 stands for no pendant. Id 0 is a real one, so a test for zero would not do.
    EXPECT_EQ(UserData::GetRecentPendant(), -1);
    EXPECT_FALSE(player->m_Pendant_Obj);
    player->OnInit_Pendant();
    EXPECT_FALSE(player->m_Pendant_Obj) << "none equipped and none shown: nothing placed";

    UserData::SetRecentPendant(4);
    player->OnInit_Pendant();
    Ref<GameObject> first = player->m_Pendant_Obj;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->templatePath(), "Prefabs/Pendant/Pendant_4");
    // The equipped id has not changed, yet a new object is expected. A weapon in the same
    // situation is kept.
    player->OnInit_Pendant();
    ASSERT_TRUE(player->m_Pendant_Obj);
    EXPECT_NE(player->m_Pendant_Obj.Get(), first.Get()) << "the same pendant is hung anew";
    EXPECT_EQ(PendantParent(), Weapon()->m_PendantPos_Tra.Get());

    UserData::SetRecentPendant(-1);
    player->OnInit_Pendant();
    EXPECT_FALSE(player->m_Pendant_Obj) << "taken off";
}

TEST_F(PlayerTest, TheBulletInUseIsTheWeaponsOwnOrTheLevelControllers) {
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    EXPECT_EQ(player->bulletPrefab.path, scene::kPlayerBulletTemplate);
    UserData::SetRecentWeapon(3);  // the heavy rifle fires a bullet of its own
    player->OnInit_Weapon();
    EXPECT_EQ(player->bulletPrefab.path, scene::kHeavyBulletTemplate);
    // Launches a shot to prove that the chosen template is the one really built, not just the one
    // stored in the field.
    player->OnLaunch({0, 1.6f, 50}, false);
    ASSERT_EQ(tra->m_PlayerBullet_Tra->childCount(), 1);
    EXPECT_EQ(tra->m_PlayerBullet_Tra->GetChild(0)->gameObject()->templatePath(),
              scene::kHeavyBulletTemplate);
}

TEST_F(PlayerTest, AWeaponWithoutItsComponentHangsThePendantOnThePlayersOwnPoint) {
    // Registered before Stand(), which builds the equipped weapon from this path. The object has
    // no FP_Weapon, so weapon() is null although m_Weapon_Obj is set, and code using the weapon's
    // points has to check for both.
    Scene::RegisterTemplate("Prefabs/Weapon/Weapon_5", [](Transform* parent) {
        return GameObject::Create("Bare", parent, false);
    });
    UserData::SetRecentWeapon(5);
    UserData::SetRecentPendant(1);
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    ASSERT_TRUE(player->m_Weapon_Obj);
    EXPECT_FALSE(Weapon());
    EXPECT_EQ(PendantParent(), player->m_PendantPos_Tra.Get());
    EXPECT_EQ(player->muzzlePos_Tra.Get(), player->m_MuzzlePos_Tra.Get());
    EXPECT_EQ(player->bulletPrefab.path, scene::kPlayerBulletTemplate);
}

TEST_F(PlayerTest, LoweringHidesAfterSixTenthsOfASecondUnlessTheWeaponIsRaisedAgain) {
    UserData::SetRecentPendant(0);
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    player->OnShow_Weapon_True();
    EXPECT_TRUE(player->animator->GetBool(FP_Player::Anim_Show));
    EXPECT_TRUE(player->m_Weapon_Obj->activeSelf());
    EXPECT_TRUE(player->m_Pendant_Obj->activeSelf());

    player->OnShow_Weapon_False();
    EXPECT_FALSE(player->animator->GetBool(FP_Player::Anim_Show));
    // 0.55 s and then 0.65 s lie on either side of the 0.6 s after which weapon and pendant are
    // hidden.
    Seconds(0.55f);
    EXPECT_TRUE(player->m_Weapon_Obj->activeSelf()) << "still on its way down";
    Seconds(0.1f);
    EXPECT_FALSE(player->m_Weapon_Obj->activeSelf());
    EXPECT_FALSE(player->m_Pendant_Obj->activeSelf());

    // Raised again before the lowering ends: the weapon stays shown.
    player->OnShow_Weapon_True();
    player->OnShow_Weapon_False();
    Seconds(0.3f);
    // Raised 0.3 s into the lowering. The wait that follows reaches 0.9 s, well past the 0.6 s
    // mark, so a hide still pending from the lowering would show up here; raising has to cancel
    // it.
    player->OnShow_Weapon_True_2();
    Seconds(0.6f);
    EXPECT_TRUE(player->m_Weapon_Obj->activeSelf());

    // This variant hides within the call, with no delay to wait for.
    player->OnShow_Weapon_False_2();
    EXPECT_FALSE(player->m_Weapon_Obj->activeSelf()) << "at once";
}

TEST_F(PlayerTest, ShowingWithNoWeaponArmsOne) {
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    Destroy(player->m_Weapon_Obj.Get());
    // The frame lets the destruction finish, so that the player's reference reads null as if no
    // weapon had ever been made.
    Frames(1);
    ASSERT_FALSE(player->m_Weapon_Obj);
    player->OnShow_Weapon_True();
    ASSERT_TRUE(player->m_Weapon_Obj);
    EXPECT_TRUE(player->m_Weapon_Obj->activeInHierarchy());
}

TEST_F(PlayerTest, ThePendantSwingsWhenTheRigTurnsAndSettlesBack) {
    UserData::SetRecentPendant(3);
    Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    player->OnShow_Weapon_True();
    // Lets any swing from arming and raising die down before the rest direction is taken.
    Seconds(2);
    const Vec3 rest = player->m_Pendant_Obj->transform()->up();
    EXPECT_GT(rest.y, 0.99f) << "hangs straight down at rest";
    // Each turn is followed by a frame, so the pendant sees the rig move step by step over ten
    // frames instead of in one jump.
    for (int i = 0; i < 10; ++i) {
        rig->OnRotate_X(1, 3);
        Frames(1);
    }
    // The y part of the up vector is the cosine of the tilt: 0.999 is about 2.6 degrees from
    // vertical, and the 0.99 used for rest about 8.
    EXPECT_LT(player->m_Pendant_Obj->transform()->up().y, 0.999f) << "swung by the turn";
    Seconds(4);
    EXPECT_GT(player->m_Pendant_Obj->transform()->up().y, 0.99f) << "and settled again";
}

}  // namespace
