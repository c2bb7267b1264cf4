#pragma once
// The crowd's figures: the interchangeable part meshes of a 1.75 m person on the humanoid rig,
// skinned to its bones (bone index = engine::HumanoidBone), modelled in the rig's rest pose with
// the feet on the origin, +Z forward and +X the figure's right. Pure generators: each call
// builds a new mesh or texture.
//
// Body and legs garments have two sub-meshes laid out for their material type (0: garment only,
// 1: skin then garment, 2: garment then skin); the body covers torso, arms and hands, the legs
// hips, legs and feet. The head and neck are a part of their own (skin, with dark eyes and
// mouth in sub-mesh 1) that every figure wears.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render.h"

namespace game::art::world {

/// Standing height of every figure, metres.
inline constexpr float kFigureHeight = 1.75f;

/// Body garment by catalogue name ("body_plain", "tshirt", "long_shirt", "hoodie", "jacket",
/// "tank_top", "suit_tie", "sweater", "puffer", "long_coat"); null for an unknown name.
std::shared_ptr<engine::Mesh> BodyMesh(std::string_view name);
/// Leg garment ("legs_plain", "trousers", "jeans", "shorts", "skirt", "cargo", "long_skirt",
/// "joggers"); null for an unknown name.
std::shared_ptr<engine::Mesh> LegsMesh(std::string_view name);
/// Face feature ("glasses", "sunglasses", "beard", "moustache", "eye_patch", "face_mask",
/// "headphones"); null for "face_plain" and unknown names (nothing is drawn).
std::shared_ptr<engine::Mesh> FaceMesh(std::string_view name);
/// Hair or headwear ("short", "long", "ponytail", "bun", "mohawk", "cap", "beanie", "curly",
/// "sun_hat"); null for "bald" and unknown names.
std::shared_ptr<engine::Mesh> HairMesh(std::string_view name);
/// The head and neck every figure wears, one sub-mesh: the skin takes its colour from the left
/// half of HeadTexture, the eyes, brows and mouth from the right half (one draw per head).
std::shared_ptr<engine::Mesh> HeadMesh();
/// The head's two colours side by side: skin, then the features (2 × 1 pixels, nearest).
std::shared_ptr<engine::Texture> HeadTexture(engine::Vec4 skin, engine::Vec4 features);
/// A hand item ("briefcase", "umbrella", "phone", "shopping_bag", "coffee_cup", "newspaper",
/// "guitar_case"), rigid, in the space of the hand anchor (its origin in the palm, the item
/// hanging along -Y); null for "empty" and unknown names. Sub-mesh 0 takes the item's colour,
/// sub-mesh 1 a dark trim.
std::shared_ptr<engine::Mesh> HandItemMesh(std::string_view name);

/// Garment pattern by catalogue name ("plain", "stripes", "checks", "dots", "camouflage",
/// "floral"): grey-scale, repeating, multiplied with the garment's colour. One tile covers
/// 24 cm of cloth. Null for an unknown name.
std::shared_ptr<engine::Texture> GarmentTexture(std::string_view name);
/// Face texture ("plain") and hair textures ("plain", "knit").
std::shared_ptr<engine::Texture> FaceTexture(std::string_view name);
std::shared_ptr<engine::Texture> HairTexture(std::string_view name);

/// Every name the generators above know, by list (for checks of the catalogue).
const std::vector<std::string>& KnownNames(std::string_view list);

}  // namespace game::art::world
