#include "game/world/clue_choice.h"

#include <gtest/gtest.h>

#include "tests/game/world/world_fixture.h"

using namespace game;
using game::testing::ScriptedDraws;

namespace {

// Two clues of each type 0..3 (ids 10t and 10t+1) and a right-hand item 40.
struct Dic {
    std::vector<ClueData> clues;
    ClueDictionary dic;
    Dic() {
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < 3; ++k) clues.push_back({.id = 10 * t + k + 1, .type = t});
        clues.push_back({.id = 40, .type = 4});
        for (const ClueData& c : clues) dic[c.type].push_back(&c);
    }
    const ClueData* Id(int id) const {
        for (const ClueData& c : clues)
            if (c.id == id) return &c;
        return nullptr;
    }
};

std::vector<int> Ids(const std::vector<const ClueData*>& clues) {
    std::vector<int> out;
    for (const ClueData* c : clues) out.push_back(c ? c->id : -1);
    return out;
}

TEST(ClueChoice, ALookAlikeWearsOneRevealedClueAndRedrawsTheOthersOutOfTheRevealedOnes) {
    Dic d;
    // R = [body 1, hair 21]. Drawing s = R[0] (body 1): face from [11,12,13], hair redrawn past
    // 21 (index 0) to 22, legs 31.
    const std::vector<const ClueData*> revealed{d.Id(1), d.Id(21)};
    {
        ScriptedDraws draws({0, /*face*/ 2, /*hair*/ 0, 1, /*legs*/ 0});
        EXPECT_EQ(Ids(ChooseLookAlikeClues(revealed, d.dic)), (std::vector<int>{1, 13, 22, 31}));
        EXPECT_EQ(draws.asked,
                  (std::vector<std::string>{"[0,2)", "[0,3)", "[0,3)", "[0,3)", "[0,3)"}));
    }
    {
        // s = R[1] (hair 21): body redrawn past 1, and hair is 21 without a draw.
        ScriptedDraws draws({1, /*body*/ 0, 0, 2, /*face*/ 0, /*legs*/ 1});
        EXPECT_EQ(Ids(ChooseLookAlikeClues(revealed, d.dic)), (std::vector<int>{3, 11, 21, 32}));
        EXPECT_EQ(draws.asked.size(), 6u);
    }
}

TEST(ClueChoice, ABystanderWearsNoRevealedClue) {
    Dic d;
    const std::vector<const ClueData*> revealed{d.Id(1), d.Id(11), d.Id(21), d.Id(31), d.Id(32)};
    ScriptedDraws draws({0, 1, /*face*/ 0, 0, 2, /*hair*/ 1, /*legs*/ 0, 1, 2});
    EXPECT_EQ(Ids(ChooseBystanderClues(revealed, d.dic)), (std::vector<int>{2, 13, 22, 33}));
}

TEST(ClueChoice, ATypeWithEveryClueRevealedGetsNoneInsteadOfDrawingForEver) {
    Dic d;
    const std::vector<const ClueData*> revealed{d.Id(11), d.Id(12), d.Id(13)};
    ScriptedDraws draws;
    auto chosen = ChooseBystanderClues(revealed, d.dic);
    EXPECT_EQ(chosen[1], nullptr);
    EXPECT_EQ(draws.asked.size(), 3u) << "one draw each for body, hair and legs";
}

TEST(ClueChoice, AHandItemAsTheSharedClueIsWornByNoType) {
    Dic d;
    ScriptedDraws draws;
    auto chosen = ChooseLookAlikeClues({d.Id(40)}, d.dic);
    EXPECT_EQ(Ids(chosen), (std::vector<int>{1, 11, 21, 31}));
}

TEST(ClueChoice, EveryTypeMustOfferMoreCluesThanALevelHasGroups) {
    Dic d;
    EXPECT_TRUE(EveryTypeOutnumbersGroups(d.dic, 2));
    EXPECT_FALSE(EveryTypeOutnumbersGroups(d.dic, 3));
    d.dic[2].push_back(d.dic[2][0]);  // the same record twice is still one clue
    EXPECT_FALSE(EveryTypeOutnumbersGroups(d.dic, 3));
}

}  // namespace
