// The content check over the shipped assets, and over copies broken in one place each: every
// break must be reported on a line that names the file, the record and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>

#include "tools/content_check/content_check.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Without SS_SOURCE_DIR the assets are looked up under the working directory, so the test then has
// to run from the source root.
fs::path SourceAssets() {
    const char* root = std::getenv("SS_SOURCE_DIR");
    return fs::path(root ? root : ".") / "assets";
}

// Binary mode keeps the bytes as they are, which matters to the cases about line feeds and
// encoding. A file that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The whole table is parsed and written again, so its layout may change along with the edited
// value. The two-space dump puts one space after each colon, and DeeplyNestedList searches for
// text in that form. Input that is not JSON throws.
void EditJson(const fs::path& path, const std::function<void(json&)>& edit) {
    json root = json::parse(ReadText(path));
    edit(root);
    WriteText(path, root.dump(2));
}

// Changes the first occurrence only. A failed ASSERT leaves just this helper, not the calling
// test, but it still marks the test as failed.
void ReplaceText(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    WriteText(path, text.replace(at, from.size(), to));
}

// Removes the whole line that starts with `key=`.
void RemoveLine(const fs::path& path, const std::string& key) {
    std::string text = ReadText(path);
    // The key must stand at the start of a line: either at the very start of the text or right
    // after a line feed. A longer key that merely ends in the same letters is therefore not
    // matched.
    size_t at = text.rfind(key + "=", 0) == 0 ? 0 : text.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key << " not in " << path;
    // When the match is not at the start of the text, it points at the line feed before the key,
    // which belongs to the previous line and stays.
    size_t start = at == 0 ? 0 : at + 1;
    // The line goes together with its own line feed. Removing b from "a=1\nb=2\nc=3" gives start 4
    // and end 7, so 4 characters are erased and "a=1\nc=3" is left.
    size_t end = text.find('\n', start);
    WriteText(path,
              text.erase(start, end == std::string::npos ? std::string::npos : end - start + 1));
}

std::string AllLines(const std::vector<content_check::Problem>& problems) {
    std::string all;
    for (const auto& p : problems) all += p.Line() + "\n";
    return all;
}

// One way to damage a copy of the assets. The name becomes both the test's name and a part of its
// directory, so it has to be unique and made of letters and digits.
struct Break {
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    const char* expected;  ///< a part of the line that must report it
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const Break& b, std::ostream* os) {
    *os << b.name;
}

