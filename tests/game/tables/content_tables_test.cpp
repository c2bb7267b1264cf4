/*
 * Checks table lookups against small known content, then loads the packaged content when it is
 * present. The fixture class writes its files, reads all tables and installs them in the static
 * storage of ContentTables, which the lookups then query without an instance. Because that storage
 * and the engine's resource registry outlive a single test, the tests clear what they installed or
 * registered. The weight, sprite and template tests need no tables and use plain TEST.
 */
#include "game/tables/content_tables.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/sprite.h"
#include "game/tables/content_error.h"
#include "tests/fixtures/content_fixture.h"

namespace game {
namespace {

class ContentTablesTest : public ::testing::Test {
protected:
    // The files have to be on disk before ReadAll runs, and Install has to finish before a lookup
    // is made, so the order of these two lines matters.
    void SetUp() override {
        fx.Write();
        ContentTables::Install(ContentTables::ReadAll());
    }
    void TearDown() override { ContentTables::Clear(); }
    testing::ContentFixture fx;
};

TEST_F(ContentTablesTest, LookupsReturnTheFirstMatchInTableOrderOrNothing) {
    // Lookup takes mode first, then level. Mode 1 with level 2 matches more than one row, and the
    // targetID tells which row was returned.
    const LevelData* level2 = ContentTables::GetLevelData(1, 2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->targetID, 2);                          // the duplicate row further down loses
    EXPECT_EQ(ContentTables::GetLevelData(1, 99), nullptr);  // a generated level
    EXPECT_EQ(ContentTables::GetLevelData(2, 1), nullptr);   // mode must match too

    ASSERT_NE(ContentTables::GetTargetData(2), nullptr);
    EXPECT_EQ(ContentTables::GetTargetData(2)->enemyNums, "1/2");
    EXPECT_EQ(ContentTables::GetClueData(31)->type, 3);
    EXPECT_EQ(ContentTables::GetWeaponData(3)->odds, 15);
    EXPECT_EQ(ContentTables::GetScopeData(1)->shopSprite, "Icon/S1");
    EXPECT_EQ(ContentTables::GetPendantData(1)->initNum, 1);
    // The getters return pointers to different record types, so each is cast to const void* to
    // give the initializer list a single element type. Both unknown ids and -1 must come back as
    // null rather than throw.
    for (auto* missing : {static_cast<const void*>(ContentTables::GetTargetData(7)),
                          static_cast<const void*>(ContentTables::GetClueData(7)),
                          static_cast<const void*>(ContentTables::GetWeaponData(-1)),
                          static_cast<const void*>(ContentTables::GetScopeData(9)),
                          static_cast<const void*>(ContentTables::GetPendantData(-1)),
                          static_cast<const void*>(ContentTables::GetLanguageData(3))})
        EXPECT_EQ(missing, nullptr);
}

TEST_F(ContentTablesTest, LanguageByNameTestsLangThenLang2OnEachRowBeforeMovingOn) {
    // "Chinese" is the lang_2 of row 1 and the lang of row 2: row 1 wins.
    EXPECT_EQ(ContentTables::GetLanguageData("Chinese")->id, 1);
    // Each row answers to two names. These are the names that are not shared, so they reach their
    // own row whichever column is tested first.
    EXPECT_EQ(ContentTables::GetLanguageData("ChineseTraditional")->id, 2);
    EXPECT_EQ(ContentTables::GetLanguageData("ChineseSimplified")->id, 1);
    EXPECT_EQ(ContentTables::GetLanguageData("english"), nullptr);  // case-sensitive
    EXPECT_EQ(ContentTables::GetLanguageData(2)->lang, "Chinese");
}

TEST_F(ContentTablesTest, ClueDicHoldsOnlyTheTypesThatOccurInTableOrder) {
    auto dic = ContentTables::BuildClueDic();
    EXPECT_EQ(dic.size(), 4u);  // types 0..3; no hand items in the fixture
    EXPECT_EQ(dic.count(4), 0u);
    // ASSERT stops the test here if the list is shorter, which keeps the two index reads below in
    // range.
    ASSERT_EQ(dic[3].size(), 2u);
    EXPECT_EQ(dic[3][0]->id, 31);
    EXPECT_EQ(dic[3][1]->id, 0);                           // every clue, whatever its id
    EXPECT_EQ(dic[3][0], ContentTables::GetClueData(31));  // shared, not copied
}

// The second number of an entry is a running sum, and the result is the first key whose sum is
// strictly greater than the draw. Key 10 adds no weight, so even draw 0 passes it by (0 > 0 is
// false). Draws 0 to 4 give 20, draws 5 to 19 give 30, and 20 equals the total, so nothing is
// left.
TEST(GetDicKeyTest, PicksTheFirstEntryAboveTheDrawOrNone) {
    // Running sums of weights 0, 5 and 15.
    WeightMap map = {{10, 0}, {20, 5}, {30, 20}};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(ContentTables::GetDicKey(r, map), 20) << r;
    for (int r = 5; r < 20; ++r) EXPECT_EQ(ContentTables::GetDicKey(r, map), 30) << r;
    EXPECT_EQ(ContentTables::GetDicKey(20, map), -1);
    EXPECT_EQ(ContentTables::GetDicKey(0, {{1, 0}, {2, 0}}), -1);  // all weights 0
    EXPECT_EQ(ContentTables::GetDicKey(0, {}), -1);
}

TEST(LoadSpriteTest, FindsRegisteredPicturesOrNothing) {
    auto coin = std::make_shared<engine::Sprite>();
    engine::Resources::Register<engine::Sprite>("Icon/TestCoin", coin);
    EXPECT_EQ(ContentTables::LoadSprite("Icon/TestCoin"), coin);
    EXPECT_EQ(ContentTables::LoadSprite("Icon/NoSuchPicture"), nullptr);
    // The registry is shared by the whole process, so the test picture is removed before another
    // test runs.
    engine::Resources::ClearAssets();
}

TEST(LoadObjTest, FindsRegisteredTemplatesOnly) {
    engine::Scene scene;
    // The template is a function that builds the object under a given parent; the name it sets
    // shows below that Instantiate went through it.
    engine::Scene::RegisterTemplate("Weapon/TestRifle", [](engine::Transform* parent) {
        return engine::GameObject::Create("TestRifle", parent);
    });
    auto rifle = ContentTables::LoadObj("Weapon/TestRifle");
    ASSERT_TRUE(rifle);
    engine::GameObject* made = rifle->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "TestRifle");
    EXPECT_FALSE(ContentTables::LoadObj("Weapon/None"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(PackagedContentTest, EveryPackagedTableLoads) {
    const char* root = std::getenv("SS_SOURCE_DIR");
    // Without SS_SOURCE_DIR the assets folder is looked for under the current directory.
    std::filesystem::path assets = std::filesystem::path(root ? root : ".") / "assets";
    if (!std::filesystem::exists(assets / "Config" / "LevelConfig.json"))
        GTEST_SKIP() << "no packaged content yet";
    engine::Resources::Setup({assets});
    try {
        ContentTables::Install(ContentTables::ReadAll());
    } catch (const ContentError& e) {
        // A refused table is reported with its own one-line message, and FAIL leaves the test
        // before the lookups below can run on tables that were not installed.
        FAIL() << e.Line();
    }
    EXPECT_FALSE(ContentTables::langConfig->langs.empty());
    EXPECT_NE(ContentTables::GetLanguageData("English"), nullptr);
    EXPECT_NE(ContentTables::GetWeaponData(0), nullptr);
    EXPECT_NE(ContentTables::GetScopeData(0), nullptr);
    ContentTables::Clear();
    engine::Resources::Setup({});
}

}  // namespace
}  // namespace game
