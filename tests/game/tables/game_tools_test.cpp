/*
 * Reads JSON tables and text resources through GameTools and pins down both the values it returns
 * and the errors it throws. Good records are compared field by field. Bad ones go through a
 * parameterised test: each BadTable replaces one fixture file, the matching readJson is called,
 * and the ContentError it throws is checked for its id and its message. Small helpers assemble the
 * broken JSON from a valid record, so a case differs from good content in one place. List
 * splitting and plain text reading are tested directly at the end.
 */
#include "game/tables/game_tools.h"

#include <gtest/gtest.h>

#include "tests/fixtures/content_fixture.h"

namespace game {
namespace {

using testing::ContentFixture;

TEST(GameToolsTest, ReadsEveryFieldOfARecord) {
    ContentFixture fx;
    fx.Write();
    // Resource names carry no extension; the file behind this one is WeaponConfig.json.
    auto weapons = GameTools::readJson<WeaponConfig>("Config/WeaponConfig");
    // Later lines index up to element 2, so a wrong count must end the test here.
    ASSERT_EQ(weapons->weapons.size(), 4u);
    const WeaponData& w = weapons->weapons[2];
    EXPECT_EQ(w.id, 2);
    EXPECT_EQ(w.getType, 1);
    EXPECT_EQ(w.initNum, 0);
    EXPECT_EQ(w.odds, 5);
    EXPECT_EQ(w.debrisPrice, 100);
    EXPECT_EQ(w.attack, 70);
    EXPECT_EQ(w.bulletNum, 4);
    EXPECT_DOUBLE_EQ(w.refreshTime, 2.25);
    EXPECT_EQ(w.bulletType, 1);
    EXPECT_EQ(w.bulletSpeed, 150);
    EXPECT_EQ(w.prefab, "Weapon/W2");
    EXPECT_EQ(w.sprite, "Icon/W2");
    // An integer is a fine value for a fractional field.
    EXPECT_DOUBLE_EQ(weapons->weapons[1].refreshTime, 2.0);

    auto levels = GameTools::readJson<LevelConfig>("Config/LevelConfig");
    EXPECT_EQ(levels->levels[0].clueIDs, "1/11/21/31");
    // An empty string is a valid list field and is kept as it is. SplitInts below turns the same
    // text into an empty list, not an error.
    EXPECT_EQ(levels->levels[2].enemyPosIDs, "");
}

// One bad input and the refusal expected for it. The label also becomes part of the test's name,
// so labels must stay distinct after punctuation and spaces are replaced.
struct BadTable {
    std::string label;
    std::string file;  // fixture file to replace
    std::string text;  // its new text
    ContentErrorId id;
    std::string mentions;  // text the one-line message must hold besides the file name
    // GoogleTest finds this by argument-dependent lookup when it prints the parameter. Printing
    // the label alone keeps the output readable, as some texts are 10 MB long.
    friend void PrintTo(const BadTable& b, std::ostream* os) { *os << b.label; }
};

class GameToolsBadTableTest : public ::testing::TestWithParam<BadTable> {};

// An unfinished weapon record: it stops after a comma, so a case adds its own bulletNum and
// refreshTime and then kBulletTail closes record, array and root. Its id is 0, the start weapon,
// so the missing start weapon cannot be the reason for a refusal.
const char* kWeaponHead =
    R"({"weapons":[{"id":0,"getType":0,"initNum":1,"odds":10,"debrisPrice":0,"attack":50,)";

TEST_P(GameToolsBadTableTest, RefusesWithOneLineNamingFileRecordAndField) {
    const BadTable& c = GetParam();
    ContentFixture fx;
    // The replacement goes into the fixture's map before Write, so the broken text is what reaches
    // the disk while the other tables keep their good content.
    fx.files[c.file] = c.text;
    fx.Write();
    // Cuts the extension, turning "Config/WeaponConfig.json" into the resource name
    // "Config/WeaponConfig". The full file name is still needed below, because the message must
    // contain it.
    std::string resource = c.file.substr(0, c.file.rfind('.'));
    try {
        // The record type is a template argument and must be known at compile time, so the name is
        // matched by hand. A case for another table needs a line of its own here.
        if (resource == "Config/WeaponConfig") GameTools::readJson<WeaponConfig>(resource);
        if (resource == "Config/LevelConfig") GameTools::readJson<LevelConfig>(resource);
        if (resource == "Config/GiftConfig") GameTools::readJson<GiftConfig>(resource);
        if (resource == "Config/ClueConfig") GameTools::readJson<ClueConfig>(resource);
        if (resource == "Config/LanguageConfig") GameTools::readJson<LanguageConfig>(resource);
        // Reached when nothing was thrown, which is also what happens if no branch above matches
        // the file.
        FAIL() << "accepted: " << c.label;
    } catch (const ContentError& e) {
        // The whole line is streamed on a mismatch, so a failing case shows which refusal it got
        // instead.
        EXPECT_EQ(e.id, c.id) << e.Line();
        EXPECT_NE(e.Line().find(c.file), std::string::npos) << e.Line();
        EXPECT_NE(e.Line().find(c.mentions), std::string::npos) << e.Line();
        EXPECT_EQ(e.Line().find('\n'), std::string::npos) << e.Line();
        // Short whatever the content holds, and never the parser's last token.
        EXPECT_LT(e.Line().size(), 400u) << e.Line().substr(0, 400);
        EXPECT_EQ(e.Line().find("last read"), std::string::npos) << e.Line();
    }
}

// Nested(3) gives "[[[]]]": balanced brackets, so the text is valid JSON and depth is the sole
// ground for refusing it.
std::string Nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}
// Builds a one-row level table that is valid except for the raw JSON put in place of one field's
// value. The value is inserted unquoted, so callers add quotes for a string and can also smuggle
// in a further key, as the "10 MB key" case does with 1,"kkk...":1.
std::string LevelWith(const std::string& field, const std::string& value) {
    std::string row = R"({"mode":1,"level":4,"levelType":1,"targetID":1,"enemyPosIDs":"0","clueIDs":""})";
    size_t at = row.find("\"" + field + "\":");
    // The 3 covers the two quotes and the colon. For "mode" the match is at index 1, so the value
    // starts at 1 + 4 + 3 = 8 and ends at the comma at 9. This relies on the template's own values
    // holding no comma or closing brace, and on the field being present in the row.
    size_t start = at + field.size() + 3, end = row.find_first_of(",}", start);
    return R"({"levels":[)" + row.replace(start, end - start, value) + "]}";
}

// Counterpart of kWeaponHead. It is a std::string so that a raw literal can be joined to it with +
// directly, as the negative weight case does.
const std::string kBulletTail = R"("bulletType":0,"bulletSpeed":200,"prefab":"W","sprite":"S"}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, GameToolsBadTableTest,
    ::testing::Values(
        BadTable{"not json", "Config/WeaponConfig.json", "{\"weapons\":[\n{\"id\":0,,}]}",
                 ContentErrorId::NotJson,
                 "WeaponConfig.json:2:9: not valid JSON: syntax error while parsing object key - "
                 "unexpected ','; expected string literal"},
        BadTable{"fraction into an int", "Config/WeaponConfig.json",
                 std::string(kWeaponHead) + R"("bulletNum":2.9,"refreshTime":1,)" + kBulletTail,
                 ContentErrorId::WrongType, "record 1 of \"weapons\" (id 0): field \"bulletNum\""},
        BadTable{"boolean into an int", "Config/WeaponConfig.json",
                 std::string(kWeaponHead) + R"("bulletNum":true,"refreshTime":1,)" + kBulletTail,
                 ContentErrorId::WrongType,
                 "field \"bulletNum\": expected an integer, got the boolean true"},
        BadTable{"string into a number", "Config/WeaponConfig.json",
                 std::string(kWeaponHead) + R"("bulletNum":2,"refreshTime":"1.5",)" + kBulletTail,
                 ContentErrorId::WrongType, "field \"refreshTime\""},
        BadTable{
            "overflowing int", "Config/WeaponConfig.json",
            std::string(kWeaponHead) + R"("bulletNum":4294967297,"refreshTime":1,)" + kBulletTail,
            ContentErrorId::OutOfRange, "field \"bulletNum\""},
        BadTable{"misspelt key", "Config/WeaponConfig.json",
                 std::string(kWeaponHead) + R"("bulletNumber":2,"refreshTime":1,)" + kBulletTail,
                 ContentErrorId::UnknownField,
                 "field \"bulletNumber\": unknown key (the record has no such field); the field "
                 "\"bulletNum\" is missing"},
        BadTable{"missing field", "Config/WeaponConfig.json",
                 std::string(kWeaponHead) + R"("refreshTime":1,)" + kBulletTail,
                 ContentErrorId::MissingField, "field \"bulletNum\": missing"},
        BadTable{"key given twice", "Config/WeaponConfig.json",
                 std::string(kWeaponHead) + R"("bulletNum":2,"bulletNum":3,"refreshTime":1,)" +
                     kBulletTail,
                 ContentErrorId::DuplicateKey, "record 1: field \"bulletNum\""},
        BadTable{
            "negative weight", "Config/WeaponConfig.json",
            R"({"weapons":[{"id":0,"getType":0,"initNum":1,"odds":-1,"debrisPrice":0,"attack":50,"bulletNum":2,"refreshTime":1,)" +
                kBulletTail,
            ContentErrorId::OutOfRange, "field \"odds\""},
        BadTable{"wrong root member", "Config/WeaponConfig.json", R"({"weapon":[]})",
                 ContentErrorId::BadShape, "\"weapons\""},
        BadTable{"record not an object", "Config/WeaponConfig.json", R"({"weapons":[3]})",
                 ContentErrorId::NotAnObject, "record 1 of \"weapons\""},
        BadTable{
            "list piece not an integer", "Config/LevelConfig.json",
            R"({"levels":[{"mode":1,"level":4,"levelType":1,"targetID":1,"enemyPosIDs":"0/x","clueIDs":""}]})",
            ContentErrorId::BadList, "record 1 of \"levels\" (level 4): field \"enemyPosIDs\""},
        BadTable{
            "list with an empty piece", "Config/LevelConfig.json",
            R"({"levels":[{"mode":1,"level":4,"levelType":1,"targetID":1,"enemyPosIDs":"0","clueIDs":"1//3"}]})",
            ContentErrorId::BadList, "field \"clueIDs\""},
        BadTable{
            "gift list of eight", "Config/GiftConfig.json",
            R"({"gifts":[{"id":3,"type":"0/0/0/0/0/0/0/0","num":"1/1/1/1/1/1/1/1/1","odds":"1/1/1/1/1/1/1/1/1"}]})",
            ContentErrorId::BadList,
            "record 1 of \"gifts\" (id 3): field \"type\": \"0/0/0/0/0/0/0/0\" holds 8 entries; it "
            "needs 9"},
        BadTable{"no gift rows", "Config/GiftConfig.json", R"({"gifts":[]})",
                 ContentErrorId::BadTable, "no prize set"},
        BadTable{
            "clue type outside 0..5", "Config/ClueConfig.json",
            R"({"clues":[{"id":1,"type":7,"mesh":1,"texture":0,"materialType":0,"color":2,"colorTag":0,"info":"a","explain":""}]})",
            ContentErrorId::OutOfRange, "field \"type\""},
        BadTable{
            "clue type 2 absent", "Config/ClueConfig.json",
            R"({"clues":[{"id":1,"type":0,"mesh":1,"texture":0,"materialType":0,"color":2,"colorTag":0,"info":"a","explain":""},
                 {"id":2,"type":1,"mesh":1,"texture":0,"materialType":0,"color":2,"colorTag":0,"info":"a","explain":""},
                 {"id":3,"type":3,"mesh":1,"texture":0,"materialType":0,"color":2,"colorTag":0,"info":"a","explain":""}]})",
            ContentErrorId::BadTable, "no clue has type 2"},
        BadTable{
            "language id out of place", "Config/LanguageConfig.json",
            R"({"langs":[{"id":0,"name":"E","lang":"English","lang_2":""},{"id":5,"name":"F","lang":"French","lang_2":""}]})",
            ContentErrorId::BadTable, "record 2 of \"langs\": field \"id\": 5 should be 1"},
        BadTable{"missing table", "Config/WeaponConfig.json", ContentFixture::kAbsent,
                 ContentErrorId::Missing, "the table is missing"},
        BadTable{"no start weapon", "Config/WeaponConfig.json",
                 std::string(R"({"weapons":[{"id":7,"getType":0,"initNum":1,"odds":10,"debrisPrice":0,"attack":50,)") +
                     R"("bulletNum":2,"refreshTime":1,)" + kBulletTail,
                 ContentErrorId::BadTable, "no weapon has the start id 0"},
        // Refused before anything recurses over it (printing it in the message overflowed the
        // stack).
        BadTable{"100,000 nested arrays in a list field", "Config/LevelConfig.json",
                 LevelWith("clueIDs", Nested(100000)), ContentErrorId::TooDeep,
                 "LevelConfig.json:1:116: arrays and objects nest deeper than 32 levels"},
        BadTable{"nesting inside strings does not count", "Config/LevelConfig.json",
                 LevelWith("clueIDs", "\"" + std::string(100, '[') + "\\\"\""),
                 ContentErrorId::BadList, "field \"clueIDs\": \"[[[["},
        BadTable{"10 MB list value", "Config/LevelConfig.json",
                 LevelWith("clueIDs", "\"" + std::string(10 << 20, '1') + "/x\""), ContentErrorId::BadList,
                 "record 1 of \"levels\" (level 4): field \"clueIDs\": \"1111"},
        BadTable{"10 MB string for an int", "Config/LevelConfig.json",
                 LevelWith("mode", "\"" + std::string(10 << 20, 'm') + "\""), ContentErrorId::WrongType,
                 "record 1 of \"levels\" (level 4): field \"mode\": expected an integer, got the string"},
        BadTable{"10 MB key", "Config/LevelConfig.json",
                 LevelWith("mode", "1,\"" + std::string(10 << 20, 'k') + "\":1"),
                 ContentErrorId::UnknownField, "record 1 of \"levels\" (level 4): field \"kkkk"},
        // The library throws another kind of error for these (it used to end the game).
        BadTable{"number too large for a double", "Config/LevelConfig.json",
                 LevelWith("mode", "1e999"), ContentErrorId::NotJson,
                 "LevelConfig.json:1:20: not valid JSON: the number \"1e999\" is too large to read"},
        BadTable{"parse error inside a string", "Config/LevelConfig.json",
                 "{\"levels\":[{\"enemyPo\tsIDs\":1}]}", ContentErrorId::NotJson,
                 "LevelConfig.json:1:21: not valid JSON: syntax error while parsing object key - "
                 "invalid string: control character U+0009 (HT) must be escaped"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so "not json"
        // becomes not_json. The cast matters because isalnum is undefined for a negative char.
        std::string n = info.param.label;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The result separates two outcomes that are easy to confuse: empty text is a valid list of no
// numbers, while a malformed list gives nullopt. One bad piece rejects the whole text, so "1//2"
// does not yield {1, 2}.
TEST(GameToolsTest, SplitIntsTakesPlainDecimalListsOnly) {
    struct Case {
        const char* text;
        // A leading minus is accepted, but a plus sign, a space, a fraction or a trailing slash is
        // not. The last case is made of digits alone and fails because the number does not fit an
        // int.
        std::optional<std::vector<int>> ints;
    } cases[] = {
        {"", std::vector<int>{}},
        {"7", std::vector<int>{7}},
        {"3/0/-1", std::vector<int>{3, 0, -1}},
        {"1//2", std::nullopt},
        {"1/", std::nullopt},
        {" 1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameTools::SplitInts(c.text), c.ints) << "\"" << c.text << "\"";
}

TEST(GameToolsTest, ReadTxtGivesTheWholeTextOrAMissingError) {
    ContentFixture fx;
    fx.Write();
    // The final newline is part of the expected text, so nothing is trimmed.
    EXPECT_EQ(GameTools::readTxt("Clue_Language/English"),
              "clue_body_1=Red coat\nclue_face_11=Glasses\n");
    // A text that cannot be found is an exception here, not an empty string, and its message names
    // the resource that was asked for.
    try {
        GameTools::readTxt("Language/Klingon");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.id, ContentErrorId::Missing);
        EXPECT_NE(e.Line().find("Language/Klingon"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
