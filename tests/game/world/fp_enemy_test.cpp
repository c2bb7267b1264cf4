/*
 * Follows a person of the crowd from creation through patrol, alarm, escape and death, and checks
 * how clues dress the figure. Persons come from a spawn point that carries patrol points, escape
 * points and a starting state. The tests then run frames or call the person's methods directly,
 * and read its state fields and the lines the fixture's screen has recorded. Where a pause depends
 * on chance, ScriptedDraws supplies the values and must be in place before the person is created.
 */
#include "game/world/fp_enemy.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "game/content/ui_config.h"
#include "game/world/fp_enemy_collision.h"
#include "game/world/fp_vehicle.h"
#include "tests/game/world/person_fixture.h"

using namespace engine;
using namespace game;
using game::testing::ScriptedDraws;

namespace {

class PersonTest : public game::testing::PersonFixture {};

// Distance across the ground, leaving out height, which is also how arrival is measured.
float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

TEST_F(PersonTest, CreationPutsTheFigureOnTheEnemyLayerWithElevenPartsNamedForTheHeadShot) {
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {}));
    const int enemy = Physics::NameToLayer("Enemy");
    EXPECT_EQ(e->gameObject()->tag(), "Enemy");
    // A std::function rather than auto, because the lambda calls itself for the children by
    // capturing its own variable.
    std::function<void(Transform*)> check = [&](Transform* t) {
        EXPECT_EQ(t->gameObject()->layer(), enemy) << t->gameObject()->name();
        for (Transform* c : t->children()) check(c);
    };
    check(e->transform());
    ASSERT_EQ(e->m_Skeleton_List.size(), 11u);
    for (const auto& part : e->m_Skeleton_List) {
        auto* collision = part->GetComponent<FP_EnemyCollision>();
        ASSERT_TRUE(collision) << part->name();
        EXPECT_EQ(collision->parent.Get(), e->gameObject());
        EXPECT_FALSE(part->GetComponent<Rigidbody>()->useGravity());
    }
    EXPECT_TRUE(Part(e, "head"));
}

TEST_F(PersonTest, APatrolPausesAtEachPointThenWalksOnAndComesBackToTheFirst) {
    // Spawned on its first point: arrival on the next frame, then a pause of standTime minus the
    // start value drawn (2 - 0.5 = 1.5 s), then off to the second point.
    ScriptedDraws draws({0.5f, 0.0f, 0.0f});
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {{0, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(e->curState, EnemyState::Patrol);
    EXPECT_EQ(e->personState, PersonState::Walk);
    Frames(1);
    EXPECT_TRUE(e->isToTargetPos);
    EXPECT_EQ(e->personState, PersonState::Idle);
    // FramesUntil gives the number of frames it ran, so dividing by 60 turns the pause into
    // seconds. The limit of 600 keeps the test from hanging if the person stays idle.
    int paused = FramesUntil([&] { return e->personState == PersonState::Walk; }, 600);
    EXPECT_NEAR(paused / 60.0f, 1.5f, 0.05f);
    EXPECT_EQ(e->curTargetPos, Vec3(3, 0, 0));
    FramesUntil([&] { return e->isToTargetPos; }, 900);
    EXPECT_LT(Flat(e->transform()->position(), {3, 0, 0}), 0.3f);
    // The pause drawn there is the whole standTime (start 0 of 2 s): then back to the first.
    paused = FramesUntil([&] { return e->personState == PersonState::Walk; }, 600);
    EXPECT_NEAR(paused / 60.0f, 2.0f, 0.05f);
    EXPECT_EQ(e->curTargetPos, Vec3(0, 0, 0));
    EXPECT_EQ(draws.asked, (std::vector<std::string>{"[0,2]", "[0,2]", "[0,2]"}));
}

TEST_F(PersonTest, ArrivalIsBelowThirtyCentimetresAcrossWhateverTheHeight) {
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {{5, 0, 5}}));
    for (auto [offset, arrived] : {std::pair{0.29f, true}, {0.30f, false}}) {
        e->transform()->SetPosition({0, 0, 0});
        // The point lies 4 units up, so the test passes only if height is ignored. An offset of
        // 0.29 arrives and 0.30 does not, which makes the comparison a strict one.
        e->curTargetPos = {offset, 4.0f, 0};
        e->isToTargetPos = false;
        e->personState = PersonState::Walk;
        // Called directly instead of running a frame, so that nothing moves the person away from
        // the offset under test.
        e->OnUpdata_Walk();
        EXPECT_EQ(e->isToTargetPos, arrived) << offset;
        EXPECT_EQ(e->personState, arrived ? PersonState::Idle : PersonState::Walk) << offset;
    }
}

