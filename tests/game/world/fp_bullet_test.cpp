// Bullets: flight from the muzzle, the line-of-sight hit test from the camera, lifetime on
// physics steps, and what each layer does to a bullet; a head shot through a real bullet on the
// real figure.
#include "game/world/fp_bullet.h"

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/tables/static_data.h"
#include "tests/game/world/player_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Fires through the player's own launch and looks the bullet up afterwards, so the tests follow
// the path a real shot takes. LineOfSight works out separately what the camera's line meets, and
// the tests compare that with what happened to the bullet in the same frame.
class BulletTest : public game::testing::PlayerFixture {
protected:
    void SetUp() override {
        // The fixture has to be set up first, since Stand places its rig. The view runs level
        // along +Z at height 1.6, and the tests put their walls and persons on that line.
        PlayerFixture::SetUp();
        Stand({0, 1.6f, 0}, {0, 1.6f, 10});
    }
    FP_Bullet* Fire(Vec3 at) {
        player->OnLaunch(at, false);
        // The launch result is not used here, so the new bullet is taken as the holder's last
        // child. Each test fires once, which makes that child its own shot; an empty holder gives
        // null.
        Transform* holder = tra->m_PlayerBullet_Tra.Get();
        if (holder->childCount() == 0) return nullptr;
        return holder->GetChild(holder->childCount() - 1)->gameObject()->GetComponent<FP_Bullet>();
    }
    GameObject* Wall(Vec3 at, const std::string& layer) {
        // Created inactive, so that layer, place and collider size are all set before the wall
        // becomes active.
        GameObject* go = GameObject::Create("Wall", nullptr, false);
        go->SetLayer(Physics::NameToLayer(layer));
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({6, 6, 0.3f});
        go->SetActive(true);
        return go;
    }
    /// What the line from the camera to the bullet meets now, or null.
    GameObject* LineOfSight(const FP_Bullet& b) {
        const Vec3 from = camera->transform()->position();
        const Vec3 d = b.transform()->position() - from;
        RaycastHit hit;
        // The ray ends at the bullet, so a wall or person still ahead of it does not count. The
        // bullet must stand away from the camera, because a zero vector cannot be normalised.
        if (!Physics::Raycast(from, glm::normalize(d), hit, glm::length(d))) return nullptr;
        return hit.gameObject();
    }
};

TEST_F(BulletTest, ALaunchFliesFromTheMuzzleTowardsThePointAimedAtWithTheWeaponsValues) {
    const Vec3 muzzle = player->m_MuzzlePos_Tra->position();
    FP_Bullet* b = Fire({3, 1.6f, 60});
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isMove);
    EXPECT_EQ(b->type, 0);
    EXPECT_FLOAT_EQ(b->speed, 120);
    EXPECT_FLOAT_EQ(b->attack, 100);
    EXPECT_EQ(b->gameObject()->layer(), Physics::NameToLayer(StaticData::PlayerBullet));
    EXPECT_EQ(b->transform()->parent(), tra->m_PlayerBullet_Tra.Get());
    EXPECT_NEAR(glm::distance(b->transform()->position(), muzzle), 0, 1e-4f);
    Frames(6);
    const Vec3 way = glm::normalize(Vec3(3, 1.6f, 60) - muzzle);
    const Vec3 flown = b->transform()->position() - muzzle;
    // Six frames of 1/60 s are 0.1 s, which at speed 120 makes 12 units. The direction is measured
    // from the muzzle, which need not lie on the camera's line.
    EXPECT_NEAR(glm::length(flown), 120 * 6 / 60.0f, 0.05f);
    EXPECT_GT(glm::dot(glm::normalize(flown), way), 0.9999f);
}

TEST_F(BulletTest, ABulletOnALineThatMeetsNeitherPersonNorCityFliesOnForItsLifetime) {
    Wall({0, 1.6f, 20}, "Default");
    FP_Bullet* b = Fire({0, 1.6f, 40});
    // The Ref turns false once the object is destroyed, while the plain pointer b would dangle.
    // The checks therefore ask the Ref before they use b.
    Ref<GameObject> bullet = b->gameObject();
    Seconds(1);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(LineOfSight(*b)->name(), "Wall") << "the wall is on the line all along";
    // 1 s and 3.85 s make 4.85 s, and the next 0.3 s lead to 5.15 s, so the two checks enclose the
    // 5 s limit.
    Seconds(3.85f);
    EXPECT_TRUE(bullet) << "still flying after 4.85 s";
    Seconds(0.3f);
    EXPECT_FALSE(bullet) << "removed once its 5 s are up";
}

