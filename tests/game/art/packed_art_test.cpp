/*
 * Checks that interface pictures survive the trip through a pack file, that a pack which does not
 * fit is refused with a reason, and that registration then draws the pictures itself. The
 * generator's own output, drawn once per suite, is the reference the tests compare against. Each
 * test gets its own temporary folder, writes a pack there, often spoils it, and reads it back
 * through ReadPackedArt or RegisterInterfaceArt. The registration tests also depend on
 * process-wide state, so they skip themselves once the art has been registered.
 */
#include "game/art/packed_art.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/interface_art.h"

namespace game::art {
namespace {

namespace fs = std::filesystem;
using engine::Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// What a start shows must be what the generator draws: same size, borders, settings and bytes.
void ExpectSame(const std::vector<SpritePtr>& got, const std::vector<SpritePtr>& drawn) {
    // The loop indexes both lists by the drawn count, so a length mismatch has to stop here. A
    // fatal assertion leaves only this helper; the calling test carries on.
    ASSERT_EQ(got.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(InterfaceArtPaths()[i]);
        ASSERT_TRUE(got[i] && got[i]->texture);
        const Sprite &a = *got[i], &b = *drawn[i];
        EXPECT_EQ(a.name, InterfaceArtPaths()[i]);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.border, b.border);
        EXPECT_EQ(a.rect.width, b.rect.width);
        EXPECT_EQ(a.rect.height, b.rect.height);
        EXPECT_EQ(a.pixelsPerUnit, b.pixelsPerUnit);
        EXPECT_EQ(a.texture->filter, b.texture->filter);
        EXPECT_EQ(a.texture->repeat, b.texture->repeat);
        EXPECT_EQ(a.texture->mipmaps, b.texture->mipmaps);
        ASSERT_EQ(a.texture->width(), b.texture->width());
        ASSERT_EQ(a.texture->height(), b.texture->height());
        // Comparing inside EXPECT_TRUE makes a failure print one short message instead of elements
        // of two byte vectors.
        EXPECT_TRUE(a.texture->pixels() == b.texture->pixels()) << "the pixels differ";
    }
}

// Collects warnings for as long as it lives. The sink captures this object's address, so it must
// not be copied: a copy's destructor would remove the same sink a second time.
struct LogLines {
    std::vector<std::string> warnings;
    // Members initialise in declaration order, so warnings has to stay above sink: it must exist
    // before the first line can arrive.
    int sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    ~LogLines() { engine::Log::RemoveSink(sink); }
};

class PackedArtTest : public ::testing::Test {
protected:
    // The derived fixture counts as a suite of its own and runs this again, so each suite gets a
    // fresh set after the previous one was deleted.
    static void SetUpTestSuite() { drawn_ = new std::vector<SpritePtr>(DrawInterfaceArt()); }
    static void TearDownTestSuite() {
        delete drawn_;
        drawn_ = nullptr;
    }
    void SetUp() override {
        // The process id and test name keep apart tests that ctest runs in parallel as separate
        // processes.
        dir_ = fs::temp_directory_path() /
               ("packed_art_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. Nothing here creates the
        // folder again, so the tests rely on WritePackedArt to make it.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path WriteGoodPack(const fs::path& folder) {
        const fs::path file = folder / kPackedArtFile;
        std::string error;
        // A fatal assertion cannot be used in a function that returns a value, so a failed write
        // is recorded and the path is returned all the same.
        EXPECT_TRUE(WritePackedArt(file, InterfaceArtPaths(), *drawn_, error)) << error;
        return file;
    }

    static std::vector<SpritePtr>* drawn_;
    fs::path dir_;
};
std::vector<SpritePtr>* PackedArtTest::drawn_ = nullptr;

// The pack the build drew is the one a start reads: a stale or broken pack shows up here as the
// pictures that differ.
TEST_F(PackedArtTest, TheBuildsPackHoldsExactlyWhatTheGeneratorDraws) {
    const fs::path file = fs::path(SS_GENERATED_ASSETS) / kPackedArtFile;
    std::string error;
    const std::vector<SpritePtr> packed = ReadPackedArt(file, InterfaceArtPaths(), error);
    ASSERT_FALSE(packed.empty()) << file << ": " << error;
    ExpectSame(packed, *drawn_);
}

// Each case begins with a good pack, then spoils either the file or the list of paths asked for.
// The read must return no pictures and an error containing the case's reason.
TEST_F(PackedArtTest, APackThatDoesNotFitThisBuildIsRefusedWithTheReason) {
    // A small pack of the first three pictures.
    const std::vector<std::string> paths(InterfaceArtPaths().begin(),
                                         InterfaceArtPaths().begin() + 3);
    const std::vector<SpritePtr> sprites(drawn_->begin(), drawn_->begin() + 3);
    // Both streams are temporaries that close at the end of their statement, so the file is closed
    // before it is rewritten and fully flushed before the pack is read.
    auto rewrite = [](const fs::path& file, const std::function<void(std::string&)>& change) {
        std::string bytes(fs::file_size(file), '\0');
        std::ifstream(file, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
        change(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, std::vector<std::string>& readPaths)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& f, auto&) { fs::remove(f); }, "cannot read"},
        {"not a pack",
         [&](const fs::path& f, auto&) { rewrite(f, [](std::string& b) { b[0] = 'X'; }); },
         "not a pack"},
        {"other sources",
         [&](const fs::path& f, auto&) {
             std::string error;
             // The other calls leave the fifth argument at its default. Passing one here gives a
             // pack that is otherwise whole, so only its sources can be the reason for refusal.
             ASSERT_TRUE(WritePackedArt(f, paths, sprites, error, std::string(64, '0')));
         },
         "other sources"},
        {"fewer pictures in this build", [](const fs::path&, auto& p) { p.pop_back(); }, "holds"},
        {"pictures in another order", [](const fs::path&, auto& p) { std::swap(p[0], p[1]); },
         "is not"},
        {"cut short", [](const fs::path& f, auto&) { fs::resize_file(f, fs::file_size(f) - 100); },
         "cut short"},
        {"a side out of range",
         [&](const fs::path& f, auto&) {
             // The first picture's width follows the header, the path's length and the path.
             rewrite(f, [&](std::string& b) { b[8 + 64 + 4 + 4 + paths[0].size() + 3] = 0x7f; });
         },
         "damaged"},
        {"bytes after the last picture",
         [&](const fs::path& f, auto&) { rewrite(f, [](std::string& b) { b += '!'; }); },
         "runs on"},
    };
    const fs::path file = dir_ / kPackedArtFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Written anew for every case, because the one before may have deleted or damaged the
        // file.
        ASSERT_TRUE(WritePackedArt(file, paths, sprites, error)) << error;
        std::vector<std::string> readPaths = paths;
        c.spoil(file, readPaths);
        EXPECT_TRUE(ReadPackedArt(file, readPaths, error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The good pack itself reads back as drawn.
    std::string error;
    ASSERT_TRUE(WritePackedArt(file, paths, sprites, error)) << error;
    const std::vector<SpritePtr> read = ReadPackedArt(file, paths, error);
    ASSERT_EQ(read.size(), 3u) << error;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(read[i]->texture->pixels() == sprites[i]->texture->pixels()) << paths[i];
}

// A start reads only what the pictures are; their pixels stay in the pack until something draws
// or reads them, and go back to it once the GPU holds them (headless: never read at all).
TEST_F(PackedArtTest, PicturesReadTheirPixelsFromThePackOnlyWhenNeeded) {
    const std::vector<std::string> paths(InterfaceArtPaths().begin(),
                                         InterfaceArtPaths().begin() + 3);
    const std::vector<SpritePtr> sprites(drawn_->begin(), drawn_->begin() + 3);
    const fs::path file = dir_ / kPackedArtFile;
    std::string error;
    ASSERT_TRUE(WritePackedArt(file, paths, sprites, error)) << error;
    std::vector<SpritePtr> read = ReadPackedArt(file, paths, error);
    ASSERT_EQ(read.size(), 3u) << error;
    for (const SpritePtr& s : read) {
        EXPECT_FALSE(s->texture->holdsPixels()) << s->name;
        EXPECT_TRUE(s->texture->rereadable()) << s->name;
    }
    EXPECT_TRUE(read[1]->texture->pixels() == sprites[1]->texture->pixels());
    EXPECT_TRUE(read[1]->texture->ReleasePixels());
    EXPECT_FALSE(read[1]->texture->holdsPixels());
    EXPECT_FALSE(read[0]->texture->holdsPixels()) << "reading one picture reads no other";

    // A pack written anew over the file while it is open leaves these pictures as they were.
    const std::vector<SpritePtr> others(drawn_->begin() + 3, drawn_->begin() + 6);
    // The file now holds pictures 3 to 5 under the paths of 0 to 2. read[1] released its pixels
    // above, so the next check has to fetch them again and would show it if the new contents
    // leaked in.
    ASSERT_TRUE(WritePackedArt(file, paths, others, error)) << error;
    EXPECT_TRUE(read[1]->texture->pixels() == sprites[1]->texture->pixels());

    // One cut short under the reader: the picture it can no longer give is drawn afresh.
    std::vector<SpritePtr> cut = ReadPackedArt(file, paths, error);
    ASSERT_EQ(cut.size(), 3u) << error;
    // This shortens the existing file in place, after cut was read but before any of its pixels
    // were.
    fs::resize_file(file, 200);
    LogLines log;
    // The pack held picture 5 under this path, so matching picture 2 proves the pixels were drawn
    // for the path and not taken from the file.
    EXPECT_TRUE(cut[2]->texture->pixels() == (*drawn_)[2]->texture->pixels());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(paths[2]), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("drawn instead"), std::string::npos) << log.warnings[0];
}

// Registration reads once per process: these run only where nothing has registered the art yet
// (each test case is a process of its own under ctest).
class RegisterFromPackTest : public PackedArtTest {
protected:
    void SetUp() override {
        PackedArtTest::SetUp();
        // Skipping in SetUp keeps the test body from running, but TearDown still runs.
        if (GetInterfaceArtStats().calls > 0) GTEST_SKIP() << "the art is registered already";
        engine::Resources::ClearAssets();
    }
    void TearDown() override {
        // The folder list outlives the test, so it is emptied before the base class deletes the
        // folder it names.
        SetPackedArtFolders({});
        engine::Resources::ClearAssets();
        PackedArtTest::TearDown();
    }
};

TEST_F(RegisterFromPackTest, TheFirstFolderWithAPackIsRead) {
    WriteGoodPack(dir_ / "b");
    LogLines log;
    SetPackedArtFolders({dir_ / "a", dir_ / "b"});  // "a" has none
    RegisterInterfaceArt();
    EXPECT_TRUE(GetInterfaceArtStats().packed);
    // A folder without a pack is passed over silently; only a pack that is there but does not fit
    // earns a warning.
    EXPECT_TRUE(log.warnings.empty());
    std::vector<SpritePtr> registered;
    for (const std::string& path : InterfaceArtPaths())
        registered.push_back(engine::Resources::Load<Sprite>(path));
    ExpectSame(registered, *drawn_);
}

TEST_F(RegisterFromPackTest, APackThatDoesNotFitIsNamedAndThePicturesAreDrawn) {
    const fs::path file = WriteGoodPack(dir_);
    fs::resize_file(file, 1000);
    LogLines log;
    SetPackedArtFolders({dir_});
    RegisterInterfaceArt();
    EXPECT_FALSE(GetInterfaceArtStats().packed);
    // One warning covers the whole pack, however many pictures have to be drawn.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(file.string()), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("drawn instead"), std::string::npos) << log.warnings[0];
    std::vector<SpritePtr> registered;
    for (const std::string& path : InterfaceArtPaths())
        registered.push_back(engine::Resources::Load<Sprite>(path));
    ExpectSame(registered, *drawn_);
}

}  // namespace
}  // namespace game::art
