#pragma once
// The part catalogue of the content (Config/PartCatalog): what every clue index stands for. The
// scene builds the person parts (FP_Enemy_Parts) and the hand-item templates in its order.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::scene {

struct PartCatalog {
    struct Colour {
        std::string name;
        engine::Vec4 rgba{1};
    };
    struct HandItem {
        std::string name;
        std::string templatePath;  ///< "" for the empty hand
        int color = 0;             ///< index into colours
    };
    std::vector<Colour> colors;
    std::vector<std::string> garmentTextures, faceTextures, hairTextures;
    std::vector<std::string> bodyMeshes, legsMeshes, faceMeshes, hairMeshes;
    std::vector<HandItem> handItems;
};

/// Reads the catalogue from JSON text; nothing (and `error` says what) when it does not parse or
/// a list is missing.
std::optional<PartCatalog> ParsePartCatalog(const std::string& text, std::string* error = nullptr);
/// Reads "Config/PartCatalog" from the packaged resources.
std::optional<PartCatalog> LoadPartCatalog(std::string* error = nullptr);

}  // namespace game::scene
