/*
 * Assembles the crowd's figures, their hand items and the object that lists their parts. The
 * person and the hand items are registered as factories that run when a copy is made, while the
 * parts object is built at once. All persons draw on one set of materials and plain meshes,
 * created on first use. The parts lists follow the catalogue's order, so an index into the
 * catalogue also picks the matching mesh, texture, colour or hand item.
 */
#include "game/scene/templates/person_template.h"

#include "engine/anim/anim.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/art/world/figure_art.h"
#include "game/tables/static_data.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_enemy_parts.h"

namespace game::scene {
using namespace engine;
namespace art = game::art::world;

namespace {

// Splits 0xRRGGBB into opaque channels from 0 to 1: 0xE0AC85 is 224, 172, 133, so about 0.878,
// 0.675, 0.522.
Vec4 Rgb(uint32_t hex) {
    return {float((hex >> 16) & 255) / 255, float((hex >> 8) & 255) / 255, float(hex & 255) / 255,
            1};
}

std::shared_ptr<Material> FigureMaterial(const char* name, Vec4 colour) {
    auto m = std::make_shared<Material>(colour);
    m->name = name;
    // Low-poly faces, each lit by its own normal; the skinning then poses no normals at all.
    m->flatShading = true;
    return m;
}

/// What every copy of the person shares: the materials and the fixed head.
constexpr uint32_t kSkin = 0xE0AC85, kFeatures = 0x2A2228;

struct PersonArt {
    std::shared_ptr<Material> skin = FigureMaterial("Skin", Rgb(kSkin));
    std::shared_ptr<Material> garment = FigureMaterial("Garment", Vec4(1));
    std::shared_ptr<Material> legs = FigureMaterial("Legs", Vec4(1));
    std::shared_ptr<Material> head = [] {
        auto m = FigureMaterial("Head", Vec4(1));
        m->mainTexture = art::HeadTexture(Rgb(kSkin), Rgb(kFeatures));
        return m;
    }();
    std::shared_ptr<Material> tinted = FigureMaterial("Tinted", Vec4(1));
    std::shared_ptr<Mesh> headMesh = art::HeadMesh();
    std::shared_ptr<Mesh> plainBody = art::BodyMesh("body_plain");
    std::shared_ptr<Mesh> plainLegs = art::LegsMesh("legs_plain");
};

// Built on the first call and kept until the program ends. Copies share these pointers, so
// changing one of the materials in place shows on every figure still using it.
const PersonArt& Art() {
    static const PersonArt a;
    return a;
}

// Binds the mesh to the rig as it is posed at this moment, so call it before anything moves the
// bones. The bones are passed in the order of rig.bones. The mesh may be null, as for the face and
// hair.
GameObject* SkinnedPart(const char* name, Transform* root, const HumanoidRig& rig,
                        std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats) {
    GameObject* go = GameObject::Create(name, root);
    auto* r = go->AddComponent<SkinnedMeshRenderer>(std::move(mesh), std::move(mats));
    std::vector<Ref<Transform>> bones(rig.bones.begin(), rig.bones.end());
    r->SetBonesAtCurrentPose(std::move(bones));
    return go;
}

// The root is created inactive and returned that way, so the parts are wired before the figure
// runs. The rig comes first because the animator, the ragdoll, the skinned parts and the hand
// anchors are all built on its bones.
GameObject* BuildPerson(Transform* parent) {
    const PersonArt& a = Art();
    GameObject* root = GameObject::Create("Enemy", parent, false);
    Transform* t = root->transform();
    HumanoidRig rig = BuildHumanoidRig(t, art::kFigureHeight);
    // The head part is named as the head-shot rule reads it.
    rig.bone(HumanoidBone::Head)->gameObject()->SetName(FP_Enemy::kHeadPartName);

    auto* animator = root->AddComponent<Animator>();
    animator->Bind(rig);
    auto* ragDoll = root->AddComponent<RagDoll>();
    RagDollConfig doll;
    doll.layer = Physics::NameToLayer(StaticData::Enemy);
    ragDoll->Build(rig, doll);

    auto* agent = root->AddComponent<NavMeshAgent>();
    // The agent stays off until other code enables it; the settings below are only stored for
    // then.
    agent->SetEnabled(false);
    agent->SetRadius(0.32f);
    agent->SetHeight(art::kFigureHeight);
    agent->SetAcceleration(6);
    agent->SetAngularSpeed(300);
    agent->SetObstacleAvoidanceType(ObstacleAvoidance::Low);

    auto* enemy = root->AddComponent<FP_Enemy>();
    enemy->m_Skin_Material = a.skin;
    enemy->m_Body_Material = a.garment;
    enemy->m_Legs_Material = a.legs;
    // Both material slots of the body and legs start as skin, which gives the plain figure. The
    // garment and legs materials are only handed to the enemy component above.
    enemy->m_Body_Obj = SkinnedPart("Body", t, rig, a.plainBody, {a.skin, a.skin});
    enemy->m_Legs_Obj = SkinnedPart("Legs", t, rig, a.plainLegs, {a.skin, a.skin});
    // Face and hair have no mesh yet, so they draw nothing until one is assigned.
    enemy->m_Facial_Obj = SkinnedPart("Face", t, rig, nullptr, {a.tinted});
    enemy->m_Hair_Obj = SkinnedPart("Hair", t, rig, nullptr, {a.tinted});
    enemy->m_Head_Obj = SkinnedPart("HeadSkin", t, rig, a.headMesh, {a.head});
    for (int side : {-1, 1}) {
        Transform* hand = rig.bone(side < 0 ? HumanoidBone::Hand_L : HumanoidBone::Hand_R);
        GameObject* anchor = GameObject::Create(side < 0 ? "LeftHandPos" : "RightHandPos", hand);
        // The anchor is a child of the hand bone, so whatever is attached to it follows the arm's
        // animation.
        anchor->transform()->SetLocalPosition({0, -0.06f, 0.01f});
        (side < 0 ? enemy->m_LeftHand_Obj : enemy->m_RightHand_Obj) = anchor;
    }
    return root;
}

}  // namespace

void RegisterPersonTemplate() {
    Scene::RegisterTemplate(kPersonTemplate, BuildPerson);
}

void RegisterHandItemTemplates(const PartCatalog& catalog) {
    for (const PartCatalog::HandItem& item : catalog.handItems) {
        // The empty hand has no path and so nothing to register.
        if (item.templatePath.empty()) continue;
        std::shared_ptr<Mesh> mesh = art::HandItemMesh(item.name);
        // An index outside the colour list, negative ones included, falls back to white.
        Vec4 colour = item.color >= 0 && item.color < int(catalog.colors.size())
                          ? catalog.colors[size_t(item.color)].rgba
                          : Vec4(1);
        auto body = FigureMaterial(item.name.c_str(), colour);
        // The trim stands out from the item: dark on light items, light on dark ones.
        const float lum = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
        // A mid grey of 0.5 has brightness 0.5 and gets the dark trim; pure red has only 0.3 and
        // gets the light one.
        auto trim = FigureMaterial("Trim", lum > 0.45f ? Rgb(0x2A2A30) : Rgb(0xD8D8D8));
        const std::string name = item.name;
        // The factory holds its own copies of the pointers and the name, since it can run after
        // the catalogue is gone. Copies of one item share its mesh and materials.
        Scene::RegisterTemplate(item.templatePath, [mesh, body, trim, name](Transform* parent) {
            GameObject* go = GameObject::Create(name, parent);
            go->AddComponent<MeshRenderer>(mesh,
                                           std::vector<std::shared_ptr<Material>>{body, trim});
            return go;
        });
    }
}

// The object is activated only at the end, so its lists are full by then.
FP_Enemy_Parts* CreateEnemyParts(Transform* parent, const PartCatalog& catalog) {
    GameObject* go = GameObject::Create("FP_Enemy_Parts", parent, false);
    auto* parts = go->AddComponent<FP_Enemy_Parts>();
    for (const std::string& n : catalog.bodyMeshes)
        parts->m_Body_Mesh_List.push_back(art::BodyMesh(n));
    for (const std::string& n : catalog.legsMeshes)
        parts->m_Legs_Mesh_List.push_back(art::LegsMesh(n));
    for (const std::string& n : catalog.faceMeshes)
        parts->m_Facial_Mesh_List.push_back(art::FaceMesh(n));
    for (const std::string& n : catalog.hairMeshes)
        parts->m_Hair_Mesh_List.push_back(art::HairMesh(n));
    for (const std::string& n : catalog.garmentTextures) {
        // Each pattern is made once and shared, so the same index means the same garment texture
        // on body and legs.
        parts->m_Legs_Texture_List.push_back(art::GarmentTexture(n));
        parts->m_Body_Texture_List.push_back(parts->m_Legs_Texture_List.back());
    }
    for (const std::string& n : catalog.faceTextures)
        parts->m_Facial_Texture_List.push_back(art::FaceTexture(n));
    for (const std::string& n : catalog.hairTextures)
        parts->m_Hair_Texture_List.push_back(art::HairTexture(n));
    // The empty hand is listed too, with an empty path, although no template is registered for it;
    // skipping it would shift the later indices.
    for (const PartCatalog::HandItem& item : catalog.handItems)
        parts->m_Hand_List.push_back(ObjTemplate{item.templatePath});
    for (const PartCatalog::Colour& c : catalog.colors) parts->m_Color_List.push_back(c.rgba);
    go->SetActive(true);
    return parts;
}

}  // namespace game::scene