TEST_F(PersonTest, StatesWithoutTheirPointsOrVehicleFallBack) {
    // Patrol with no patrol points: a standing person.
    FP_Enemy* stander = Person(Spawn({0, 0, 0}, {}, {{4, 0, 0}}));
    EXPECT_EQ(stander->curState, EnemyState::Stand);
    EXPECT_EQ(stander->personState, PersonState::Idle);
    // ByVehicle with no vehicle: runs its escape points at once, and on without a pause.
    FP_Enemy* runner = Person(Spawn({0, 0, 2}, {}, {{3, 0, 2}, {-3, 0, 2}}, EnemyState::ByVehicle));
    EXPECT_EQ(runner->curState, EnemyState::Combat);
    EXPECT_EQ(runner->personState, PersonState::Run);
    EXPECT_EQ(runner->curTargetPos, Vec3(3, 0, 2));
    // The target changes to the second escape point while the person still runs; unlike on a
    // patrol, no idle pause is expected at the first one.
    FramesUntil([&] { return runner->curTargetPos == Vec3(-3, 0, 2); }, 900);
    EXPECT_EQ(runner->personState, PersonState::Run);
    EXPECT_EQ(runner->curState, EnemyState::Combat);
}

TEST_F(PersonTest, AVehicleHandsOutItsBoardingPositionsInOrderAndThenRefuses) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({7, 0, 7});
    auto* vehicle = car->AddComponent<FP_Car>();
    vehicle->getByPos = {{1, 0, 1}, {2, 0, 2}};
    EXPECT_EQ(vehicle->GetByPos(), Vec3(1, 0, 1));
    EXPECT_EQ(vehicle->GetByPos(), Vec3(2, 0, 2));
    EXPECT_EQ(vehicle->GetByPos(), std::nullopt);
    EXPECT_EQ(vehicle->curPersonNum, 2);
    vehicle->getByPos.clear();
    // Without boarding positions the car offers its own place, as often as asked, even though its
    // count of persons already stands at 2.
    EXPECT_EQ(vehicle->GetByPos(), Vec3(7, 0, 7));
    EXPECT_EQ(vehicle->GetByPos(), Vec3(7, 0, 7));

    // A person of a full vehicle waits where it stands.
    vehicle->getByPos = {{1, 0, 1}};
    // One position and a count of one make the vehicle full, so GetByPos has nothing to give. The
    // person then keeps its own place as target and stands idle, yet stays in the ByVehicle state.
    vehicle->curPersonNum = 1;
    FP_EnemyPos* pos = Spawn({-2, 0, 0}, {}, {}, EnemyState::Stand);
    FP_Enemy* e = Person(pos);
    e->m_Vehicle_Obj = car;
    e->SetEnemyState(EnemyState::ByVehicle);
    EXPECT_EQ(e->curState, EnemyState::ByVehicle);
    EXPECT_EQ(e->curTargetPos, Vec3(-2, 0, 0));
    EXPECT_EQ(e->personState, PersonState::Idle);
}

