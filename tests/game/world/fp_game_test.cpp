/*
 * Checks how a level and a target become an assignment: the groups, four clue ids for each group,
 * the clues revealed per group and the spawn picks. The recent level is set first, because
 * SetTargetID() reads it to choose between drawing the features at random and taking them from the
 * level. ScriptedDraws supplies the random values in order and records each range asked for, which
 * makes the order of the draws part of what is tested. The results are then read from the fields
 * of FP_Game, and the call ends by opening the drawing panel if there is one.
 */
#include "game/world/fp_game.h"

#include <gtest/gtest.h>

#include "game/profile/user_data.h"
#include "tests/game/world/world_fixture.h"

using namespace engine;
using namespace game;
using game::testing::ScriptedDraws;

namespace {

class AssignmentTest : public game::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Load();
        GameObject* obj = GameObject::Create("FP_Game");
        fp = obj->AddComponent<FP_Game>();
    }
    void PlayLevel(int level) { UserData::SetRecentLevel(level); }
    FP_Game* fp = nullptr;
};

TEST_F(AssignmentTest, GeneratedLevelDrawsFeaturesThenCountsAndPositionsInThatOrder) {
    PlayLevel(2);
    auto* draw = AddDrawingPanel();
    // Features: group 0 body 1, face 12, hair 23, legs 31; group 1 body 3, face 11, hair 22,
    // legs 31 again (the groups are drawn independently).
    // Group 0: two clues, positions 0 then 0 of what is left. Group 1: three, 3, 1, 1.
    ScriptedDraws draws({0, 1, 2, 0, 2, 0, 1, 0, /**/ 2, 0, 0, /**/ 3, 3, 1, 1});
    fp->SetTargetID(2);

    // The first eight ranges are the choices per feature, three bodies, two faces, three hairs and
    // two legs, for group 0 and then group 1. [2,4) draws the number of clues, and the ranges
    // after it shrink by one with each pick.
    EXPECT_EQ(draws.asked, (std::vector<std::string>{"[0,3)", "[0,2)", "[0,3)", "[0,2)", "[0,3)",
                                                     "[0,2)", "[0,3)", "[0,2)", "[2,4)", "[0,4)",
                                                     "[0,3)", "[2,4)", "[0,4)", "[0,3)", "[0,2)"}));
    EXPECT_EQ(fp->levelType, 0);
    EXPECT_EQ(fp->targetID, 2);
    EXPECT_EQ(fp->enemyNums, (std::vector<std::string>{"2", "1"}));
    // Group 0 after its first pick (position 0 to the end): 31, 12, 23, 1; the second pick of
    // position 0 then takes 31, which moves to position 2.
    EXPECT_EQ(fp->clueID_List, (std::vector<int>{23, 12, 31, 1, /**/ 3, 22, 11, 31}));
    ASSERT_EQ(fp->clueDic.size(), 2u);
    EXPECT_EQ(fp->clueDic[0], (std::vector<int>{1, 31}));
    EXPECT_EQ(fp->clueDic[1], (std::vector<int>{31, 11, 22}));
    std::vector<int> revealed;
    for (const ClueData* c : fp->RevealedClues()) revealed.push_back(c->id);
    EXPECT_EQ(revealed, (std::vector<int>{1, 31, 31, 11, 22})) << "legs 31 stands twice";
    EXPECT_EQ(draw->opened, 1);
}

TEST_F(AssignmentTest, ContentDefinedLevelRevealsTheFirstTwoOrThreeCluesOfTheBlock) {
    PlayLevel(1);
    for (int count : {2, 3}) {
        ScriptedDraws draws({float(count)});
        fp->SetTargetID(2);  // the level's own target wins over the pick
        EXPECT_EQ(draws.asked, (std::vector<std::string>{"[2,4)"}));
        EXPECT_EQ(fp->levelType, 1);
        EXPECT_EQ(fp->targetID, 1);
        EXPECT_EQ(fp->clueID_List, (std::vector<int>{2, 12, 23, 31}));
        std::vector<int> expected{2, 12, 23};
        // Cuts the three ids down to the first two when the scripted count is 2.
        expected.resize(size_t(count));
        EXPECT_EQ(fp->clueDic[0], expected);
        EXPECT_EQ(fp->curEnemyPosIDs, (std::vector<std::string>{"2", "0"}));
    }
}

