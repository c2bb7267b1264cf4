// The layering check on a small tree of its own: each rule, and the files that keep to them.
#include "tools/layers_check/layers_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace tools {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test a small source tree in a temporary folder, seeded with files that obey the
// rules. A test adds its own files with Write, and Faults runs the check on the whole tree and
// turns each fault into a short string to compare.
class LayersCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ss-layers-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // These files must stay free of faults, since the passing test expects an empty result
        // with them present. They show a backend include accepted in an engine source file and in
        // an engine header named as private.
        Write("engine/prefs/prefs.h", "#pragma once\n#include <string>\n");
        Write("engine/prefs/prefs.cpp",
              "#include <sqlite3.h>\n#include \"engine/prefs/prefs.h\"\n");
        Write("engine/render/gl_state_private.h", "#include <GLES3/gl3.h>\n");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it.
        std::ofstream(root / rel) << text;
    }
    // Renders a fault as file, line and include with its delimiters kept, for example "app/x.cpp:2
    // <DetourCrowd.h>".
    std::vector<std::string> Faults() {
        std::vector<std::string> out;
        for (const LayerFault& f : CheckLayers(root))
            out.push_back(f.file + ":" + std::to_string(f.line) + " " + f.include);
        return out;
    }
    fs::path root;
};

TEST_F(LayersCheckTest, ATreeThatKeepsToItsLayersPasses) {
    Write("game/a.cpp",
          "#include \"game/a.h\"\n#include <vector>\n#include <nlohmann/json.hpp>\n"
          "#include \"engine/prefs/prefs.h\"\n");
    // The commented-out SDL include must not be taken for a real one.
    Write("app/main.cpp", "#include \"engine/prefs/prefs.h\"\n// #include <SDL.h> in a comment\n");
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(LayersCheckTest, EachBrokenRuleNamesTheFileTheLineAndTheInclude) {
    Write("game/new_thing.cpp",
          "#include <vector>\n#include <sqlite3.h>\n#include <SDL.h>\n#include \"SDL_mixer.h\"\n"
          "#include \"engine/prefs/data_dir.h\"\n#include \"engine/nope/nope.h\"\n");
    // Spaces before and after the # must not hide an include.
    Write("app/x.cpp", "  #  include <btBulletDynamicsCommon.h>\n#include <DetourCrowd.h>\n");
    // The same GLES include passes in gl_state_private.h but is a fault here, in a header not
    // named as private. The second line reaches into another module's private header.
    Write("engine/prefs/leaky.h",
          "#include <GLES3/gl3.h>\n#include \"engine/render/gl_state_private.h\"\n");
    Write("engine/core/upward.cpp", "#include \"game/tables/static_data.h\"\n");
    // ElementsAre also checks order: files sorted by path, then lines ascending, although game/
    // was written first.
    EXPECT_THAT(Faults(),
                ElementsAre("app/x.cpp:1 <btBulletDynamicsCommon.h>", "app/x.cpp:2 <DetourCrowd.h>",
                            "engine/core/upward.cpp:1 \"game/tables/static_data.h\"",
                            "engine/prefs/leaky.h:1 <GLES3/gl3.h>",
                            "engine/prefs/leaky.h:2 \"engine/render/gl_state_private.h\"",
                            "game/new_thing.cpp:2 <sqlite3.h>", "game/new_thing.cpp:3 <SDL.h>",
                            "game/new_thing.cpp:4 \"SDL_mixer.h\"",
                            "game/new_thing.cpp:5 \"engine/prefs/data_dir.h\"",
                            "game/new_thing.cpp:6 \"engine/nope/nope.h\""));
    const auto faults = CheckLayers(root);
    ASSERT_FALSE(faults.empty());
    // rfind with position 0 tests for a prefix, so the message may go on after these words.
    EXPECT_EQ(faults.front().Line().rfind(
                  "app/x.cpp:1: includes <btBulletDynamicsCommon.h>: a backend header", 0),
              0u)
        << faults.front().Line();
}

TEST(LayersCheckNamesTest, BackendAndPrivateHeaders) {
    // Backend headers are recognised both bare and behind a folder, as with SDL.h and
    // SDL2/SDL_ttf.h.
    for (const char* h : {"SDL.h", "SDL2/SDL_ttf.h", "SDL_mixer.h", "GLES3/gl3.h", "EGL/egl.h",
                          "btBulletDynamicsCommon.h", "LinearMath/btVector3.h", "Recast.h",
                          "DetourNavMeshQuery.h", "sqlite3.h", "stb_image.h"})
        EXPECT_TRUE(IsBackendHeader(h)) << h;
    for (const char* h : {"string", "nlohmann/json.hpp", "glm/glm.hpp", "engine/core/core.h",
                          "gtest/gtest.h", "bits.h"})
        EXPECT_FALSE(IsBackendHeader(h)) << h;
    // Either a _private name or a detail folder makes a header private.
    EXPECT_TRUE(IsPrivateHeader("engine/physics/world_private.h"));
    EXPECT_TRUE(IsPrivateHeader("engine/render/detail/state.h"));
    EXPECT_FALSE(IsPrivateHeader("engine/physics/physics.h"));
}

}  // namespace
}  // namespace tools
