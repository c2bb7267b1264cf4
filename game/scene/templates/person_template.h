#pragma once
// The templates of the crowd: the person every crowd member is a copy of, the hand items, and
// the part catalogue object (FP_Enemy_Parts) that dresses them.
#include <string>

#include "engine/core/core.h"
#include "game/scene/templates/part_catalog.h"

namespace game {
class FP_Enemy_Parts;
}

namespace game::scene {

/// Resource path of the person template.
inline constexpr char kPersonTemplate[] = "Prefabs/Person/Enemy";

/// Registers the person template at kPersonTemplate. A copy stands in the rest pose at its
/// parent's origin, inactive until activated, dressed as a plain figure.
void RegisterPersonTemplate();
/// Registers each hand item of the catalogue at its template path.
void RegisterHandItemTemplates(const PartCatalog& catalog);
/// An FP_Enemy_Parts under `parent` whose lists follow the catalogue (meshes, patterns and
/// colours from the figure art), activated.
FP_Enemy_Parts* CreateEnemyParts(engine::Transform* parent, const PartCatalog& catalog);

}  // namespace game::scene