TEST_F(PersonTest, HitsHarmTheBloodAndATargetCountsEachHitAndHeadShot) {
    FP_Enemy* target = Person(Spawn({0, 0, 0}, {}), person_kind::Target, true);
    GameObject* head = Part(target, "head");
    GameObject* spine = Part(target, "Spine");
    head->GetComponent<FP_EnemyCollision>()->OnCollision(30, head->transform()->position());
    spine->GetComponent<FP_EnemyCollision>()->OnCollision(69.9f, {0, 1.2f, -1});
    // 100 - 30 - 69.9 leaves 0.1, compared with a tolerance because the floats do not come out
    // exact. The person still lives, and the next hit of 0.1 uses up the rest.
    EXPECT_NEAR(target->blood, 0.1f, 1e-4f);
    EXPECT_NE(target->personState, PersonState::Death);
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"hit head", "hit"}));
    spine->GetComponent<FP_EnemyCollision>()->OnCollision(0.1f, {0, 1.2f, -1});
    EXPECT_EQ(target->personState, PersonState::Death);
    head->GetComponent<FP_EnemyCollision>()->OnCollision(50, {0, 1.6f, -1});
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"hit head", "hit", "hit", "win 0"}))
        << "a dead target counts no more hits";
}

TEST_F(PersonTest, AHitOfAHundredKillsAndNinetyNinePointNineDoesNot) {
    for (auto [harm, dies] : {std::pair{100.0f, true}, {99.9f, false}}) {
        // A new person for each round, so that the harm of the first does not add to the second.
        FP_Enemy* e = Person(Spawn({0, 0, 0}, {}), person_kind::Bystander);
        e->OnCollisionCoupleBack(Part(e, "Pelvis"), harm, {0, 1, -1});
        EXPECT_EQ(e->personState == PersonState::Death, dies) << harm;
    }
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"fail"})) << "innocents count no hits";
}

TEST_F(PersonTest, ADeadTargetLeavesTheLivingBeforeTheScreenHearsAndFallsAsARagDoll) {
    FP_Enemy* a = Person(Spawn({0, 0, 0}, {}), person_kind::Target, true);
    // A second living target gives the count at the win a meaning: it is 1 if the dead one has
    // already left the holder of the living, and 2 if the screen were told too early.
    Person(Spawn({2, 0, 0}, {}), person_kind::Target, true);
    Frames(2);
    const float headBefore = Part(a, "head")->transform()->position().y;
    a->OnCollisionCoupleBack(Part(a, "Spine"), 100, {0, 1.2f, -1});
    EXPECT_EQ(screen.livingTargetsAtWin, 1);
    EXPECT_EQ(a->transform()->parent(), tra->m_DeathEnemy_Tra.Get());
    EXPECT_EQ(a->transform()->position(), Vec3(0, 0, 0)) << "moved keeping its place";
    EXPECT_FALSE(a->animator->enabled());
    EXPECT_FALSE(a->agent->enabled());
    // Four seconds for the body to fall. The head must come down by more than a whole unit, which
    // a mere slump would not reach.
    Frames(240);
    EXPECT_LT(Part(a, "head")->transform()->position().y, headBefore - 1.0f) << "it fell";
    EXPECT_EQ(a->personState, PersonState::Death);
    // Patrol falls back to Stand for lack of points anyway, so the state read here is the one the
    // person had at its death.
    a->SetEnemyState(EnemyState::Patrol);
    EXPECT_EQ(a->curState, EnemyState::Stand) << "no state changes after death";
}

