// What the automated player sees, on the real game booted headless: the clue words' looks
// against the figures in clear view, parts hidden behind a wall or another person, faces seen
// from behind, words that mean nothing, and over many generated levels that no one but a target
// ever looks like a group's revealed clues. The tests read who is a target to check the
// verdicts; the module under test never does.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/autoplay/sight.h"
#include "engine/core/core.h"
#include "game/content/ui_config.h"
#include "game/tables/static_data.h"
#include "tests/fixtures/play_fixture.h"

using namespace engine;
using namespace game;
using app::autoplay::Compare;
using app::autoplay::Feature;
using app::autoplay::Lexicon;
using app::autoplay::Look;
using app::autoplay::LookAround;
using app::autoplay::SeenPerson;
using app::autoplay::Verdict;

namespace {

using GroupClues = std::vector<std::vector<Look>>;

class SightTest : public game::testing::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Boot("English", /*offline=*/true);
    }

    /// Builds `level`: generated levels play `targetID`; content-defined ones their own.
    void Build(int level, int targetID) {
        UserData::SetRecentLevel(level);
        UIManager::CloseUIByID(UIID::UI_Main);
        const LevelData* record = UI_Config::GetLevelData(1, level);
        if (record && record->levelType == 1)
            FP_Game::instance->SetTargetID();
        else
            FP_Game::instance->SetTargetID(targetID);
        Frames(1);
        ASSERT_TRUE(UI_Draw::instance && Open(UIID::UI_Draw));
        UI_Draw::instance->OnClick_Finish_Btn();
        Frames(2);
        ASSERT_TRUE(Open(UIID::UI_Play));
    }

    static std::vector<FP_Enemy*> Persons() {
        std::vector<FP_Enemy*> out;
        for (Transform* holder : {Living(), Others(), FP_GameTra::instance->m_DeathEnemy_Tra.Get()})
            for (Transform* t : holder->children())
                if (auto* p = t->gameObject()->GetComponent<FP_Enemy>()) out.push_back(p);
        return out;
    }
    /// Each group's revealed clues, as the drawing screen words them, in the lexicon's meaning.
    static std::map<int, GroupClues> Revealed(const Lexicon& lexicon) {
        std::map<int, GroupClues> out;
        for (const auto& [group, ids] : FP_Game::instance->clueDic)
            for (int id : ids) {
                const ClueData* clue = UI_Config::GetClueData(id);
                out[group].push_back(
                    lexicon.Meaning(UI_Config::Instance->GetTxt_Clue(clue ? clue->info : "")));
            }
        return out;
    }
    static Transform* Eye() { return Camera::main()->transform(); }
    static Vec3 Head(const FP_Enemy& p) { return AimPoint(p, true); }
    static Vec3 Facing(const FP_Enemy& p) {
        for (const Ref<GameObject>& part : p.m_Skeleton_List)
            if (part && part->name() == FP_Enemy::kHeadPartName) {
                Vec3 f = part->transform()->forward();
                f.y = 0;
                if (glm::length(f) > 1e-3f) return glm::normalize(f);
            }
        return p.transform()->forward();
    }
    /// Puts the camera `metres` from the person along `direction` (from the person), a little
    /// above its head, looking at its chest.
    static void View(const FP_Enemy& p, Vec3 direction, float metres) {
        const Vec3 chest = AimPoint(p, false);
        Eye()->SetPosition(Head(p) + direction * metres + Vec3(0, 0.3f, 0));
        Eye()->LookAt(chest);
    }
    /// What is seen of the person now, if it is in view.
    static std::optional<SeenPerson> SeenNow(const FP_Enemy& p) {
        const uint64_t id = (uint64_t(p.gameObject()->HandleGeneration()) << 32) |
                            p.gameObject()->HandleIndex();
        for (SeenPerson& s : LookAround())
            if (s.id == id) return s;
        return std::nullopt;
    }
    static bool AllSeen(const SeenPerson& s, const GroupClues& clues) {
        for (const auto& looks : clues)
            if (looks.empty() || !s.seen[int(looks.front().feature)]) return false;
        return true;
    }
    /// The best view of the person from in front: the first of a few places that shows every
    /// revealed feature of `clues` (another person or a building may stand in the way of one).
    static std::optional<SeenPerson> ClearView(const FP_Enemy& p, const GroupClues& clues) {
        std::optional<SeenPerson> last;
        const Vec3 f = Facing(p), side = glm::cross(Vec3(0, 1, 0), f);
        for (float metres : {2.5f, 1.8f, 3.5f})
            for (float turn : {0.0f, 0.35f, -0.35f}) {
                View(p, glm::normalize(f + side * turn), metres);
                last = SeenNow(p);
                if (last && AllSeen(*last, clues)) return last;
            }
        return last;
    }

};