// Gives each case its own full copy of the assets, so a break never touches the source tree or
// another case.
class BrokenCopy : public testing::TestWithParam<Break> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the case name
        // separates the cases within one process.
        dir_ = fs::temp_directory_path() /
               ("content_check_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir_);
        fs::copy(SourceAssets(), dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The baseline for the broken copies: with no problems in the source assets, a line reported for a
// copy comes from the break applied to it.
TEST(ContentCheck, ShippedContentIsClean) {
    auto problems = content_check::CheckContent(SourceAssets());
    EXPECT_TRUE(problems.empty()) << AllLines(problems);
}

TEST_P(BrokenCopy, IsReportedWithFileRecordAndField) {
    GetParam().apply(dir_);
    auto problems = content_check::CheckContent(dir_);
    std::string all = AllLines(problems);
    // Looks for a part of the joined lines, so a break may cause further problems as well without
    // failing the case.
    EXPECT_NE(all.find(GetParam().expected), std::string::npos)
        << "expected a line with: " << GetParam().expected << "\ngot:\n"
        << all;
}

const Break kBreaks[] = {
    {"GiftRowOfEight",
     [](const fs::path& a) {
         EditJson(a / "Config/GiftConfig.json",
                  [](json& j) { j["gifts"][0]["type"] = "0/0/0/2/3/4/0/2"; });
     },
     "Config/GiftConfig.json: gifts[0] (id 0): type: holds 8 entries"},
    {"GiftSlotOfWeightZero",
     [](const fs::path& a) {
         // The row keeps nine entries and changes only the first to 0, so the report is about the
         // value and not the length.
         EditJson(a / "Config/GiftConfig.json",
                  [](json& j) { j["gifts"][1]["odds"] = "0/12/15/8/12/12/4/4/3"; });
     },
     "Config/GiftConfig.json: gifts[1] (id 1): odds: entry 0 must be above 0"},
    {"ListPieceNotAnInteger",
     [](const fs::path& a) {
         EditJson(a / "Config/TargetConfig.json",
                  [](json& j) { j["targets"][1]["enemyPosIDs"] = "0/2/x/6"; });
     },
     "Config/TargetConfig.json: targets[1] (id 1): enemyPosIDs: \"x\" in \"0/2/x/6\" is not a "
     "decimal integer"},
    {"LevelNamesMissingClue",
     [](const fs::path& a) {
         EditJson(a / "Config/LevelConfig.json",
                  [](json& j) { j["levels"][0]["clueIDs"] = "105/308/402/999"; });
     },
     "Config/LevelConfig.json: levels[0] (level 1): clueIDs: no clue with id 999"},
    {"GeneratedLevelListStillParses",
     [](const fs::path& a) {
         // Splitting at the slashes gives "1", an empty piece and "2"; the empty piece is the one
         // reported. Index 9 is level 10, as the records count from 0 and the levels from 1.
         EditJson(a / "Config/LevelConfig.json",
                  [](json& j) { j["levels"][9]["clueIDs"] = "1//2"; });
     },
     "Config/LevelConfig.json: levels[9] (level 10): clueIDs: \"\" in \"1//2\" is not a decimal "
     "integer"},
    {"LevelNamesMissingTarget",
     [](const fs::path& a) {
         EditJson(a / "Config/LevelConfig.json", [](json& j) { j["levels"][1]["targetID"] = 77; });
     },
     "Config/LevelConfig.json: levels[1] (level 2): targetID: no target with id 77"},
    {"TwoCluesOfOneTypeInAGroup",
     [](const fs::path& a) {
         EditJson(a / "Config/LevelConfig.json",
                  [](json& j) { j["levels"][0]["clueIDs"] = "105/104/402/201"; });
     },
     "levels[0] (level 1): clueIDs: group 0 has clues 105 and 104 of one type"},
    {"SpawnPickPastTheFreePositions",
     [](const fs::path& a) {
         // Picks count from 0, so with 13 free positions the last valid one is 12 and 13 is the
         // first outside. The 3 before it is in range, which is why person 1 is named and not
         // person 0.
         EditJson(a / "Config/LevelConfig.json",
                  [](json& j) { j["levels"][2]["enemyPosIDs"] = "3/13"; });
     },
     "levels[2] (level 3): enemyPosIDs: pick 13 for target person 1 is outside the 13 positions"},
    {"SpawnPoolTooSmall",
     [](const fs::path& a) {
         EditJson(a / "Config/TargetConfig.json",
                  [](json& j) { j["targets"][2]["enemyPosIDs"] = "1/3/5"; });
     },
     "Config/TargetConfig.json: targets[2] (id 2): enemyPosIDs: the spawn pool of 3 positions "
     "does not cover its 4 persons"},
    {"ClueIndexWithoutCatalogueEntry",
     [](const fs::path& a) {
         EditJson(a / "Config/ClueConfig.json", [](json& j) { j["clues"][0]["mesh"] = 42; });
     },
     "Config/ClueConfig.json: clues[0] (id 101): mesh: 42 has no entry in bodyMeshes"},
    {"ClueTextDisagreesWithTheFigure",
     [](const fs::path& a) {
         // The record itself stays valid, so the mismatch is reported against the language file:
         // the figure is now blue while its text still says red.
         EditJson(a / "Config/ClueConfig.json", [](json& j) { j["clues"][0]["color"] = 7; });
     },
     "Clue_Language/English.txt: clue_body_tshirt_red: \"Wears a red T-shirt.\" does not say "
     "\"blue\""},
    {"RedAndGreenOnTheSameCut",
     [](const fs::path& a) {
         // The clue is copied out before the push, as growing the array may move its elements. The
         // new id 116 avoids a clash with 101, and only the colour differs. The expected text
         // starts at the id, so it does not depend on the index where the copy lands.
         EditJson(a / "Config/ClueConfig.json", [](json& j) {
             json clue = j["clues"][0];
             clue["id"] = 116;
             clue["color"] = 6;
             j["clues"].push_back(clue);
         });
     },
     "(id 116): color: green next to red of clues[0] (id 101) (same cut and pattern)"},
    {"RedAndBrownOnTheSameCutMergeUnderProtanopia",
     [](const fs::path& a) {
         EditJson(a / "Config/ClueConfig.json", [](json& j) {
             json clue = j["clues"][0];
             clue["id"] = 116;
             clue["color"] = 11;
             j["clues"].push_back(clue);
         });
     },
     "(id 116): color: brown next to red of clues[0] (id 101) (same cut and pattern) come "
     "within delta E 5 under protanopia"},
    {"OrangeAndYellowOnTheSameCutMergeUnderDeuteranopia",
     [](const fs::path& a) {
         // Starts from clues[4], so the pair is orange and yellow. The limit expected here is a
         // delta E of 15, against 5 in the protanopia case above.
         EditJson(a / "Config/ClueConfig.json", [](json& j) {
             json clue = j["clues"][4];  // the yellow hoodie
             clue["id"] = 116;
             clue["color"] = 4;
             j["clues"].push_back(clue);
         });
     },
     "(id 116): color: orange next to yellow of clues[4] (id 105) (same cut and pattern) come "
     "within delta E 15 under deuteranopia"},
    {"MisspeltField",
     [](const fs::path& a) {
         // Assigning to an absent key adds it, so the record keeps its color and gains an unknown
         // field beside it.
         EditJson(a / "Config/ClueConfig.json", [](json& j) { j["clues"][3]["colour"] = 3; });
     },
     "Config/ClueConfig.json: clues[3] (id 104): colour: is no field of this record"},
    {"IntegerWrittenAsText",
     [](const fs::path& a) {
         EditJson(a / "Config/WeaponConfig.json",
                  [](json& j) { j["weapons"][1]["bulletNum"] = "6"; });
     },
     "Config/WeaponConfig.json: weapons[1] (id 1): bulletNum: must be an integer"},
    {"TableThatDoesNotParse",
     [](const fs::path& a) { WriteText(a / "Config/LevelConfig.json", "{ \"levels\": [ {"); },
     "Config/LevelConfig.json:1:16: not valid JSON"},
    {"ClueTextMissingInOneLanguage",
     [](const fs::path& a) { RemoveLine(a / "Clue_Language/French.txt", "clue_body_tshirt_red"); },
     "Clue_Language/French.txt: clue_body_tshirt_red: is missing"},
    {"LabelMissingInOneLanguage",
     [](const fs::path& a) { RemoveLine(a / "Language/German.txt", "txt_pause_title"); },
     "Language/German.txt: txt_pause_title: is missing"},
    {"LoadingTipMissing",
     [](const fs::path& a) { RemoveLine(a / "Language/Russian.txt", "txt_loading_info_9"); },
     "Language/Russian.txt: txt_loading_info_9: is missing"},
    {"HyphenBreaksALabel",
     [](const fs::path& a) {
         // The label gains no line feed; the hyphen alone makes it count as two lines.
         ReplaceText(a / "Language/German.txt", "txt_pause_resume=Weiter",
                     "txt_pause_resume=Weiter-spielen");
     },
     "Language/German.txt: txt_pause_resume: shows 2 lines"},
    {"FinalLineFeed",
     [](const fs::path& a) {
         WriteText(a / "Language/Spanish.txt", ReadText(a / "Language/Spanish.txt") + "\n");
     },
     "Language/Spanish.txt: ends with a line feed"},
    {"LanguageFileMissing",
     [](const fs::path& a) { fs::remove(a / "Clue_Language/Portuguese.txt"); },
     "Clue_Language/Portuguese.txt: the file is missing"},
};

// Names the tests after the cases instead of numbering them. GoogleTest accepts only letters,
// digits and underscores here and refuses duplicates.
INSTANTIATE_TEST_SUITE_P(ContentCheck, BrokenCopy, testing::ValuesIn(kBreaks),
                         [](const testing::TestParamInfo<Break>& info) { return info.param.name; });

// The check and the game's start-up agree on what is fatal: the game (the real program) refuses
// to start exactly when the check reports an error, and says the same thing.
struct Verdict {
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    // True when the game must refuse to start and the check must report at least one fatal
    // problem; false when neither may happen.
    bool fatal;
};

void PrintTo(const Verdict& v, std::ostream* os) {
    *os << v.name;
}

// The assets go into a subdirectory, so the game's data directory and its captured stderr can lie
// beside them without becoming part of the checked tree.
class GameAndCheckAgree : public testing::TestWithParam<Verdict> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("content_agree_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(SourceAssets(), dir_ / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(GameAndCheckAgree, OnWhatStopsTheStartUp) {
    const fs::path assets = dir_ / "assets";
    GetParam().apply(assets);
    // Fatal problems are a subset of what the check finds; the rest are warnings, which must not
    // stop the game.
    auto fatal = content_check::FatalProblems(content_check::CheckContent(assets));

    const char* bin = std::getenv("SS_BINARY_DIR");
    const fs::path game = fs::path(bin ? bin : "build/dev") / "app" / "sketchshot";
    // Three headless frames are enough to get through the start-up and then end the run. The data
    // directory is private to the case, and stderr goes to a file because the refusal message is
    // compared below.
    const std::string command = game.string() + " --headless --frames 3 --data-dir " +
                                (dir_ / "data").string() + " --assets " + assets.string() +
                                " >/dev/null 2>" + (dir_ / "err").string();
    int status = std::system(command.c_str());
    const std::string err = ReadText(dir_ / "err");
    // Anything but a normal exit with code 0 counts as a refusal, including an end by a signal.
    const bool refused = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(refused, GetParam().fatal) << err;
    // Covers warnings as well as fatal problems. It matters most for HugeCityUrl, whose value is
    // over 10 million characters long and ends in a line feed.
    for (const auto& p : content_check::CheckContent(assets)) {
        EXPECT_LT(p.Line().size(), 1000u);
        EXPECT_EQ(p.Line().find('\n'), std::string::npos);
    }
    EXPECT_EQ(!fatal.empty(), GetParam().fatal) << AllLines(fatal);
    // Only the first fatal problem is compared, and only when both sides refuse; a disagreement
    // has already failed above. If the note is absent, find gives npos and substr keeps the whole
    // message.
    if (!fatal.empty() && refused) {
        // The game prints its line after "sketchshot: "; the check adds a note after it.
        std::string line = fatal[0].message.substr(0, fatal[0].message.find(" (the game refuses"));
        EXPECT_NE(err.find("sketchshot: " + line), std::string::npos)
            << "check: " << line << "\ngame: " << err;
    }
}

const Verdict kVerdicts[] = {
    {"EmptyLanguageFile", [](const fs::path& a) { WriteText(a / "Language/French.txt", ""); },
     true},
    {"ClueFileNotUtf8",
     [](const fs::path& a) {
         // The byte e9 opens a three-byte UTF-8 sequence, but the letter t after it is no
         // continuation byte, so the text is invalid.
         WriteText(a / "Clue_Language/English.txt",
                   ReadText(a / "Clue_Language/English.txt") + "\nclue_x=\xe9t\xe9");
     },
     true},
    {"EmptyWeaponTable",
     [](const fs::path& a) { WriteText(a / "Config/WeaponConfig.json", R"({"weapons":[]})"); },
     true},
    {"EmptyScopeTable",
     [](const fs::path& a) { WriteText(a / "Config/ScopeConfig.json", R"({"scopes":[]})"); }, true},
    {"GiftRowOfEight",
     [](const fs::path& a) {
         EditJson(a / "Config/GiftConfig.json",
                  [](json& j) { j["gifts"][0]["type"] = "0/0/0/2/3/4/0/2"; });
     },
     true},
    {"DeeplyNestedList",
     [](const fs::path& a) {
         // First sets a plain 0 to get a known piece of text, which the next statement swaps for
         // 5000 nested arrays. Editing the text avoids building and dumping such a deep value
         // here.
         EditJson(a / "Config/LevelConfig.json", [](json& j) { j["levels"][0]["clueIDs"] = 0; });
         ReplaceText(a / "Config/LevelConfig.json", "\"clueIDs\": 0",
                     "\"clueIDs\": " + std::string(5000, '[') + std::string(5000, ']'));
     },
     true},
    {"LanguageLineWithoutEquals",
     [](const fs::path& a) {
         // The line feed comes first so that the added words form a line of their own instead of
         // extending the last entry.
         WriteText(a / "Language/German.txt", ReadText(a / "Language/German.txt") + "\nno equals");
     },
     true},
    // Wrong, but the game starts: warnings only.
    {"ClueTextMissingInOneLanguage",
     [](const fs::path& a) { RemoveLine(a / "Clue_Language/French.txt", "clue_body_tshirt_red"); },
     false},
    {"GiftSlotOfWeightZero",
     [](const fs::path& a) {
         // The same edit as in kBreaks, where it must be reported; here it must also leave the
         // game able to start, unlike the gift row of eight.
         EditJson(a / "Config/GiftConfig.json",
                  [](json& j) { j["gifts"][1]["odds"] = "0/12/15/8/12/12/4/4/3"; });
     },
     false},
    {"NothingBroken", [](const fs::path&) {}, false},
    // A 10 MB city path: the game starts (paths are looked up later); the check warns in one
    // short line.
    {"HugeCityUrl",
     [](const fs::path& a) {
         // 10 << 20 is 10485760 characters, and the line feed at the end would split the report if
         // the value were printed as it stands.
         EditJson(a / "Config/TargetConfig.json",
                  [](json& j) { j["targets"][1]["cityUrl"] = std::string(10 << 20, 'c') + "\n"; });
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(ContentCheck, GameAndCheckAgree, testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
