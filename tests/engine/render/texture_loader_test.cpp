// PNG textures from the assets folder, with unsafe paths refused.
#include "engine/render/texture_loader.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "engine/res/res.h"

namespace engine {
namespace {

TEST(TextureLoaderTest, LoadsPngsUnderAssetsAndRefusesWhatIsNotThere) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder, which the last step deletes.
    fs::path dir = fs::temp_directory_path() / ("render_assets_" + std::to_string(getpid()));
    fs::create_directories(dir / "UI");
    // Two RGBA pixels, opaque red and half-transparent blue, so a swapped channel order or a lost
    // alpha would show in the comparison below.
    const uint8_t px[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
    // The final 8 is the row stride: 2 pixels × 4 bytes.
    ASSERT_TRUE(stbi_write_png((dir / "UI" / "dot.png").c_str(), 2, 1, 4, px, 8));
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything loads it.
    std::ofstream(dir / "UI" / "broken.png") << "not a png";
    Log::SetStderr(false);
    Resources::Setup({dir});
    RegisterTextureLoader();

    // Names are relative to the folder given to Setup and leave out the extension: this one finds
    // UI/dot.png.
    auto t = Resources::Load<Texture>("UI/dot");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(std::vector<uint8_t>(px, px + 8), t->pixels());
    EXPECT_EQ(Resources::Load<Texture>("UI/dot"), t);  // loaded once
    EXPECT_FALSE(Resources::Load<Texture>("UI/missing"));
    EXPECT_FALSE(Resources::Load<Texture>("UI/broken"));
    EXPECT_FALSE(Resources::Load<Texture>("../UI/dot"));
    EXPECT_FALSE(Texture::FromImageBytes(nullptr, 0));

    Resources::ClearAssets();
    Resources::Shutdown();
    Log::SetStderr(true);
    fs::remove_all(dir);
}

TEST(TextureTest, CopiesShareNoGpuImage) {
    Texture a(2, 2);
    a.gpuName = 7;
    // Equal versions make a look already uploaded, so a copy taking its GPU fields along would
    // carry the name 7.
    a.gpuVersion = a.version();
    Texture b(a);
    EXPECT_EQ(b.gpuName, 0u);
    EXPECT_EQ(b.pixels(), a.pixels());
    a.gpuName = 0;  // nothing was uploaded: no GL here
}

}  // namespace
}  // namespace engine
