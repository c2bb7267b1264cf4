/*
 * Checks how a city lists its positions, how the world's holders are emptied and how an effect
 * ends. Each test builds its own small scene from bare objects and fills in the references by hand
 * before calling Init, which reads them. Removal is checked in two stages: a holder counts no
 * children right after Init, and the objects themselves are tested for being gone after a frame
 * has run.
 */
#include "game/world/fp_city.h"

#include <gtest/gtest.h>

#include "game/world/anim_death.h"
#include "game/world/fp_game_tra.h"

using namespace engine;
using namespace game;

namespace {

TEST(CityTest, PositionsAreNumberedInChildOrderAndReadAgainOnInit) {
    Scene scene;
    GameObject* city = GameObject::Create("City");
    auto* c = city->AddComponent<FP_City>();
    c->m_Enemy_Pos_Tra = GameObject::Create("Spawns", city->transform())->transform();
    c->m_Player_Pos_Tra = GameObject::Create("Players", city->transform())->transform();
    for (const char* name : {"A", "B", "C"}) GameObject::Create(name, c->m_Enemy_Pos_Tra.Get());
    GameObject::Create("P", c->m_Player_Pos_Tra.Get());
    c->Init();
    ASSERT_EQ(c->m_Enemy_Pos_List.size(), 3u);
    EXPECT_EQ(c->m_Enemy_Pos_List[0]->name(), "A");
    EXPECT_EQ(c->m_Enemy_Pos_List[2]->name(), "C");
    EXPECT_EQ(c->m_Player_Pos_List.size(), 1u);
    // Moving A to the end makes the order B, C, A. Reading again must give three entries with A
    // last; appending would give six.
    c->m_Enemy_Pos_Tra->GetChild(0)->SetSiblingIndex(2);
    c->Init();
    EXPECT_EQ(c->m_Enemy_Pos_List.size(), 3u) << "emptied first, not appended to";
    EXPECT_EQ(c->m_Enemy_Pos_List[2]->name(), "A");
}

TEST(CityTest, ClearingTheHoldersRemovesBulletsAndPersonsLivingOrDeadButNotTheCity) {
    Scene scene;
    // The world stays inactive until its holders are filled and assigned.
    GameObject* world = GameObject::Create("World", nullptr, false);
    auto* tra = world->AddComponent<FP_GameTra>();
    // Pointers to the slots let one loop create each holder, fill it and later check it. The
    // city's holder stays out of the list because its child must survive.
    std::vector<Ref<Transform>*> cleared = {&tra->m_PlayerBullet_Tra, &tra->m_EnemyBullet_Tra,
                                            &tra->m_Enemy_Tra, &tra->m_DeathEnemy_Tra,
                                            &tra->m_Person_Tra};
    for (auto* slot : cleared) {
        *slot = GameObject::Create("Holder", world->transform())->transform();
        GameObject::Create("Child", slot->Get());
        GameObject::Create("Child", slot->Get());
    }
    Ref<GameObject> deadTarget = tra->m_DeathEnemy_Tra->GetChild(0)->gameObject();
    tra->m_City_Tra = GameObject::Create("CityHolder", world->transform())->transform();
    Ref<GameObject> city = GameObject::Create("City", tra->m_City_Tra.Get());
    world->SetActive(true);
    tra->Init();
    for (auto* slot : cleared) EXPECT_EQ((*slot)->childCount(), 0) << "empty at once";
    scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(city);
    EXPECT_EQ(tra->m_City_Tra->childCount(), 1);
    EXPECT_FALSE(deadTarget);
}

TEST(CityTest, AnEffectIsRemovedItsLifeTimeAfterItIsEnabled) {
    Scene scene;
    Time::Reset();
    Ref<GameObject> effect = GameObject::Create("Effect");
    effect->AddComponent<AnimDeath>();
    // 118 frames are about 1.97 s and four more make about 2.03 s, on either side of the 2 s life.
    for (int i = 0; i < 118; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(effect) << "alive just before 2 s";
    for (int i = 0; i < 4; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(effect);
}

}  // namespace