TEST_F(SightTest, RevealedCluesMatchTheirTargetsAndNoOneElse) {
    // Three groups of one target each, plus look-alikes and bystanders.
    Build(12, 13);
    const Lexicon lexicon = Lexicon::FromGame();
    ASSERT_GT(lexicon.size(), 50u);
    const std::map<int, GroupClues> groups = Revealed(lexicon);
    ASSERT_EQ(groups.size(), 3u);
    for (const auto& [g, clues] : groups)
        for (const auto& looks : clues) EXPECT_EQ(looks.size(), 1u) << "group " << g;

    int targets = 0, lookAlikes = 0;
    for (FP_Enemy* p : Persons()) {
        const GroupClues& own = groups.count(p->enemyID) ? groups.at(p->enemyID) : groups.begin()->second;
        const std::optional<SeenPerson> s = ClearView(*p, own);
        ASSERT_TRUE(s) << "a person in front of the camera is not in view";
        EXPECT_TRUE(s->alive);
        EXPECT_TRUE(s->headVisible || s->chestVisible);
        for (const auto& [g, clues] : groups) {
            const Verdict v = Compare(*s, clues);
            if (p->isTarget && g == p->enemyID) {
                ASSERT_TRUE(AllSeen(*s, clues)) << "no clear view of a target of group " << g;
                EXPECT_EQ(v, Verdict::Matches) << "a target of group " << g;
                ++targets;
            } else if (!p->isTarget) {
                EXPECT_NE(v, Verdict::Matches) << "kind " << p->enemyType << " matches group " << g;
            }
        }
        // A look-alike in clear view is told apart from every group it does not belong to.
        if (p->enemyType == person_kind::LookAlike) {
            ++lookAlikes;
            for (const auto& [g, clues] : groups)
                if (AllSeen(*s, clues)) {
                    EXPECT_EQ(Compare(*s, clues), Verdict::RuledOut);
                }
        }
    }
    EXPECT_EQ(targets, 3);
    EXPECT_GT(lookAlikes, 0);
}

