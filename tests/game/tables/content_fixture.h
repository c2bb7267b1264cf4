/*
 * Builds a throwaway assets folder from an in-memory map of file paths to text. The constructor
 * picks a folder for the running test and fills the map with defaults, but nothing reaches the
 * disk until Write(), which rebuilds the folder and points engine::Resources at it. A change to
 * the map therefore has no effect until the next Write(). The destructor detaches Resources and
 * deletes the folder.
 */
#pragma once
// A small, valid set of content tables and language files written to a temporary assets folder.
// Tests change one file (or one line of it) to show a fault, then call Write().
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/res/res.h"

namespace game::testing {

class ContentFixture {
public:
    ContentFixture() {
        // Null when no test is running, in which case the name falls back to "x".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "x";
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and test name keep tests running in parallel out of each other's folders.
        // Anything left there by an earlier process with the same id is removed next.
        dir = std::filesystem::temp_directory_path() /
              ("ss_content_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir);
        files = DefaultFiles();
    }
    ~ContentFixture() {
        // Resources lets go of the folder before it is deleted. The error_code overload keeps a
        // failed delete from throwing out of the destructor.
        engine::Resources::Setup({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    /// Writes every file (removing those set to the Absent marker) and points Resources at it.
    void Write() {
        // Starting from nothing means a file from an earlier Write() disappears once its entry is
        // erased or marked absent.
        std::filesystem::remove_all(dir / "assets");
        for (const auto& [path, text] : files) {
            if (text == kAbsent) continue;
            auto file = dir / "assets" / path;
            std::filesystem::create_directories(file.parent_path());
            // Binary mode keeps the bytes exactly as given, including line ends and deliberately
            // invalid ones. The temporary stream closes at the end of this statement, so the files
            // are complete before Resources is set up.
            std::ofstream(file, std::ios::binary) << text;
        }
        engine::Resources::Setup({dir / "assets"});
    }

    // Must be the entry's whole text. An empty string is different: it writes an empty file.
    static inline const std::string kAbsent = "<absent>";

    // Returns a fresh map on each call, so a test can change its copy freely.
    static std::map<std::string, std::string> DefaultFiles() {
        std::map<std::string, std::string> f;
        // The language files below are named after "lang", not "lang_2". The two differ for
        // Chinese: "Chinese" is the "lang" of id 2, in traditional script, but the "lang_2" of id
        // 1.
        f["Config/LanguageConfig.json"] = R"({"langs":[
 {"id":0,"name":"English","lang":"English","lang_2":"English"},
 {"id":1,"name":"简体中文","lang":"ChineseSimplified","lang_2":"Chinese"},
 {"id":2,"name":"繁體中文","lang":"Chinese","lang_2":"ChineseTraditional"}]})";
        // Level 2 appears twice with different levelType values, so mode and level alone don't
        // identify a row. Lists are written as text with slashes, and an empty string stands for
        // no entries.
        f["Config/LevelConfig.json"] = R"({"levels":[
 {"mode":1,"level":1,"levelType":1,"targetID":1,"enemyPosIDs":"0/2","clueIDs":"1/11/21/31"},
 {"mode":1,"level":2,"levelType":1,"targetID":2,"enemyPosIDs":"1","clueIDs":"2/12/22/32"},
 {"mode":1,"level":2,"levelType":0,"targetID":9,"enemyPosIDs":"","clueIDs":""}]})";
        // In the second row enemyIDs "5/6" and enemyNums "1/2" have matching lengths. The first
        // row has a count but no ids.
        f["Config/TargetConfig.json"] = R"({"targets":[
 {"id":1,"info":"","cityUrl":"City/Prefabs/Harbour","obstacleUrl":"","playerPosID":0,
  "similarEnemyNum":2,"enemyIDs":"","enemyNums":"1","enemyPosIDs":"0/1/2/3"},
 {"id":2,"info":"two groups","cityUrl":"City/Prefabs/Market","obstacleUrl":"Obstacle/Van",
  "playerPosID":1,"similarEnemyNum":3,"enemyIDs":"5/6","enemyNums":"1/2","enemyPosIDs":"4/5/6"}]})";
        f["Config/ClueConfig.json"] = R"({"clues":[
 {"id":1,"type":0,"mesh":1,"texture":0,"materialType":0,"color":2,"colorTag":0,"info":"clue_body_1","explain":""},
 {"id":2,"type":0,"mesh":2,"texture":1,"materialType":1,"color":3,"colorTag":0,"info":"clue_body_2","explain":""},
 {"id":11,"type":1,"mesh":0,"texture":2,"materialType":0,"color":0,"colorTag":0,"info":"clue_face_11","explain":""},
 {"id":21,"type":2,"mesh":3,"texture":0,"materialType":0,"color":1,"colorTag":0,"info":"clue_hair_21","explain":""},
 {"id":31,"type":3,"mesh":1,"texture":0,"materialType":2,"color":4,"colorTag":0,"info":"clue_legs_31","explain":""},
 {"id":0,"type":3,"mesh":0,"texture":0,"materialType":0,"color":0,"colorTag":0,"info":"clue_none","explain":""}]})";
        f["Config/WeaponConfig.json"] = R"({"weapons":[
 {"id":0,"getType":0,"initNum":1,"odds":10,"debrisPrice":0,"attack":50,"bulletNum":5,"refreshTime":1.5,
  "bulletType":0,"bulletSpeed":200,"prefab":"Weapon/W0","sprite":"Icon/W0"},
 {"id":1,"getType":1,"initNum":0,"odds":0,"debrisPrice":100,"attack":60,"bulletNum":6,"refreshTime":2,
  "bulletType":0,"bulletSpeed":220,"prefab":"Weapon/W1","sprite":"Icon/W1"},
 {"id":2,"getType":1,"initNum":0,"odds":5,"debrisPrice":100,"attack":70,"bulletNum":4,"refreshTime":2.25,
  "bulletType":1,"bulletSpeed":150,"prefab":"Weapon/W2","sprite":"Icon/W2"},
 {"id":3,"getType":1,"initNum":0,"odds":15,"debrisPrice":100,"attack":80,"bulletNum":3,"refreshTime":3,
  "bulletType":0,"bulletSpeed":250,"prefab":"Weapon/W3","sprite":"Icon/W3"}]})";
        f["Config/ScopeConfig.json"] = R"({"scopes":[
 {"id":0,"getType":0,"initNum":1,"odds":10,"debrisPrice":0,"mask":"Scope/M0","sprite":"Scope/R0","shopSprite":"Icon/S0"},
 {"id":1,"getType":1,"initNum":0,"odds":10,"debrisPrice":100,"mask":"Scope/M1","sprite":"Scope/R1","shopSprite":"Icon/S1"}]})";
        f["Config/PendantConfig.json"] = R"({"pendants":[
 {"id":0,"getType":1,"initNum":0,"odds":10,"debrisPrice":100,"prefab":"Pendant/P0","sprite":"Icon/P0"},
 {"id":1,"getType":1,"initNum":1,"odds":10,"debrisPrice":100,"prefab":"Pendant/P1","sprite":"Icon/P1"}]})";
        // The three lists run in parallel with nine entries each: the first is type 0, num 100,
        // odds 10. Type 0 occurs twice with different amounts, and the last entry has odds of 0,
        // so the odds add up to 65.
        f["Config/GiftConfig.json"] = R"({"gifts":[
 {"id":0,"type":"0/0/2/3/4/50/60/70/1","num":"100/200/10/20/30/5/6/7/1","odds":"10/10/10/10/10/5/5/5/0"}]})";
        // The line "url=a=b" has a second equals sign inside its value, and "only_english" has no
        // counterpart in the other languages.
        f["Language/English.txt"] =
            "txt_title=Sketch-Shot\ntxt_play=Play\nonly_english=Only in English\nurl=a=b\n";
        f["Clue_Language/English.txt"] = "clue_body_1=Red coat\nclue_face_11=Glasses\n";
        f["Language/ChineseSimplified.txt"] = "txt_title=素描-射击\ntxt_play=开始\n";
        f["Clue_Language/ChineseSimplified.txt"] = "clue_body_1=红外套\n";
        f["Language/Chinese.txt"] = "txt_title=素描射擊\n";
        f["Clue_Language/Chinese.txt"] = "clue_body_1=紅外套\n";
        return f;
    }

    std::filesystem::path dir;
    // Keys are paths relative to the assets folder, such as "Config/LevelConfig.json". Tests may
    // add files that the defaults lack.
    std::map<std::string, std::string> files;
};

}  // namespace game::testing
