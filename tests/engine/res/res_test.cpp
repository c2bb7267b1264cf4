/*
 * Exercises the static Resources lookups against a small folder tree built on disk. The fixture
 * writes the tree, passes its assets folder to Resources::Setup before each test body, and calls
 * Shutdown before deleting the tree, because the lookup state is global. The tests cover text
 * found by extensionless path, paths that must be refused, and typed assets taken from a registry
 * or a per-type loader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/res/res.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from deleting each other's
        // tree.
        root = fs::temp_directory_path() / ("ss-res-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets/Config");
        fs::create_directories(root / "assets/Language");
        Write(root / "assets/Config/LevelConfig.json", "{\"levels\":[]}");
        Write(root / "assets/Language/English.txt", "Start=Start");
        Write(root / "secret.txt", "outside");
        // The link's own path looks harmless, so "Config/Leak" can only be refused by noticing
        // where the link leads.
        fs::create_symlink(root / "secret.txt", root / "assets/Config/Leak.txt");
        Resources::Setup({root / "assets"});
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::SetStderr(true);
        Resources::Shutdown();
        fs::remove_all(root);
    }
    static void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }
    fs::path root;
};

TEST_F(ResourcesTest, TextByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("Config/LevelConfig").value_or(""), "{\"levels\":[]}");
    EXPECT_EQ(Resources::LoadText("Language/English").value_or(""), "Start=Start");
    EXPECT_FALSE(Resources::LoadText("Config/Missing").has_value());
}

TEST_F(ResourcesTest, PathsThatWouldLeaveTheAssetsFolderAreRefused) {
    for (const char* bad :
         {"../secret", "Config/../../secret", "/etc/passwd", "Config//LevelConfig",
          "./Config/LevelConfig", "Config\\LevelConfig", "", "Config/Leak"})
        EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
    EXPECT_TRUE(Resources::IsSafePath("SFX/UI Sounds/lottery_move"));
}

TEST_F(ResourcesTest, TypedAssetsComeFromTheRegistryOrTheLoaderOnce) {
    struct Thing {
        std::string from;
    };
    int loads = 0;
    Resources::SetLoader<Thing>([&](const std::string& p) {
        ++loads;
        return p == "none" ? nullptr : std::make_shared<Thing>(Thing{"loader:" + p});
    });
    Resources::Register<Thing>("made", std::make_shared<Thing>(Thing{"code"}));
    EXPECT_EQ(Resources::Load<Thing>("made")->from, "code");
    EXPECT_EQ(Resources::Load<Thing>("a/b")->from, "loader:a/b");
    EXPECT_EQ(Resources::Load<Thing>("a/b")->from, "loader:a/b");
    // "made" came from the registry, and the second "a/b" reused the first result, so three loads
    // cost one loader call.
    EXPECT_EQ(loads, 1) << "a loaded asset is kept";
    EXPECT_EQ(Resources::Load<Thing>("none"), nullptr);
    // The loader would return a Thing for this path, so null means the path was refused before
    // reaching it.
    EXPECT_EQ(Resources::Load<Thing>("../x"), nullptr);
}

}  // namespace