TEST_F(SightTest, WallsPeopleAndTurnedHeadsHideFeatures) {
    Build(7, 1);
    const Lexicon lexicon = Lexicon::FromGame();
    const std::map<int, GroupClues> groups = Revealed(lexicon);
    FP_Enemy* target = Person(Living(), 0);
    ASSERT_NE(target, nullptr);
    std::optional<SeenPerson> s = ClearView(*target, groups.at(0));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->headVisible && s->chestVisible);
    ASSERT_TRUE(s->seen[int(Feature::Face)] && s->seen[int(Feature::Body)]);
    const Vec3 eye = Eye()->position(), chest = AimPoint(*target, false);

    // A wall of the city between the camera and the person hides all of it.
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(Physics::NameToLayer(StaticData::City));
    wall->transform()->SetPosition(glm::mix(eye, chest, 0.5f));
    wall->transform()->LookAt(chest);
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
    s = SeenNow(*target);
    ASSERT_TRUE(s) << "a person behind a wall is still in the view";
    EXPECT_FALSE(s->headVisible);
    EXPECT_FALSE(s->chestVisible);
    for (const auto& f : s->seen) EXPECT_FALSE(f);
    EXPECT_EQ(Compare(*s, groups.at(0)), Verdict::CannotTell);
    session->scene().DestroyImmediate(wall);
    s = SeenNow(*target);
    ASSERT_TRUE(s && s->chestVisible);

    // Another person stepping in front hides the chest behind its own.
    FP_Enemy* other = Person(Others(), 0);
    ASSERT_NE(other, nullptr);
    Vec3 between = glm::mix(eye, chest, 0.5f);
    between.y = other->transform()->position().y + (target->transform()->position().y -
                                                    other->transform()->position().y);
    other->transform()->SetPosition(between);
    s = SeenNow(*target);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->chestVisible);
    EXPECT_FALSE(s->seen[int(Feature::Body)]);
    const std::optional<SeenPerson> blocker = SeenNow(*other);
    ASSERT_TRUE(blocker);
    EXPECT_LT(blocker->distance, s->distance);
    EXPECT_EQ(LookAround().front().id, blocker->id) << "nearest first";

    // From its left, the right hand is behind the body (whatever it holds), the left in sight.
    other->transform()->SetPosition(other->transform()->position() + Vec3(0, 0, 50));
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), Facing(*target)));
    View(*target, -right, 2.5f);
    Eye()->SetPosition(AimPoint(*target, false) - right * 2.5f);
    Eye()->LookAt(AimPoint(*target, false));
    s = SeenNow(*target);
    ASSERT_TRUE(s && s->chestVisible);
    EXPECT_TRUE(s->seen[int(Feature::LeftHand)]);
    EXPECT_FALSE(s->seen[int(Feature::RightHand)]);

    // From behind, the hair and the clothes show but the face does not.
    View(*target, -Facing(*target), 2.5f);
    s = SeenNow(*target);
    ASSERT_TRUE(s && s->headVisible);
    EXPECT_FALSE(s->seen[int(Feature::Face)]);
    EXPECT_TRUE(s->seen[int(Feature::Hair)]);
}

TEST_F(SightTest, UnknownWordsMeanNothingAndPlainFiguresWearNoGarment) {
    Build(2, 0);  // content-defined: target persons among plain figures
    const Lexicon lexicon = Lexicon::FromGame();
    EXPECT_TRUE(lexicon.Meaning("Wears a hat made of cheese.").empty());
    EXPECT_TRUE(lexicon.Meaning("").empty());
    const std::map<int, GroupClues> groups = Revealed(lexicon);
    FP_Enemy* target = Person(Living(), 0);
    ASSERT_NE(target, nullptr);
    std::optional<SeenPerson> s = ClearView(*target, groups.at(0));
    ASSERT_TRUE(s && AllSeen(*s, groups.at(0)));
    ASSERT_EQ(Compare(*s, groups.at(0)), Verdict::Matches);
    // A clue nobody can read keeps even a true target from matching.
    GroupClues withUnknown = groups.at(0);
    withUnknown.push_back(lexicon.Meaning("Wears a hat made of cheese."));
    EXPECT_EQ(Compare(*s, withUnknown), Verdict::CannotTell);
    EXPECT_EQ(Compare(*s, {}), Verdict::CannotTell);

    // Every garment word of the game, against a plain figure in clear view.
    std::vector<Look> garments;
    for (const ClueData& c : UI_Config::clueConfig->clues)
        if (c.type == 0 || c.type == 3)
            for (const Look& l : lexicon.Meaning(UI_Config::Instance->GetTxt_Clue(c.info)))
                garments.push_back(l);
    ASSERT_GT(garments.size(), 20u);
    int plain = 0;
    for (FP_Enemy* p : Persons()) {
        if (p->enemyType != person_kind::Plain) continue;
        s = ClearView(*p, {{garments.front()}});
        if (!s || !s->seen[int(Feature::Body)] || !s->seen[int(Feature::Legs)]) continue;
        ++plain;
        EXPECT_EQ(s->seen[int(Feature::Body)]->materialType, -1);
        for (const Look& g : garments) {
            EXPECT_NE(Compare(*s, {{g}}), Verdict::Matches);
            EXPECT_EQ(Compare(*s, {{g}}), Verdict::RuledOut);
        }
        if (s->seen[int(Feature::Face)]) {
            EXPECT_EQ(s->seen[int(Feature::Face)]->mesh, nullptr);
        }
    }
    EXPECT_GT(plain, 0);
}

