/*
 * Duplicates a material so its values can change separately.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
    // Memberwise copy: both materials share one mainTexture.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
