#pragma once
// The 3D side of the drawing screen: the three mannequin cameras, each with its mannequin and
// the render texture it draws into once the sketch is finished, and the sketchbook page the main
// camera shows behind them. The set stands far below the cities, and each mannequin is on a layer
// of its own that only its camera draws, so no other camera ever sees one.
#include <array>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game::scene {

/// Layers of the three mannequins (8, 9, 10): the main camera leaves them out.
inline constexpr int kMannequinLayer = 8;
inline constexpr uint32_t kMannequinLayersMask = 7u << kMannequinLayer;
/// Size of each mannequin's render texture, pixels (the screen's 9 : 16, framed as on the
/// drawing screen).
inline constexpr int kMannequinTextureWidth = 360, kMannequinTextureHeight = 640;
/// The part of a mannequin's render texture the figure stands in (texture coordinates, v down):
/// give it to the RawImage that shows the picture (its uvRect) for a close view of the sketch.
inline constexpr engine::Rect kMannequinPictureUv{0.25f, 0.2f, 0.5f, 0.5f};

struct DrawSet {
    engine::GameObject* root = nullptr;  ///< m_Draw_List_Obj
    std::array<engine::GameObject*, 3> cameras{};
    std::array<std::shared_ptr<engine::RenderTexture>, 3> textures;
};

/// The cameras with their mannequins, built inactive.
DrawSet BuildDrawSet();
/// The page behind the mannequins, made the first child of the main camera (inactive).
engine::GameObject* BuildDrawBackdrop(engine::Transform* mainCamera);

}  // namespace game::scene