TEST_F(SightTest, ThroughTheScopeOnlyTheLensShows) {
    Build(7, 1);
    FP_Enemy* p = Person(Others(), 0);
    ASSERT_NE(p, nullptr);
    View(*p, Facing(*p), 5);
    Camera::main()->fieldOfView = 40;
    const Vec3 chest = AimPoint(*p, false);
    // Tip the view down until the person stands high on the screen, outside the lens but on the
    // screen.
    for (float drop = 0.1f; drop < 3; drop += 0.05f) {
        Eye()->LookAt(chest - Vec3(0, drop, 0));
        const std::optional<Vec2> off = OffCentre(Head(*p)), low = OffCentre(AimPoint(*p, false));
        if (off && low && low->y > 560 && off->y < 900) break;
    }
    const std::optional<Vec2> off = OffCentre(AimPoint(*p, false));
    ASSERT_TRUE(off && off->y > 560 && OffCentre(Head(*p))->y < 900);
    std::optional<SeenPerson> s = SeenNow(*p);
    ASSERT_TRUE(s && s->chestVisible && s->seen[int(Feature::Body)]) << "on the open screen";
    UI_Play::instance->m_Shooting_Obj->SetActive(true);
    // The legs may still show in the lens; everything above is behind the mask.
    s = SeenNow(*p);
    if (s) {
        EXPECT_FALSE(s->chestVisible || s->headVisible);
        for (Feature f : {Feature::Body, Feature::Face, Feature::Hair}) EXPECT_FALSE(s->seen[int(f)]);
    }
    UI_Play::instance->m_Shooting_Obj->SetActive(false);
    s = SeenNow(*p);
    EXPECT_TRUE(s && s->chestVisible);
}

TEST_F(SightTest, AFallenPersonIsSeenDown) {
    Build(7, 1);
    FP_Enemy* p = Person(Others(), 0);
    ASSERT_NE(p, nullptr);
    View(*p, Facing(*p), 4);
    std::optional<SeenPerson> s = SeenNow(*p);
    ASSERT_TRUE(s && s->alive);
    // Killed quietly (the level's end is not what this checks): the rag doll drops.
    PlayScreen* screen = PlayScreen::instance;
    PlayScreen::instance = nullptr;
    p->OnHarm(1000);
    PlayScreen::instance = screen;
    Frames(120);
    View(*p, Vec3(0, 0.2f, 1), 4);
    s = SeenNow(*p);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->alive);
}

TEST_F(SightTest, TheDrawingScreensWordsMeanTheSameLooksInEveryLanguage) {
    const Lexicon english = Lexicon::FromGame();
    for (const char* language : {"German", "ChineseSimplified", "Russian"}) {
        ASSERT_TRUE(UI_Config::Instance->SetLang(language));
        UserData::SetRecentLevel(8);
        UIManager::CloseUIByID(UIID::UI_Main);
        FP_Game::instance->SetTargetID(11);
        Frames(2);
        ASSERT_TRUE(UI_Draw::instance && Open(UIID::UI_Draw));
        // The first clue shows once the screen has slid in.
        const Text* info = UI_Draw::instance->m_Clue_Info_Text.Get();
        ASSERT_NE(info, nullptr);
        for (int i = 0; i < 180 && UI_Draw::instance->curClueNum < 1; ++i) Frames(1);
        ASSERT_GE(UI_Draw::instance->curClueNum, 1);
        const std::string shown = info->text;
        const Lexicon words = Lexicon::FromGame();
        const ClueData* clue = UI_Config::GetClueData(
            UI_Draw::instance->clueList.at(size_t(UI_Draw::instance->curClueNum - 1)));
        ASSERT_NE(clue, nullptr);
        UI_Config::Instance->SetLang("English");
        const std::vector<Look> meant = words.Meaning(shown);
        EXPECT_EQ(meant.size(), 1u) << language << ": " << shown;
        EXPECT_EQ(meant, english.Meaning(UI_Config::Instance->GetTxt_Clue(clue->info)))
            << language << ": " << shown;
        UIManager::CloseUIByID(UIID::UI_Draw);
    }
}

