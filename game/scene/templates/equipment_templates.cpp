/*
 * Builds the objects that go with equipment: weapons, pendants, bullets, short-lived effects and
 * award icons. RegisterEquipmentTemplates ties each builder to a template path, and the builders
 * run when a copy is requested. Meshes and materials are made on first use and kept in function
 * statics, so copies share them and a change to one material shows on each. Roots are returned
 * inactive, with their components already set up, for the caller to switch on. Bullets and hit
 * marks refer to each other by template path rather than by object.
 */
#include "game/scene/templates/equipment_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/art_paths.h"
#include "game/art/world/effect_art.h"
#include "game/art/world/pendant_art.h"
#include "game/art/world/weapon_art.h"
#include "game/tables/static_data.h"
#include "game/world/add_award_anim.h"
#include "game/world/anim_death.h"
#include "game/world/fp_bullet.h"
#include "game/world/fp_effects.h"
#include "game/world/fp_pendant_swing.h"
#include "game/world/fp_weapon.h"

namespace game::scene {
using namespace engine;
namespace art = game::art::world;

namespace {

enum class Look { Lit, Glow, Glass };

/// One material per colour of a model. Lit: flat-shaded low poly. Glow: unlit, for what shines
/// by itself. Glass: unlit and see-through (trails and flashes).
std::vector<std::shared_ptr<Material>> Materials(const art::ArtModel& m, Look look) {
    std::vector<std::shared_ptr<Material>> out;
    for (Vec4 c : m.colours) {
        // Makes new materials on each call, with no cache behind it, so a caller may adjust the
        // ones it gets back without touching another model.
        auto mat =
            std::make_shared<Material>(c, look == Look::Lit ? ShaderKind::Lit : ShaderKind::Unlit);
        mat->name = m.mesh->name;
        mat->flatShading = look == Look::Lit;
        // Glass blends whatever its alpha, the other looks only below 1. A Glow colour with alpha
        // 0.5 is therefore unlit, see-through, drawn from the front only and free of fog.
        mat->transparent = look == Look::Glass || c.a < 1;
        mat->cullBackFaces = look != Look::Glass;
        mat->fog = look == Look::Lit;
        out.push_back(std::move(mat));
    }
    return out;
}

/// A model ready to draw: the mesh and its materials, shared by every copy.
struct Drawn {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    static Drawn Of(const art::ArtModel& m, Look look) { return {m.mesh, Materials(m, look)}; }
};

GameObject* Model(const char* name, Transform* parent, const Drawn& d, int layer) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->AddComponent<MeshRenderer>(d.mesh, d.materials);
    return go;
}

// Copies the parent's layer at this moment, so the parent's layer has to be set first, as
// BuildWeapon does.
Transform* Point(const char* name, Transform* parent, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(parent->gameObject()->layer());
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// ---- weapons and pendants -----------------------------------------------------------------

struct RifleLook {
    // The art is kept beside the drawable because BuildWeapon still needs its muzzle and pendant
    // points.
    art::RifleArt art;
    Drawn drawn;
};

// The first call draws the whole set of designs, so its cost falls on the first weapon built. Ids
// beyond the last design wrap round: an id equal to kRifleDesigns gives design 0. Ids must not be
// negative.
const RifleLook& Rifle(int design) {
    static const std::vector<RifleLook> all = [] {
        std::vector<RifleLook> v;
        for (int d = 0; d < art::kRifleDesigns; ++d) {
            art::RifleArt a = art::DrawRifle(d);
            // Must come before the push_back, which moves the art away.
            Drawn drawn = Drawn::Of(a.model, Look::Lit);
            v.push_back({std::move(a), std::move(drawn)});
        }
        return v;
    }();
    return all[size_t(design % art::kRifleDesigns)];
}

GameObject* BuildWeapon(Transform* parent, int id) {
    const int player = Physics::NameToLayer(StaticData::Player);
    GameObject* root = GameObject::Create("Weapon_" + std::to_string(id), parent, false);
    root->SetLayer(player);
    const RifleLook& r = Rifle(id);
    Model("Model", root->transform(), r.drawn, player);
    auto* weapon = root->AddComponent<FP_Weapon>();
    weapon->m_MuzzlePos_Tra = Point("MuzzlePos", root->transform(), r.art.muzzle);
    weapon->m_PendantPos_Tra = Point("PendantPos", root->transform(), r.art.pendantPoint);
    weapon->ShootAudioClip = Resources::Load<AudioClip>("SFX/Weapon/shoot");
    weapon->RefreshAudioClip = Resources::Load<AudioClip>("SFX/Weapon/reload");
    // A light tap for the light rifles, a heavy thump for the heavy one.
    static const int kShake[art::kRifleDesigns] = {7, 6, 6, 8, 7, 7};
    // The table is indexed by design, not by id, so weapons that share a model also share their
    // shake. A new design needs an entry here.
    weapon->shakeType = kShake[id % art::kRifleDesigns];
    // Design 3 is the one with shake 8 in the table above. The other designs keep the bullet that
    // FP_Weapon starts with.
    if (id % art::kRifleDesigns == 3) weapon->bulletPrefab = ObjTemplate{kHeavyBulletTemplate};
    return root;
}

struct PendantLook {
    art::PendantArt art;
    Drawn drawn;
};

// Works like Rifle: drawn together on first use, with ids wrapping at kPendantDesigns.
const PendantLook& Pendant(int design) {
    static const std::vector<PendantLook> all = [] {
        std::vector<PendantLook> v;
        for (int d = 0; d < art::kPendantDesigns; ++d) {
            art::PendantArt a = art::DrawPendant(d);
            Drawn drawn = Drawn::Of(a.model, Look::Lit);
            v.push_back({std::move(a), std::move(drawn)});
        }
        return v;
    }();
    return all[size_t(design % art::kPendantDesigns)];
}

GameObject* BuildPendant(Transform* parent, int id) {
    const int player = Physics::NameToLayer(StaticData::Player);
    GameObject* root = GameObject::Create("Pendant_" + std::to_string(id), parent, false);
    root->SetLayer(player);
    const PendantLook& p = Pendant(id);
    // A little larger than life, so that the charm reads at arm's length on a phone.
    constexpr float kCharmScale = 2.2f;
    Model("Model", root->transform(), p.drawn, player)
        ->transform()
        ->SetLocalScale(Vec3(kCharmScale));
    // Only the model child is scaled, so the swing length has to be multiplied by the same factor
    // to match what is seen. A drawn length of 0.1 swings as 0.22.
    root->AddComponent<FP_PendantSwing>()->length = p.art.length * kCharmScale;
    return root;
}

// ---- bullets and effects ------------------------------------------------------------------

struct EffectLooks {
    // These initialisers run when Effects() is first called, which draws the whole set at once.
    // Light and heavy bullets share the slug and differ in their trail.
    Drawn bullet = Drawn::Of(art::DrawBullet(), Look::Glow);
    Drawn trail = Drawn::Of(art::DrawBulletTrail(1.2f), Look::Glass);
    Drawn heavyTrail = Drawn::Of(art::DrawBulletTrail(2.0f), Look::Glass);
    Drawn flash = Drawn::Of(art::DrawMuzzleFlash(), Look::Glass);
    Drawn hit = Drawn::Of(art::DrawHitMark(), Look::Glass);
    Drawn marker = Drawn::Of(art::DrawEscapeMarker(), Look::Glow);
    std::vector<Drawn> confetti = [] {
        std::vector<Drawn> v;
        for (int i = 0; i < art::kConfettiColours; ++i) {
            Drawn d = Drawn::Of(art::DrawConfetti(i), Look::Glow);
            // Confetti turns in the air and would vanish from behind with culling on. Changing the
            // materials here is fine because they belong to this piece's colour alone.
            for (auto& m : d.materials) m->cullBackFaces = false;
            v.push_back(std::move(d));
        }
        return v;
    }();
};

const EffectLooks& Effects() {
    static const EffectLooks e;
    return e;
}

GameObject* BuildBullet(Transform* parent, bool heavy) {
    const EffectLooks& e = Effects();
    const int layer = Physics::NameToLayer(StaticData::PlayerBullet);
    GameObject* root = GameObject::Create(heavy ? "HeavyBullet" : "PlayerBullet", parent, false);
    root->SetLayer(layer);
    // The trigger that meets what the bullet flies into (the line of sight does the rest).
    auto* hitBox = root->AddComponent<SphereCollider>();
    // The heavy radius is 1.6 times the light one (0.05 x 1.6 = 0.08), the same factor as the
    // slug's scale below. That scale sits on the child and does not reach this collider, so the
    // two numbers must be changed together.
    hitBox->SetRadius(heavy ? 0.08f : 0.05f);
    hitBox->SetIsTrigger(true);
    GameObject* slug = Model("Model", root->transform(), e.bullet, layer);
    if (heavy) slug->transform()->SetLocalScale(Vec3(1.6f));
    Model("Trail", root->transform(), heavy ? e.heavyTrail : e.trail, layer);
    // Names the hit mark by its path, so the order in which the two templates are registered does
    // not matter.
    root->AddComponent<FP_Bullet>()->hitMarkPrefab = ObjTemplate{kHitMarkTemplate};
    return root;
}

GameObject* BuildMuzzleFlash(Transform* parent) {
    GameObject* root = GameObject::Create("MuzzleFlash", parent, false);
    Model("Model", root->transform(), Effects().flash, 0);
    root->AddComponent<AnimDeath>()->LifeTime = 0.06f;
    auto* pulse = root->AddComponent<FP_EffectPulse>();
    pulse->faceCamera = false;
    pulse->startScale = 0.6f;
    // Shorter than the life of 0.06, so the flash reaches full size and holds it for the last
    // 0.02.
    pulse->growTime = 0.04f;
    return root;
}

GameObject* BuildHitMark(Transform* parent) {
    GameObject* root = GameObject::Create("HitMark", parent, false);
    Model("Model", root->transform(), Effects().hit, 0);
    root->AddComponent<AnimDeath>()->LifeTime = 0.3f;
    auto* pulse = root->AddComponent<FP_EffectPulse>();
    pulse->startScale = 0.3f;
    pulse->endScale = 1.2f;
    // Grows from 0.3 to 1.2 within 0.12, then stays at that size for the remaining 0.18 of its
    // life.
    pulse->growTime = 0.12f;
    return root;
}

GameObject* BuildWinEffect(Transform* parent) {
    const EffectLooks& e = Effects();
    GameObject* root = GameObject::Create("WinEffect", parent, false);
    // Deals the colours out in turn, so their counts differ by at most one. The pieces are in
    // place before the burst component is added.
    for (int i = 0; i < 48; ++i)
        Model("Confetti", root->transform(), e.confetti[size_t(i % art::kConfettiColours)], 0);
    root->AddComponent<FP_EffectBurst>();
    root->AddComponent<AnimDeath>()->LifeTime = 3;
    return root;
}

GameObject* BuildEscapeMarker(Transform* parent) {
    GameObject* root = GameObject::Create("RunAway", parent, false);
    GameObject* model = Model("Model", root->transform(), Effects().marker, 0);
    // The bobbing sits on the model, which leaves the root's position to whoever places the
    // marker.
    model->AddComponent<FP_EffectBob>();
    return root;
}

// ---- award icons --------------------------------------------------------------------------

GameObject* BuildAwardIcon(Transform* parent, int type) {
    // The type is an index into AwardSpritePaths and must be from 0 to 4: 0 is gold, 1 the star, 2
    // to 4 the weapon, scope and pendant fragments.
    GameObject* root = GameObject::CreateUI("Award_" + std::to_string(type), parent, false);
    root->rectTransform()->SetSizeDelta({110, 110});
    auto* image =
        root->AddComponent<Image>(Resources::Load<Sprite>(AwardSpritePaths()[size_t(type)]));
    // The icon lets presses through to whatever lies beneath it.
    image->raycastTarget = false;
    image->preserveAspect = true;
    root->AddComponent<AddAward_Anim>();
    return root;
}

}  // namespace

// The order is a contract: the index is the award type, and kAwardIconTemplates is read with the
// same index. Reordering one list alone would show the wrong picture for a type.
const std::array<const char*, 5>& AwardSpritePaths() {
    static const std::array<const char*, 5> paths = {
        game::art::kIconGold, game::art::kIconStar, game::art::kIconWeaponFragment,
        game::art::kIconScopeFragment, game::art::kIconPendantFragment};
    return paths;
}

// Each lambda copies its id or type, since the loop variable is gone by the time a template is
// built. There may be more equipment ids than designs, because Rifle and Pendant wrap them.
void RegisterEquipmentTemplates() {
    for (int id = 0; id < kEquipmentTemplates; ++id) {
        Scene::RegisterTemplate("Prefabs/Weapon/Weapon_" + std::to_string(id),
                                [id](Transform* p) { return BuildWeapon(p, id); });
        Scene::RegisterTemplate("Prefabs/Pendant/Pendant_" + std::to_string(id),
                                [id](Transform* p) { return BuildPendant(p, id); });
    }
    Scene::RegisterTemplate(kPlayerBulletTemplate,
                            [](Transform* p) { return BuildBullet(p, false); });
    Scene::RegisterTemplate(kHeavyBulletTemplate,
                            [](Transform* p) { return BuildBullet(p, true); });
    Scene::RegisterTemplate(kMuzzleFlashTemplate, BuildMuzzleFlash);
    Scene::RegisterTemplate(kHitMarkTemplate, BuildHitMark);
    Scene::RegisterTemplate(kWinEffectTemplate, BuildWinEffect);
    Scene::RegisterTemplate(kEscapeMarkerTemplate, BuildEscapeMarker);
    for (int type = 0; type < 5; ++type)
        Scene::RegisterTemplate(kAwardIconTemplates[size_t(type)],
                                [type](Transform* p) { return BuildAwardIcon(p, type); });
}

}  // namespace game::scene
