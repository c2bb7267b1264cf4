/*
 * Follows the game's texts from the raw language file to the label on screen. The first two tests
 * hand text straight to the parser and compare the pairs or the error it gives. The others launch
 * the game on fixture files, where each language has one file of general texts and one of clue
 * texts, and then read single keys or the labels. The language in use is stored in the profile,
 * and one that cannot be loaded there gives way to English instead of stopping the start-up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/content/text_node.h"
#include "game/content/ui_config.h"
#include "tests/fixtures/startup_fixture.h"

namespace game {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Only a line feed ends a line and only the first "=" splits it; everything else, spaces and
// carriage returns included, belongs to the key or the value.
TEST(LanguageTextTest, SplitsEachLineAtTheFirstEqualsSignKeepingTextExactlyAsWritten) {
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"url=a=b\n", {{"url", "a=b"}}},           // the value keeps further "="
        {"=orphan\n", {{"", "orphan"}}},           // the empty key
        {"k = v \r\n", {{"k ", " v \r"}}},         // no trimming, no carriage-return removal
        {"a=1\nb=2", {{"a", "1"}, {"b", "2"}}},    // the last line needs no line feed
        {"a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},  // the empty piece after it is no line
        {"a=\n", {{"a", ""}}},
        {"name=\xe4\xb8\xad\xe6\x96\x87\n", {{"name", "\xe4\xb8\xad\xe6\x96\x87"}}},  // UTF-8 text
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_Config::ParseLanguageText(c.text, "f.txt"), c.lines)
            << ::testing::PrintToString(c.text);
}

// Line errors name the line, encoding errors the line and column. Columns count characters, not
// bytes: in the overlong case the three-byte character is column 1, "=" is column 2, and the bad
// byte, fifth in the file, is column 3.
TEST(LanguageTextTest, EveryOtherLineWithoutEqualsAnEmptyFileAndBadUtf8AreErrorsNamingThePlace) {
    struct Case {
        std::string text;
        ContentErrorId id;
        const char* line;
    } cases[] = {
        {"a=1\n\nb=2\n", ContentErrorId::BadLine, "f.txt:2: empty line"},
        // Two final line feeds leave one empty line.
        {"a=1\n\n", ContentErrorId::BadLine, "f.txt:2: empty line"},
        {"a=1\r\n\r\nb=2", ContentErrorId::BadLine, "f.txt:2: empty line"},
        {"a=1\nplain text\n", ContentErrorId::BadLine, "f.txt:2: no \"=\" in \"plain text\""},
        {"\n", ContentErrorId::BadLine, "f.txt:1: empty line"},
        {"a=1\n" + std::string(10 << 20, 'x'), ContentErrorId::BadLine,
         "f.txt:2: no \"=\" in \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... (10485760 bytes)"},
        {"", ContentErrorId::BadText, "f.txt: the file is empty"},
        {"a=1\nb=\xff\n", ContentErrorId::BadText, "f.txt:2:3: not valid UTF-8"},
        {"\xe4\xb8\xad=\xc0\x80\n", ContentErrorId::BadText, "f.txt:1:3: not valid UTF-8"},  // overlong
        {"a=\xed\xa0\x80\n", ContentErrorId::BadText, "f.txt:1:3: not valid UTF-8"},  // a surrogate
        {"a=\xe4\xb8", ContentErrorId::BadText, "f.txt:1:3: not valid UTF-8"},  // cut short
    };
    for (const Case& c : cases) {
        try {
            UI_Config::ParseLanguageText(c.text, "f.txt");
            // Reached only when nothing was thrown. The text is cut to 40 bytes because one case
            // is over ten megabytes long.
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.text.substr(0, 40));
        } catch (const ContentError& e) {
            EXPECT_EQ(e.id, c.id) << e.Line();
            // rfind with position 0 tests for a prefix, so the message may go on after the
            // expected part.
            EXPECT_EQ(e.Line().rfind(c.line, 0), 0u) << e.Line().substr(0, 200);
            EXPECT_LT(e.Line().size(), 200u);
        }
    }
}

class LocalisationTest : public testing::StartUpFixture {
protected:
    // The key becomes the object's name, and the name is what the translating components look up.
    // Without a parent the label goes under `root`, which must be set by then.
    engine::GameObject* Label(const char* key, bool active = true,
                              engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::CreateUI(key, (parent ? parent : root)->transform(), active);
        go->AddComponent<engine::Text>("placeholder");
        return go;
    }
};

// Loading a language writes its pairs over the existing ones without clearing them first. A key
// missing from the new language therefore shows the older text and not an empty one.
TEST_F(LocalisationTest, SwitchingLanguageOverwritesKeyByKeyAndKeepsKeysTheNewOneLacks) {
    content.files["Language/English.txt"] += "twice=first\ntwice=second\n";
    // Edits to the file map count only once written out, so this comes before the launch.
    content.Write();
    ASSERT_TRUE(Launch().ok);
    EXPECT_EQ(Config().GetTxt("twice"), "second");  // a later line replaces an earlier one
    EXPECT_EQ(Config().GetTxt("txt_play"), "Play");
    EXPECT_EQ(Config().GetTxt_Clue("clue_face_11"), "Glasses");
    EXPECT_EQ(Config().GetTxt("url"), "a=b");
    EXPECT_EQ(Config().GetTxt("no_such_key"), "");
    EXPECT_EQ(Config().GetTxt_Clue("no_such_key"), "");

    ASSERT_TRUE(Config().SetLang("ChineseSimplified"));
    EXPECT_EQ(UserData::GetLang(), "ChineseSimplified");
    EXPECT_EQ(Config().GetTxt("txt_play"), "开始");
    EXPECT_EQ(Config().GetTxt("only_english"), "Only in English");  // kept from English
    EXPECT_EQ(Config().GetTxt_Clue("clue_body_1"), "红外套");
    EXPECT_EQ(Config().GetTxt_Clue("clue_face_11"), "Glasses");  // kept from English
}

TEST_F(LocalisationTest, SystemLanguageMatchingNoRowSelectsEnglish) {
    SetDevice("Klingon");
    ASSERT_TRUE(Launch().ok);
    EXPECT_EQ(UserData::GetLang(), "English");
}

TEST_F(LocalisationTest, AStoredLanguageWithoutFilesFallsBackToTheDefault) {
    // The value 2 marks a returning player; with a lower one the start-up would choose the
    // language from the device and never try the stored one.
    UserData::SetFirstLoginGame(2);
    UserData::SetLang("Klingon");  // say, a language a later version dropped
    StartUpResult r = Launch();
    ASSERT_TRUE(r.ok) << r.error;  // profile data never stops the start-up
    EXPECT_EQ(UserData::GetLang(), "English");
    EXPECT_EQ(Config().GetTxt("txt_play"), "Play");
    // A failed switch returns false and leaves the stored language as it was.
    EXPECT_FALSE(Config().SetLang("Klingon"));
    EXPECT_EQ(UserData::GetLang(), "English");
}

TEST_F(LocalisationTest, AHugeOrMultiLineStoredLanguageFallsBackWithShortOneLineMessages) {
    // One value is ten megabytes long and the other holds a line feed. Either would spoil the log
    // if it were quoted whole.
    for (const std::string& stored : {std::string(10 << 20, 'x'), std::string("Eng\nlish")}) {
        UserData::SetFirstLoginGame(2);
        UserData::SetLang(stored);
        std::vector<std::string> logged;
        int sink = engine::Log::AddSink(
            [&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
        StartUpResult r = Launch();
        // The sink writes into `logged` by reference, so it has to be removed before that vector
        // goes out of scope.
        engine::Log::RemoveSink(sink);
        ASSERT_TRUE(r.ok) << r.error.substr(0, 200);
        EXPECT_EQ(UserData::GetLang(), "English");
        // Without this, an empty log would let the loop below pass without checking anything.
        ASSERT_FALSE(logged.empty());
        for (const auto& line : logged) {
            EXPECT_LT(line.size(), 600u) << line.substr(0, 200);
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

TEST_F(LocalisationTest, AStoredLanguageWithBrokenFilesFallsBackToTheDefault) {
    // The first file is sound and only the clue file is broken. The pair must be refused as a
    // whole, so "Qapla'" may not show up even though its own file parses.
    content.files["Language/Klingon.txt"] = "txt_play=Qapla'\n";
    content.files["Clue_Language/Klingon.txt"] = "clue_body_1\n";  // a line without "="
    content.Write();
    UserData::SetFirstLoginGame(2);
    UserData::SetLang("Klingon");
    StartUpResult r = Launch();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(UserData::GetLang(), "English");
    EXPECT_EQ(Config().GetTxt("txt_play"), "Play");  // nothing of the broken pair was entered
}

// Compares the two label components. TextNode is collected in a list and refreshed on each
// language switch, even when hidden; TextNode_2 is not in that list and takes its text each time
// it is shown.
TEST_F(LocalisationTest, SelfTranslatingLabelsFollowTheLanguage) {
    TextNode *title = nullptr, *hidden = nullptr, *missing = nullptr, *blank = nullptr;
    TextNode_2* onShow = nullptr;
    engine::GameObject* panel = nullptr;
    auto build = [&](engine::GameObject* r) {
        root = r;
        title = Label("txt_title")->AddComponent<TextNode>();
        panel = Label("Panel", false);
        hidden = Label("txt_play", true, panel)->AddComponent<TextNode>();  // inactive in hierarchy
        missing = Label("only_english")->AddComponent<TextNode>();
        blank = Label("txt_in_no_language")->AddComponent<TextNode>();
        onShow = Label("txt_title", false)->AddComponent<TextNode_2>();
    };
    ASSERT_TRUE(Launch(build).ok);
    // The four are title, hidden, missing and blank.
    EXPECT_EQ(UI_Config::textnodes.size(), 4u);
    EXPECT_EQ(title->text(), "Sketch\nShot");                // "-" is a line break on a label
    EXPECT_EQ(Config().GetTxt("txt_title"), "Sketch-Shot");  // but not in the text itself
    EXPECT_EQ(title->gameObject()->GetComponent<engine::Text>()->text, "Sketch\nShot");
    EXPECT_EQ(hidden->text(), "Play");  // collected although inactive
    EXPECT_EQ(missing->text(), "Only in English");
    EXPECT_EQ(blank->gameObject()->GetComponent<engine::Text>()->text,
              "");                  // a missing key blanks it
    EXPECT_EQ(onShow->text(), "");  // not yet shown

    onShow->gameObject()->SetActive(true);
    EXPECT_EQ(onShow->text(), "Sketch\nShot");
    ASSERT_TRUE(Config().SetLang("Chinese"));
    EXPECT_EQ(title->text(), "素描射擊");
    EXPECT_EQ(title->gameObject()->GetComponent<engine::Text>()->text, "素描射擊");
    EXPECT_EQ(onShow->text(), "Sketch\nShot");  // refreshed only when shown again
    // The label is already visible, so it must be hidden first for the next line to count as
    // showing it.
    onShow->gameObject()->SetActive(false);
    onShow->gameObject()->SetActive(true);
    EXPECT_EQ(onShow->text(), "素描射擊");
    EXPECT_EQ(onShow->gameObject()->GetComponent<engine::Text>()->text, "素描射擊");
    EXPECT_EQ(missing->gameObject()->GetComponent<engine::Text>()->text, "Only in English");
}

}  // namespace
}  // namespace game