TEST_F(SightTest, RecordsThatShareATextOrALookAreAllKept) {
    Build(7, 1);
    const auto original = UI_Config::clueConfig;
    const std::string red = UI_Config::Instance->GetTxt_Clue("clue_body_tshirt_red");
    ASSERT_FALSE(red.empty());
    const Look redShirt = Lexicon::FromGame().Meaning(red).at(0);
    ClueConfig changed = *original;
    auto add = [&](int id, int type, int mesh, int texture, int materialType, int color,
                   const char* info) {
        changed.clues.push_back(ClueData{.id = id, .type = type, .mesh = mesh, .texture = texture,
                                         .materialType = materialType, .color = color,
                                         .info = info});
    };
    add(0, 0, 2, 0, 2, 3, "clue_body_tshirt_red");          // id 0: names nothing
    add(901, 0, 1, 0, 2, 9, "clue_body_tshirt_red");        // the same words, a purple shirt
    add(902, 0, 1, 0, 2, 3, "clue_test_scarlet");           // other words, the red shirt's look
    add(903, 0, 1, 99, 2, 3, "clue_test_scarlet");          // a pattern outside the list
    add(904, 1, 1, 0, 0, 99, "clue_test_scarlet");          // a colour outside the list
    add(905, 4, 0, 0, 0, 0, "clue_test_empty_hand");        // an empty right hand
    UI_Config::Instance->cluetxt["clue_test_scarlet"] = "Wears a scarlet T-shirt.";
    UI_Config::Instance->cluetxt["clue_test_empty_hand"] = "Carries nothing in the right hand.";
    ContentTables::clueConfig = std::make_shared<const ClueConfig>(changed);
    const Lexicon lexicon = Lexicon::FromGame();
    ContentTables::clueConfig = original;

    const std::vector<Look> shirts = lexicon.Meaning(red);
    ASSERT_EQ(shirts.size(), 2u);
    EXPECT_EQ(shirts[0], redShirt);
    EXPECT_NE(shirts[1], redShirt);
    EXPECT_EQ(shirts[1].mesh, redShirt.mesh);
    EXPECT_EQ(lexicon.Meaning("Wears a scarlet T-shirt."), std::vector<Look>{redShirt});
    EXPECT_EQ(lexicon.Naming(redShirt),
              (std::vector<std::string>{red, "Wears a scarlet T-shirt."}));
    const std::vector<Look> empty = lexicon.Meaning("Carries nothing in the right hand.");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].feature, Feature::RightHand);
    EXPECT_EQ(empty[0].mesh, nullptr);

    // A text with two looks matches a person who wears either of them.
    SeenPerson purple;
    purple.seen[int(Feature::Body)] = shirts[1];
    EXPECT_EQ(Compare(purple, {shirts}), Verdict::Matches);
    EXPECT_EQ(Compare(purple, {{redShirt}}), Verdict::RuledOut);
    EXPECT_EQ(Compare(purple, {shirts, empty}), Verdict::CannotTell);
    purple.seen[int(Feature::RightHand)] = empty[0];
    EXPECT_EQ(Compare(purple, {shirts, empty}), Verdict::Matches);
}