TEST_F(AssignmentTest, TheOverloadWithoutTargetKeepsTheTargetOfAGeneratedLevelOnly) {
    // Set directly, because the overload without an argument has only this field to take the
    // target from.
    fp->targetID = 2;
    PlayLevel(2);
    {
        ScriptedDraws draws;
        fp->SetTargetID();
        EXPECT_EQ(fp->targetID, 2);
        EXPECT_EQ(fp->enemyNums.size(), 2u);
        EXPECT_EQ(fp->clueID_List.size(), 8u);
    }
    PlayLevel(1);
    ScriptedDraws draws;
    fp->SetTargetID();
    EXPECT_EQ(fp->targetID, 1);
    EXPECT_EQ(fp->clueID_List, (std::vector<int>{2, 12, 23, 31}));
}

TEST_F(AssignmentTest, GeneratedLevelLeavesTheSpawnPicksOfTheLastContentDefinedLevel) {
    PlayLevel(1);
    fp->SetTargetID(1);
    PlayLevel(2);
    fp->SetTargetID(1);
    // These are the picks of level 1, still there after level 2. The list alone therefore does not
    // tell whether the current level has picks; levelType does.
    EXPECT_EQ(fp->curEnemyPosIDs, (std::vector<std::string>{"2", "0"}));
}

TEST_F(AssignmentTest, MissingRecordsStillEndOnTheDrawingPanel) {
    auto* draw = AddDrawingPanel();
    // No level record: a generated level; no target record: no groups and no draws.
    PlayLevel(3);
    ScriptedDraws draws;
    // Neither level 3 nor target 77 has a record, so both lookups fail in the same call.
    fp->SetTargetID(77);
    EXPECT_EQ(fp->levelType, 0);
    EXPECT_TRUE(fp->enemyNums.empty());
    EXPECT_TRUE(fp->clueID_List.empty());
    EXPECT_TRUE(fp->clueDic.empty());
    EXPECT_TRUE(draws.asked.empty());
    EXPECT_EQ(draw->opened, 1);
    fp->SetTargetID();
    EXPECT_EQ(draw->opened, 2);
}

TEST_F(AssignmentTest, NoPanelManagerOrDrawingPanelIsHarmless) {
    PlayLevel(2);
    fp->SetTargetID(1);
    EXPECT_EQ(fp->clueID_List.size(), 4u);
}

TEST_F(AssignmentTest, TooFewLevelClueIdsLeaveTheMissingCluesEmpty) {
    PlayLevel(4);
    // One draw per group, both giving three clues; a content-defined level asks for no positions.
    ScriptedDraws draws({3, 3});
    fp->SetTargetID(1);
    EXPECT_EQ(fp->targetID, 2);
    // Two groups need eight ids and the level has five, so the second group gets 3 and is filled
    // up with 0. Its first three, 3, 0, 0, are revealed.
    EXPECT_EQ(fp->clueID_List, (std::vector<int>{1, 11, 21, 31, 3, 0, 0, 0}));
    EXPECT_EQ(fp->clueDic[1], (std::vector<int>{3, 0, 0}));
    std::vector<int> revealed;
    for (const ClueData* c : fp->RevealedClues()) revealed.push_back(c->id);
    EXPECT_EQ(revealed, (std::vector<int>{1, 11, 21, 3})) << "empty ids reveal nothing";
}

TEST_F(AssignmentTest, TheSameSeedGivesTheSameAssignment) {
    PlayLevel(2);
    auto run = [&] {
        // Reseeded inside the lambda so that both runs start from the same state; seeding once
        // would let the second run continue the sequence.
        Random::InitState(99);
        fp->SetTargetID(2);
        return std::make_pair(fp->clueID_List, fp->clueDic);
    };
    auto first = run();
    EXPECT_EQ(run(), first);
}

}  // namespace