TEST_F(BulletTest, TheCityStopsABulletOnTheFirstFrameItsLineMeetsIt) {
    Wall({0, 1.6f, 20}, StaticData::City);
    FP_Bullet* b = Fire({0, 1.6f, 40});
    Ref<GameObject> bullet = b->gameObject();
    // At 120 units a second the bullet covers 2 units a frame, so it meets the wall at z = 20
    // around the tenth frame. Twenty frames leave room, and the loop still ends if the wall fails
    // to stop it.
    for (int frame = 0; frame < 20 && bullet; ++frame) {
        Frames(1);
        if (!bullet) break;
        ASSERT_EQ(LineOfSight(*b), nullptr) << "frame " << frame << ": still flying";
    }
    EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, AFullStrengthBulletKillsOnTheFirstFrameItsLineMeetsABodyPart) {
    FP_Enemy* e = Person(Spawn({0, 0, 15}, {}, {}, EnemyState::Stand));
    Frames(2);
    const Vec3 chest = Part(e, "Spine")->transform()->position() + Vec3(0, 0.15f, 0);
    FP_Bullet* b = Fire(chest);
    int frames = 0;
    while (e->personState != PersonState::Death && frames < 30) {
        Frames(1);
        ++frames;
        GameObject* seen = LineOfSight(*b);
        const bool onPerson = seen && seen->layer() == Physics::NameToLayer(StaticData::Enemy);
        // The equality works both ways: a death before the line meets the person fails, and so
        // does a frame in which the line meets the person and no death follows.
        ASSERT_EQ(onPerson, e->personState == PersonState::Death) << "frame " << frames;
    }
    EXPECT_EQ(e->personState, PersonState::Death);
    EXPECT_LE(e->blood, 0);
    EXPECT_EQ(screen.lines, std::vector<std::string>{"fail"});
    EXPECT_TRUE(b && b->isMove) << "a bullet that strikes a person flies on";
}

TEST_F(BulletTest, ABulletThatTouchesAPartBehindACoverStrikesItThroughItsTrigger) {
    // A cover on the camera's line hides the person from the line-of-sight test; a slow bullet
    // passes through the cover (which is not the city) and meets the person's part itself.
    FP_Enemy* e = Person(Spawn({0, 0, 15}, {}, {}, EnemyState::Stand));
    Frames(2);
    Wall({0, 1.6f, 6}, "Default");
    // Set before firing so that the launch takes it. A step is then 0.1 unit instead of 2, too
    // short to jump over the body part between two steps, and 3 s cover 18 units, enough for the
    // person at z = 15.
    player->bulletSpeed = 6;
    FP_Bullet* b = Fire(Part(e, "Spine")->transform()->position() + Vec3(0, 0.15f, 0));
    ASSERT_TRUE(b);
    Seconds(3);
    EXPECT_EQ(e->personState, PersonState::Death);
    EXPECT_EQ(screen.lines, std::vector<std::string>{"fail"});
}

TEST_F(BulletTest, AHeadShotOnATargetCountsOnceAsAHitOnTheHead) {
    // Facing the marksman, at the distance of a street crossing.
    FP_EnemyPos* pos = Spawn({0.4f, 0, 25}, {}, {}, EnemyState::Stand);
    // The spawn point is turned before the person is made from it, so the person starts out facing
    // the marksman.
    pos->EnemyPos_Tra->SetEulerAngles({0, 180, 0});
    FP_Enemy* e = Person(pos, person_kind::Target, true);
    Frames(2);
    // At the middle of the head's collider (the bone itself starts at the neck).
    Vec3 lo, hi;
    ASSERT_TRUE(Part(e, "head")->GetComponent<Collider>()->GetWorldBounds(lo, hi));
    Fire((lo + hi) * 0.5f);
    Seconds(1);
    EXPECT_EQ(e->personState, PersonState::Death);
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"hit head", "win 0"}));
    EXPECT_EQ(e->transform()->parent(), tra->m_DeathEnemy_Tra.Get());
}

TEST_F(BulletTest, AWeakBulletHarmsOnEveryFrameItsLineCrossesThePart) {
    FP_Enemy* e = Person(Spawn({0, 0, 15}, {}, {}, EnemyState::Stand), person_kind::Target, true);
    Frames(2);
    player->attack = 1;
    Fire(Part(e, "Spine")->transform()->position() + Vec3(0, 0.15f, 0));
    Seconds(0.5f);
    const size_t hits = screen.lines.size();
    EXPECT_GE(hits, 2u) << "the part stays on the line for several frames";
    // Each hit takes 1 from a blood of 100 and writes one line to the screen, so five lines would
    // mean a blood of 95. The count itself is left open, as it depends on how many frames the line
    // crosses the part.
    EXPECT_FLOAT_EQ(e->blood, 100 - float(hits));
}

}  // namespace