TEST_F(SightTest, AWalkerIsSeenMovingAndAStanderStill) {
    Build(7, 1);
    FP_Enemy* walker = nullptr;
    FP_Enemy* stander = nullptr;
    for (int i = 0; i < 240 && !(walker && stander); ++i) {
        Frames(1);
        for (FP_Enemy* p : Persons()) {
            if (!walker && p->personState == PersonState::Walk) walker = p;
            if (!stander && p->personState == PersonState::Idle && p->curState == EnemyState::Stand)
                stander = p;
        }
    }
    ASSERT_NE(walker, nullptr);
    auto speedOver = [&](FP_Enemy& p) {
        std::optional<SeenPerson> s;
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            View(p, Facing(p), 4);
            s = SeenNow(p);
        }
        return s ? glm::length(s->velocity) : -1.0f;
    };
    const float walking = speedOver(*walker);
    EXPECT_GT(walking, 0.3f * walker->walkSpeed);
    EXPECT_LT(walking, 2.0f * walker->walkSpeed);
    if (stander) {
        EXPECT_GE(speedOver(*stander), 0.0f);
        EXPECT_LT(speedOver(*stander), 0.05f);
    }
}

}  // namespace

/// Over many seeded levels, no one but a target ever matches a group's revealed clues, and every
/// target in clear view matches its own group. One seed in the suite; SS_SIGHT_SWEEP_SEEDS=n runs
/// n of them.
TEST_F(SightTest, NoOneButATargetMatchesAcrossSeededLevels) {
    const char* longRun = std::getenv("SS_SIGHT_SWEEP_SEEDS");
    const int seeds = longRun ? std::max(1, std::atoi(longRun)) : 1;
    int persons = 0, targets = 0, targetsMatched = 0, sharedLooks = 0, ruledOut = 0, cannotTell = 0;
    for (int seed = 0; seed < seeds; ++seed)
        for (int level = 2; level <= 30; ++level) {
            Random::InitState(1000 + uint64_t(seed) * 97 + uint64_t(level));
            // Generated levels take every target in turn, the multi-group ones included.
            Build(level, 1 + (level + seed) % 14);
            if (HasFatalFailure()) return;
            const Lexicon lexicon = Lexicon::FromGame();
            const std::map<int, GroupClues> groups = Revealed(lexicon);
            for (FP_Enemy* p : Persons()) {
                const GroupClues& own =
                    groups.count(p->enemyID) ? groups.at(p->enemyID) : groups.begin()->second;
                const std::optional<SeenPerson> s = ClearView(*p, own);
                if (!s) continue;
                ++persons;
                for (const auto& [g, clues] : groups) {
                    const Verdict v = Compare(*s, clues);
                    if (!p->isTarget) {
                        ruledOut += v == Verdict::RuledOut;
                        cannotTell += v == Verdict::CannotTell;
                        EXPECT_NE(v, Verdict::Matches)
                            << "level " << level << " seed " << seed << ": a person of kind "
                            << p->enemyType << " matches group " << g;
                    } else if (g == p->enemyID && AllSeen(*s, clues)) {
                        ++targets;
                        targetsMatched += v == Verdict::Matches;
                        EXPECT_EQ(v, Verdict::Matches) << "level " << level << " group " << g;
                    }
                    // A revealed text with several looks, or a revealed look that several texts
                    // name, would let a person who wears the other record pass by sight.
                    for (const auto& looks : clues) {
                        sharedLooks += looks.size() > 1;
                        for (const Look& l : looks) sharedLooks += lexicon.Naming(l).size() > 1;
                    }
                }
            }
        }
    EXPECT_GT(persons, 200);
    EXPECT_GT(targets, 25);
    EXPECT_EQ(targetsMatched, targets);
    EXPECT_EQ(sharedLooks, 0) << "some revealed looks are named by several texts";
    std::printf("sight sweep: %d seeds, %d persons looked at, %d targets in clear view; others "
                "against each group: %d ruled out, %d cannot tell; %d revealed looks shared\n",
                seeds, persons, targets, ruledOut, cannotTell, sharedLooks);
}
