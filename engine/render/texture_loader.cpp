#include "engine/render/texture_loader.h"

#include "engine/render/texture.h"
#include "engine/res/res.h"

namespace engine {

void RegisterTextureLoader() {
    Resources::SetLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
        // LoadBytes refuses paths that would leave the assets folder.
        auto bytes = Resources::LoadBytes(path, {".png"});
        if (!bytes) return nullptr;
        return Texture::FromImageBytes(bytes->data(), bytes->size(), path + ".png");
    });
}

}  // namespace engine