TEST_F(PersonTest, AnAlertedPersonRunsForItsEscapePointsAndWithTheEscapeFlagGetsAway) {
    // The template must be registered before the alarm, which creates the marker from this path.
    Scene::RegisterTemplate("Test/EscapeMarker", [](Transform* parent) {
        return GameObject::Create("EscapeMarker", parent);
    });
    game->runAwayPrefab = ObjTemplate{"Test/EscapeMarker"};
    FP_Enemy* target = Person(Spawn({0, 0, 0}, {{0, 0, 0}, {3, 0, 0}}, {{2, 0, 2}, {-2, 0, 2}}),
                              person_kind::Target, true);
    // Held in a Ref because this person is destroyed during the test and the check at the end asks
    // whether it is gone.
    Ref<FP_Enemy> bystander =
        Person(Spawn({0, 0, -3}, {{0, 0, -3}}, {{2, 0, -4}}), person_kind::Bystander);
    target->SetIsPlayerAttack(true);
    EXPECT_EQ(target->curState, EnemyState::RunAway);
    EXPECT_EQ(target->personState, PersonState::Run);
    EXPECT_EQ(target->curTargetPos, Vec3(2, 0, 2));
    ASSERT_EQ(tra->m_DeathEnemy_Tra->childCount(), 1);
    EXPECT_EQ(tra->m_DeathEnemy_Tra->GetChild(0)->position(), Vec3(-2, 0, 2))
        << "the marker shows the last escape point";
    target->SetIsPlayerAttack(true);
    EXPECT_EQ(tra->m_DeathEnemy_Tra->childCount(), 1) << "an alerted person is alerted once";

    target->isRumAway = true;
    bystander->SetIsPlayerAttack(true);
    bystander->isRumAway = true;
    FramesUntil([&] { return target->isToTargetPos; }, 600);
    EXPECT_EQ(target->curTargetPos, Vec3(2, 0, 2)) << "it waits at the point it reached";
    // 310 frames are a little over 5 s, counted from the moment the target reached its point.
    Frames(5 * 60 + 10);
    // Both persons get away, but only the target's escape is reported. A count of one rules out a
    // line for the bystander and a repeated one for the target.
    EXPECT_EQ(std::count(screen.lines.begin(), screen.lines.end(), "escaped"), 1);
    EXPECT_FALSE(bystander) << "a bystander that gets away leaves the level";
}

// ---- appearance

const ClueData* Clue(int id) {
    // The tests dereference the result without a check, so each id used here has to exist in the
    // clue table.
    return UI_Config::GetClueData(id);
}

MeshRenderer* R(const Ref<GameObject>& part) {
    return part->GetComponent<MeshRenderer>();
}

TEST_F(PersonTest, GarmentLayoutsFollowTheMaterialType) {
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {}));
    // Clue 1: type 0, mesh 1, texture 0, layout 0, colour 2. Clue 2: mesh 2, texture 1, layout
    // 1, colour 3. Clue 3: mesh 3, texture 2, layout 2, colour 4. Clue 32 (legs): texture 3.
    struct Case {
        int clue;
        bool skinFirst, skinSecond, secondEmpty;
    };
    for (Case c :
         {Case{1, false, false, true}, Case{2, true, false, false}, Case{3, false, true, false}}) {
        const ClueData& d = *Clue(c.clue);
        // One person wears the three clues in turn, so each must overwrite both slots. Skin or
        // cloth left over from the clue before would show up in the comparisons below.
        e->SetClue(d);
        const auto& slots = R(e->m_Body_Obj)->sharedMaterials();
        ASSERT_EQ(slots.size(), 2u);
        EXPECT_EQ(R(e->m_Body_Obj)->mesh(), parts->m_Body_Mesh_List[size_t(d.mesh)]);
        EXPECT_EQ(slots[0] == e->skinMaterial, c.skinFirst) << c.clue;
        EXPECT_EQ(slots[1] == e->skinMaterial, c.skinSecond) << c.clue;
        EXPECT_EQ(slots[1] == nullptr, c.secondEmpty) << c.clue;
        // The garment is the slot that does not hold skin: the second for clue 2, the first for
        // clues 1 and 3.
        const auto& garment = c.skinFirst ? slots[1] : slots[0];
        EXPECT_EQ(garment, e->bodyMaterial);
        // Body garments take their texture from the legs list too, so a change to that list
        // affects both features.
        EXPECT_EQ(garment->mainTexture, parts->m_Legs_Texture_List[size_t(d.texture)]);
        EXPECT_EQ(garment->color, parts->m_Color_List[size_t(d.color)]);
    }
    e->SetClue(*Clue(32));
    EXPECT_EQ(e->legsMaterial->mainTexture, parts->m_Legs_Texture_List[3]);
    EXPECT_EQ(e->skinMaterial->color, e->m_Skin_Material->color) << "skin keeps the template's";
}

