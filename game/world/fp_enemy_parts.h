#pragma once
// FP_Enemy_Parts: the catalogue of interchangeable person parts, one in the scene
// (FP_Enemy_Parts::instance). A clue's mesh, texture and colour numbers are indices into these
// lists; the scene fills them in the order of the content's part catalogue and nothing changes
// them afterwards.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/tables/content_tables.h"

namespace game {

class FP_Enemy_Parts : public engine::Component {
public:
    /// The catalogue; null when none is alive.
    static inline FP_Enemy_Parts* instance = nullptr;

    /// Body garments by a body clue's mesh; entry 0 is the plain figure's body.
    std::vector<std::shared_ptr<engine::Mesh>> m_Body_Mesh_List;
    /// Not read: body garments take their pattern from m_Legs_Texture_List.
    std::vector<std::shared_ptr<engine::Texture>> m_Body_Texture_List;
    /// Face features by a face clue's mesh (null: nothing drawn).
    std::vector<std::shared_ptr<engine::Mesh>> m_Facial_Mesh_List;
    std::vector<std::shared_ptr<engine::Texture>> m_Facial_Texture_List;
    /// Hair and headwear by a hair clue's mesh (null: nothing drawn).
    std::vector<std::shared_ptr<engine::Mesh>> m_Hair_Mesh_List;
    std::vector<std::shared_ptr<engine::Texture>> m_Hair_Texture_List;
    /// Leg garments by a legs clue's mesh; entry 0 is the plain figure's legs.
    std::vector<std::shared_ptr<engine::Mesh>> m_Legs_Mesh_List;
    /// Garment patterns, by the texture of a body or a legs clue.
    std::vector<std::shared_ptr<engine::Texture>> m_Legs_Texture_List;
    /// Hand-item templates by a hand clue's mesh; entry 0 (an empty hand) is never placed.
    std::vector<ObjTemplate> m_Hand_List;
    /// Clue colours (linear RGBA) by the color of a clue of types 0 to 3.
    std::vector<engine::Vec4> m_Color_List;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
