// The appearance of a person: clues put on the figure's parts.
#include "engine/render/render.h"
#include "game/world/clue_choice.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_enemy_parts.h"
#include "game/world/fp_game.h"
#include "game/world/world_types.h"

namespace game {
using namespace engine;

namespace {

// Also yields null when the object exists but has no renderer, so callers need only the one null
// test.
MeshRenderer* RendererOf(GameObject* part) {
    return part ? part->GetComponent<MeshRenderer>() : nullptr;
}

/// Entry `index` of a catalogue list, or nothing (with a line naming the list) when the clue's
/// number lies outside it: a content error that leaves the feature as it was.
template <typename T>
const T* Entry(const std::vector<T>& list, int index, const char* listName, const ClueData& clue) {
    // The result points at the list's own element, so an entry that holds a null mesh still counts
    // as found; only an index outside the list gives null.
    if (index >= 0 && index < int(list.size())) return &list[size_t(index)];
    Log::Warning("clue ", clue.id, ": index ", index, " is outside ", listName, " (", list.size(),
                 " entries)");
    return nullptr;
}

}  // namespace

// Clones the skin template on the first call and returns the member itself, so body and legs share
// one copy per person. The result is still null when no template is set.
std::shared_ptr<Material>& FP_Enemy::SkinMaterial() {
    if (!skinMaterial && m_Skin_Material) skinMaterial = m_Skin_Material->Clone();
    return skinMaterial;
}

// Dresses the body or the legs. `garment` refers to the person's own bodyMaterial or legsMaterial,
// so a copy made here is kept and reused by later clues. The mesh is set before materialType is
// tested: a value outside 0 to 2 changes the shape and leaves the materials alone.
void FP_Enemy::SetGarment(GameObject* part, const std::shared_ptr<Mesh>& mesh,
                          std::shared_ptr<Material>& garment,
                          const std::shared_ptr<Material>& garmentTemplate,
                          const ClueData& data) {
    MeshRenderer* r = RendererOf(part);
    const FP_Enemy_Parts* parts = FP_Enemy_Parts::instance;
    if (!r || !parts) return;
    r->SetMesh(mesh);
    if (data.materialType < 0 || data.materialType > 2) return;
    std::vector<std::shared_ptr<Material>> slots = r->sharedMaterials();
    slots.resize(2);
    // Called for its side effect: the switch below reads skinMaterial directly, and it would be
    // null on a person whose skin has not been needed yet.
    SkinMaterial();
    // Pattern and colour are written into this copy. Without it they would land in the template
    // and show on whatever else uses that.
    if (!garment && garmentTemplate) garment = garmentTemplate->Clone();
    switch (data.materialType) {
    // Slot order matters, because each slot covers its own part of the mesh. Type 0 leaves the
    // second slot empty, type 1 puts skin first and the garment second, and type 2 is the reverse.
    case 0: slots = {garment, nullptr}; break;
    case 1: slots = {skinMaterial, garment}; break;
    case 2: slots = {garment, skinMaterial}; break;
    }
    if (garment) {
        // Pattern and colour are looked up separately. With a valid texture and a colour past the
        // end of the list, the new pattern is applied and the garment keeps its earlier colour.
        if (auto* tex = Entry(parts->m_Legs_Texture_List, data.texture, "m_Legs_Texture_List", data))
            garment->mainTexture = *tex;
        if (auto* colour = Entry(parts->m_Color_List, data.color, "m_Color_List", data))
            garment->color = *colour;
    }
    r->SetSharedMaterials(std::move(slots));
}

void FP_Enemy::SetHandItem(Ref<GameObject>& item, GameObject* anchor, const ClueData& data) {
    // The old item goes before the new one is looked up, so a mesh of 0 empties the hand, and so
    // does an index past the end of m_Hand_List.
    if (GameObject* old = item.Get()) Destroy(old);
    item.Reset();
    const FP_Enemy_Parts* parts = FP_Enemy_Parts::instance;
    if (data.mesh < 1 || !parts || !anchor) return;
    const ObjTemplate* tpl = Entry(parts->m_Hand_List, data.mesh, "m_Hand_List", data);
    if (!tpl) return;
    if (GameObject* obj = tpl->Instantiate(anchor->transform())) {
        obj->transform()->SetLocalPosition({0, 0, 0});
        // Awake sets the figure's layer once, at creation; an item added later has to be given it
        // here.
        obj->SetLayer(gameObject()->layer());
        item = obj;
    }
}

void FP_Enemy::SetClue(const ClueData& data) {
    if (data.id <= 0) return;
    const FP_Enemy_Parts* parts = FP_Enemy_Parts::instance;
    if (!parts) return;
    switch (data.type) {
    case clue_type::Body:
        // The mesh lookup gates the whole garment: when it fails, the clue's pattern and colour
        // are not applied either.
        if (auto* mesh = Entry(parts->m_Body_Mesh_List, data.mesh, "m_Body_Mesh_List", data))
            SetGarment(m_Body_Obj.Get(), *mesh, bodyMaterial, m_Body_Material, data);
        break;
    case clue_type::Legs:
        if (auto* mesh = Entry(parts->m_Legs_Mesh_List, data.mesh, "m_Legs_Mesh_List", data))
            SetGarment(m_Legs_Obj.Get(), *mesh, legsMaterial, m_Legs_Material, data);
        break;
    case clue_type::Face:
    case clue_type::Hair: {
        const bool face = data.type == clue_type::Face;
        MeshRenderer* r = RendererOf(face ? m_Facial_Obj.Get() : m_Hair_Obj.Get());
        if (!r) break;
        const auto& meshes = face ? parts->m_Facial_Mesh_List : parts->m_Hair_Mesh_List;
        const auto& textures = face ? parts->m_Facial_Texture_List : parts->m_Hair_Texture_List;
        const char* meshName = face ? "m_Facial_Mesh_List" : "m_Hair_Mesh_List";
        const char* texName = face ? "m_Facial_Texture_List" : "m_Hair_Texture_List";
        // For face and hair a failed mesh lookup does not stop the texture and colour. A null
        // entry is passed on to SetMesh, which is how a face or head without a feature is made.
        if (auto* mesh = Entry(meshes, data.mesh, meshName, data)) r->SetMesh(*mesh);
        if (std::shared_ptr<Material> m = r->material()) {
            if (auto* tex = Entry(textures, data.texture, texName, data)) m->mainTexture = *tex;
            if (auto* colour = Entry(parts->m_Color_List, data.color, "m_Color_List", data))
                m->color = *colour;
        }
        break;
    }
    case clue_type::RightHand: SetHandItem(rightHandObj, m_RightHand_Obj.Get(), data); break;
    case clue_type::LeftHand: SetHandItem(leftHandObj, m_LeftHand_Obj.Get(), data); break;
    default: break;
    }
}

// Later clues win: two of the same type overwrite each other in list order. Null entries are
// skipped because FP_Game::GroupClues gives null for unknown ids.
void FP_Enemy::SetCreateClue(const std::vector<const ClueData*>& clueDatas) {
    for (const ClueData* clue : clueDatas)
        if (clue) SetClue(*clue);
}

void FP_Enemy::SetRandomClue(const std::vector<const ClueData*>& clueDatas, int type) {
    const ClueDictionary& dic = FP_Game::ClueDic();
    const std::vector<const ClueData*> chosen = type == 0 ? ChooseLookAlikeClues(clueDatas, dic)
                                                          : ChooseBystanderClues(clueDatas, dic);
    SetCreateClue(chosen);
}

// Undoes what clues have put on the figure. Without a catalogue the body and legs keep their
// meshes but still get the skin material. The garment copies are kept, so a later SetClue reuses
// them.
void FP_Enemy::SetWhitePeople() {
    const FP_Enemy_Parts* parts = FP_Enemy_Parts::instance;
    std::shared_ptr<Material> skin = SkinMaterial();
    auto plain = [&](GameObject* part, const std::vector<std::shared_ptr<Mesh>>* meshes) {
        if (MeshRenderer* r = RendererOf(part)) {
            if (meshes && !meshes->empty()) r->SetMesh(meshes->front());
            // Both slots get skin, since the mesh may have been dressed with a garment in either
            // one.
            r->SetSharedMaterials({skin, skin});
        }
    };
    plain(m_Body_Obj.Get(), parts ? &parts->m_Body_Mesh_List : nullptr);
    if (MeshRenderer* r = RendererOf(m_Facial_Obj.Get())) r->SetMesh(nullptr);
    if (MeshRenderer* r = RendererOf(m_Hair_Obj.Get())) r->SetMesh(nullptr);
    plain(m_Legs_Obj.Get(), parts ? &parts->m_Legs_Mesh_List : nullptr);
    if (GameObject* item = rightHandObj.Get()) Destroy(item);
    if (GameObject* item = leftHandObj.Get()) Destroy(item);
    rightHandObj.Reset();
    leftHandObj.Reset();
}

}  // namespace game