TEST_F(PersonTest, EveryPersonDressesItsOwnMaterialCopies) {
    FP_Enemy* a = Person(Spawn({0, 0, 0}, {}));
    FP_Enemy* b = Person(Spawn({1, 0, 0}, {}));
    a->SetCreateClue({Clue(1), Clue(31)});
    b->SetCreateClue({Clue(1), Clue(32)});
    EXPECT_NE(a->bodyMaterial, b->bodyMaterial);
    EXPECT_NE(a->legsMaterial->color, b->legsMaterial->color);
    // Checked after b has put on another colour. If the two shared a material, b's clue 32 would
    // have recoloured a's legs as well.
    EXPECT_EQ(a->legsMaterial->color, parts->m_Color_List[4]);
    EXPECT_NE(a->bodyMaterial, a->m_Body_Material);
}

TEST_F(PersonTest, ClueIdZeroChangesNothingAndAnEmptyHandClearsTheHand) {
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {}));
    e->SetClue(*Clue(51));  // a right-hand item (mesh 1: the briefcase)
    ASSERT_TRUE(e->rightHandObj);
    EXPECT_EQ(e->rightHandObj->transform()->parent(), e->m_RightHand_Obj->transform());
    ClueData none = *Clue(1);
    // Only the id is cleared, and the mesh still names a real one. This shows that the zero id
    // alone makes the person ignore the record.
    none.id = 0;
    auto before = R(e->m_Body_Obj)->mesh();
    e->SetClue(none);
    EXPECT_EQ(R(e->m_Body_Obj)->mesh(), before);
    ClueData empty = *Clue(51);
    // Here the id stays valid and the mesh is 0, which for a hand item means holding nothing. The
    // record is applied, unlike one whose id is zero, and takes the briefcase away.
    empty.mesh = 0;
    e->SetClue(empty);
    EXPECT_FALSE(e->rightHandObj);
}

TEST_F(PersonTest, APlainFigureHasNoFaceNoHairEmptyHandsAndSkinEverywhere) {
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {}), person_kind::Target, false,
                         {Clue(2), Clue(12), Clue(22), Clue(32), Clue(51)});
    // Makes sure that hair was worn at first, as the check for no hair below would otherwise prove
    // nothing.
    ASSERT_TRUE(R(e->m_Hair_Obj)->mesh());
    e->SetWhitePeople();
    EXPECT_FALSE(R(e->m_Facial_Obj)->mesh());
    EXPECT_FALSE(R(e->m_Hair_Obj)->mesh());
    EXPECT_EQ(R(e->m_Body_Obj)->mesh(), parts->m_Body_Mesh_List[0]);
    EXPECT_EQ(R(e->m_Legs_Obj)->mesh(), parts->m_Legs_Mesh_List[0]);
    for (auto* r : {R(e->m_Body_Obj), R(e->m_Legs_Obj)})
        EXPECT_EQ(r->sharedMaterials(),
                  (std::vector<std::shared_ptr<Material>>{e->skinMaterial, e->skinMaterial}));
    EXPECT_FALSE(e->rightHandObj);
}

TEST_F(PersonTest, ClueIndicesOutsideTheCatalogueLeaveTheFeatureAsItWas) {
    FP_Enemy* e = Person(Spawn({0, 0, 0}, {}));
    e->SetClue(*Clue(1));
    ClueData bad = *Clue(1);
    // Id and type stay valid, so the record is not skipped for a zero id and the range check
    // itself is tested. Clue 1 was put on before, which gives the figure a known mesh to keep.
    bad.mesh = 99;
    bad.color = 99;
    auto before = R(e->m_Body_Obj)->mesh();
    e->SetClue(bad);
    EXPECT_EQ(R(e->m_Body_Obj)->mesh(), before);
}

}  // namespace
