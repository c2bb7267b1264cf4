#include "app/autoplay/sight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/art/art_paths.h"
#include "game/content/ui_config.h"
#include "game/screens/ui_play.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_enemy_parts.h"
#include "game/world/fp_game_tra.h"

namespace app::autoplay {
using namespace engine;
using game::FP_Enemy;
using game::FP_Enemy_Parts;

namespace {

// ---- Looks, as both the clue words and the drawn figures give them ----

/// A hand item is known by the item it is: its template. Paths are kept in one place so that
/// the same item always gives the same pointer.
const void* HandItemKey(const std::string& templatePath) {
    static std::set<std::string> paths;
    return &*paths.insert(templatePath).first;
}

/// Nothing drawn: a removed face or hair, a bald head, an empty hand.
Look Bare(Feature feature) {
    return Look{.feature = feature, .mesh = nullptr, .texture = nullptr, .color = Vec4(0),
                .materialType = 0};
}

/// What one material slot of a garment part shows.
struct Slot {
    bool drawn = false;  ///< a material is in the slot
    bool skin = false;   ///< the plain skin
    const void* texture = nullptr;
    Vec4 color{0};
};

/// A body or legs part as drawn: its mesh and the two slots. The slot that is not skin is the
/// garment and carries the pattern and the colour; which slot that is gives the layout. Both
/// the words and the figures go through here, so that they compare slot for slot.
Look GarmentLook(Feature feature, const void* mesh, const Slot& s0, const Slot& s1) {
    if (!mesh) return Bare(feature);
    Look look{.feature = feature, .mesh = mesh, .texture = nullptr, .color = Vec4(0),
              .materialType = -1};
    const bool g0 = s0.drawn && !s0.skin, g1 = s1.drawn && !s1.skin;
    if (g0 && !s1.drawn) {
        look.materialType = 0;
    } else if (s0.drawn && s0.skin && g1) {
        look.materialType = 1;
    } else if (g0 && s1.drawn && s1.skin) {
        look.materialType = 2;
    } else if (g0 || g1) {
        // Garment in both slots, or beside an empty one: no layout of the clue table, drawn as
        // it is (it can match no clue).
        look.materialType = -2;
    }
    const Slot* garment = g0 ? &s0 : g1 ? &s1 : nullptr;
    if (garment) {
        look.texture = garment->texture;
        look.color = garment->color;
    }
    return look;
}

/// Entry `index` of a catalogue list, or none outside it.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < int(list.size()) ? &list[size_t(index)] : nullptr;
}

/// The look a clue record puts on a figure, as the figure's set-up draws it; none for a clue
/// that names nothing (id 0 or less, an unknown type, a number outside its list: a content
/// fault that leaves the feature as it was, so nothing can be said of how it looks).
std::optional<Look> LookOfClue(const game::ClueData& clue, const FP_Enemy_Parts& parts) {
    if (clue.id <= 0 || clue.type < 0 || clue.type >= kFeatureCount) return std::nullopt;
    const Feature feature = Feature(clue.type);
    switch (feature) {
    case Feature::Body:
    case Feature::Legs: {
        const auto& meshes =
            feature == Feature::Body ? parts.m_Body_Mesh_List : parts.m_Legs_Mesh_List;
        const auto* mesh = At(meshes, clue.mesh);
        if (!mesh) return std::nullopt;
        // A layout outside the table changes only the mesh: the figure keeps its skin slots.
        const Slot skin{.drawn = true, .skin = true};
        if (clue.materialType < 0 || clue.materialType > 2)
            return GarmentLook(feature, mesh->get(), skin, skin);
        const auto* texture = At(parts.m_Legs_Texture_List, clue.texture);
        const auto* colour = At(parts.m_Color_List, clue.color);
        if (!texture || !colour) return std::nullopt;
        const Slot garment{.drawn = true, .skin = false, .texture = texture->get(),
                           .color = *colour};
        switch (clue.materialType) {
        case 0: return GarmentLook(feature, mesh->get(), garment, Slot{});
        case 1: return GarmentLook(feature, mesh->get(), skin, garment);
        default: return GarmentLook(feature, mesh->get(), garment, skin);
        }
    }
    case Feature::Face:
    case Feature::Hair: {
        const bool face = feature == Feature::Face;
        const auto* mesh = At(face ? parts.m_Facial_Mesh_List : parts.m_Hair_Mesh_List, clue.mesh);
        const auto* texture =
            At(face ? parts.m_Facial_Texture_List : parts.m_Hair_Texture_List, clue.texture);
        const auto* colour = At(parts.m_Color_List, clue.color);
        if (!mesh || !texture || !colour) return std::nullopt;
        if (!*mesh) return Bare(feature);
        return Look{.feature = feature, .mesh = mesh->get(), .texture = texture->get(),
                    .color = *colour, .materialType = 0};
    }
    case Feature::RightHand:
    case Feature::LeftHand: {
        if (clue.mesh < 1) return Bare(feature);
        const auto* item = At(parts.m_Hand_List, clue.mesh);
        if (!item || item->path.empty()) return std::nullopt;
        return Look{.feature = feature, .mesh = HandItemKey(item->path), .texture = nullptr,
                    .color = Vec4(0), .materialType = 0};
    }
    }
    return std::nullopt;
}

// ---- Reading a figure ----

/// The renderer of a part when it draws; null when it is gone, off or has no mesh.
const MeshRenderer* Drawn(const GameObject* part) {
    if (!part || !part->activeInHierarchy()) return nullptr;
    const MeshRenderer* r = part->GetComponent<MeshRenderer>();
    if (!r || !r->enabled() || !r->mesh()) return nullptr;
    return r;
}

Look GarmentAsDrawn(Feature feature, const GameObject* part, const Material* skin) {
    const MeshRenderer* r = Drawn(part);
    if (!r) return Bare(feature);
    const auto& mats = r->sharedMaterials();
    auto slot = [&](size_t i) {
        Slot s;
        const Material* m = i < mats.size() ? mats[i].get() : nullptr;
        if (!m) return s;
        s.drawn = true;
        s.texture = m->mainTexture.get();
        s.color = m->color;
        // Skin is told by how it looks: the person's skin tone, no pattern.
        s.skin = skin && m->mainTexture == skin->mainTexture && m->color == skin->color;
        return s;
    };
    return GarmentLook(feature, r->mesh().get(), slot(0), slot(1));
}

Look TintedAsDrawn(Feature feature, const GameObject* part) {
    const MeshRenderer* r = Drawn(part);
    if (!r) return Bare(feature);
    const Material* m = r->sharedMaterials().empty() ? nullptr : r->sharedMaterials()[0].get();
    if (!m) return Bare(feature);
    return Look{.feature = feature, .mesh = r->mesh().get(), .texture = m->mainTexture.get(),
                .color = m->color, .materialType = 0};
}

Look HandAsDrawn(Feature feature, const GameObject* anchor) {
    if (!anchor || !anchor->activeInHierarchy()) return Bare(feature);
    for (const Transform* child : anchor->transform()->children()) {
        const GameObject* item = child->gameObject();
        if (item->IsDestroying() || !item->activeInHierarchy() || item->templatePath().empty())
            continue;
        return Look{.feature = feature, .mesh = HandItemKey(item->templatePath()),
                    .texture = nullptr, .color = Vec4(0), .materialType = 0};
    }
    return Bare(feature);
}

/// The rag-doll parts a look reads, found in one pass over the person's bones.
struct Parts {
    const GameObject *head = nullptr, *spine = nullptr;
    const GameObject *upperLeg[2] = {nullptr, nullptr}, *lowerLeg[2] = {nullptr, nullptr};
};

Parts PartsOf(const FP_Enemy& person) {
    Parts parts;
    for (const Ref<GameObject>& ref : person.m_Skeleton_List) {
        const GameObject* go = ref.Get();
        if (!go) continue;
        const std::string& n = go->name();
        if (n == FP_Enemy::kHeadPartName) parts.head = go;
        else if (n == "Spine") parts.spine = go;
        else if (n == "UpperLeg_L") parts.upperLeg[0] = go;
        else if (n == "UpperLeg_R") parts.upperLeg[1] = go;
        else if (n == "LowerLeg_L") parts.lowerLeg[0] = go;
        else if (n == "LowerLeg_R") parts.lowerLeg[1] = go;
    }
    return parts;
}

/// The centre of a body part's collider where its bone is now (else the bone itself).
std::optional<Vec3> Centre(const GameObject* part) {
    if (!part) return std::nullopt;
    const Transform* t = part->transform();
    if (const auto* shape = part->GetComponent<Collider>()) return t->TransformPoint(shape->center());
    return t->position();
}

/// A standing figure's head is this far above its shins, metres, a fallen one's much less.
constexpr float kStandingHeadHeight = 0.9f;

/// Where a figure's parts are this frame.
struct Pose {
    Vec3 root{0}, head{0}, chest{0};
    std::array<Vec3, 2> legs{};
    Vec3 rightHand{0}, leftHand{0};
    Vec3 headForward{0, 0, 1};
    bool standing = true;
};

Pose PoseOf(const FP_Enemy& person) {
    const Parts parts = PartsOf(person);
    Pose p;
    p.root = person.transform()->position();
    p.head = Centre(parts.head).value_or(p.root + Vec3(0, 1.6f, 0));
    p.chest = Centre(parts.spine).value_or(p.root + Vec3(0, 1.2f, 0));
    p.legs[0] = Centre(parts.upperLeg[0]).value_or(p.root + Vec3(0, 0.7f, 0));
    p.legs[1] = Centre(parts.upperLeg[1]).value_or(p.legs[0]);
    const GameObject* right = person.m_RightHand_Obj.Get();
    const GameObject* left = person.m_LeftHand_Obj.Get();
    p.rightHand = right ? right->transform()->position() : p.chest;
    p.leftHand = left ? left->transform()->position() : p.chest;
    if (parts.head) p.headForward = parts.head->transform()->forward();
    // Standing: the head well above the shins. A fallen figure lies with its head about as low
    // as its shins.
    float low = p.root.y;
    bool shins = false;
    for (const GameObject* shin : parts.lowerLeg)
        if (auto c = Centre(shin)) {
            low = shins ? std::min(low, c->y) : c->y;
            shins = true;
        }
    p.standing = p.head.y - low > kStandingHeadHeight;
    return p;
}

// ---- Looking ----

/// A sphere round a figure, standing or lying where it fell: its middle above the feet and its
/// reach from there, metres.
constexpr float kFigureMiddle = 0.9f, kFigureReach = 2.0f;

/// A face counts as seen when it is turned towards the camera by at most about 78 degrees: from
/// the front, half turned, or from a rooftop well above the street. A face turned side-on or
/// away is not seen. (At 70 degrees, three standing targets on a street seen steeply from above
/// could not all be seen in most tries, and such levels ran out of time.)
constexpr float kFacingDot = 0.2f;

struct View {
    Vec3 eye{0};
    Mat4 worldToCamera{1}, projection{1};
    Rect pixels;
    float nearClip = 0, farClip = 0;
    float tanX = 1, tanY = 1;  ///< half the view's width and height at one metre
    int mask = 0;
    /// While the scope is up, only its lens shows the street: a circle about the middle of the
    /// screen, pixels (radius 0: the whole screen shows).
    Vec2 lensCentre{0};
    float lensRadius = 0;

    explicit View(const Camera& camera) {
        eye = camera.transform()->position();
        worldToCamera = camera.worldToCameraMatrix();
        projection = camera.projectionMatrix();
        pixels = camera.pixelRect();
        nearClip = camera.nearClipPlane;
        farClip = camera.farClipPlane;
        tanY = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * math::Deg2Rad * 0.5f);
        tanX = tanY * camera.aspect();
    }
    /// Pixels from the bottom-left and metres in front, as Camera::WorldToScreenPoint gives them
    /// (its matrices taken once a look rather than once a point).
    Vec3 ToScreen(Vec3 world) const {
        const Vec4 view = worldToCamera * Vec4(world, 1);
        const Vec4 clip = projection * view;
        const float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
        return {pixels.x + (clip.x / w + 1) * 0.5f * pixels.width,
                pixels.y + (clip.y / w + 1) * 0.5f * pixels.height, view.z};
    }
    /// Whether any of a sphere may be in view (a cheap test before looking closer).
    bool MayContain(Vec3 centre, float radius) const {
        const Vec3 v = Vec3(worldToCamera * Vec4(centre, 1));
        if (v.z < nearClip - radius || v.z > farClip + radius) return false;
        const float rx = radius * std::sqrt(1 + tanX * tanX), ry = radius * std::sqrt(1 + tanY * tanY);
        return std::abs(v.x) <= v.z * tanX + rx && std::abs(v.y) <= v.z * tanY + ry;
    }
    /// The point on the screen, or none outside the view.
    std::optional<Vec2> OnScreen(Vec3 world) const {
        const Vec3 s = ToScreen(world);
        if (!(s.z > nearClip && s.z < farClip)) return std::nullopt;
        if (!pixels.Contains(Vec2(s))) return std::nullopt;
        if (lensRadius > 0 && glm::length(Vec2(s) - lensCentre) > lensRadius) return std::nullopt;
        return Vec2(s);
    }
    /// What a ray from the camera to the point meets first: none when something other than
    /// this person is in the way; else the person's own part it strikes, or null when it meets
    /// nothing before the point.
    std::optional<const GameObject*> FirstOnTheWay(Vec3 point, const FP_Enemy& person) const {
        const Vec3 along = point - eye;
        const float length = glm::length(along);
        if (!(length > 1e-4f)) return nullptr;
        RaycastHit hit;
        if (!Physics::Raycast(eye, along / length, length, mask, hit,
                              QueryTriggerInteraction::Ignore))
            return nullptr;
        const GameObject* struck = hit.gameObject();
        if (!struck || struck->GetComponentInParent<FP_Enemy>() != &person) return std::nullopt;
        return struck;
    }
};

/// The rag-doll parts on which each feature is drawn: where a ray to a feature's point may meet
/// the person first with the feature still in sight.
using PartNames = std::span<const std::string_view>;
constexpr std::string_view kHeadParts[] = {FP_Enemy::kHeadPartName};
constexpr std::string_view kBodyParts[] = {"Spine",      "Pelvis",     "UpperArm_L",
                                           "LowerArm_L", "UpperArm_R", "LowerArm_R"};
constexpr std::string_view kLegParts[] = {"Pelvis", "UpperLeg_L", "LowerLeg_L", "UpperLeg_R",
                                          "LowerLeg_R"};
constexpr std::string_view kRightArm[] = {"UpperArm_R", "LowerArm_R"};
constexpr std::string_view kLeftArm[] = {"UpperArm_L", "LowerArm_L"};

/// Whether the way to a feature's point shows it: nothing before the point, or one of its parts.
bool Shows(const std::optional<const GameObject*>& way, PartNames parts) {
    if (!way) return false;
    if (!*way) return true;
    return std::find(parts.begin(), parts.end(), std::string_view((*way)->name())) != parts.end();
}

/// Every person of the level, living or dead, whichever holder it is kept under.
std::vector<FP_Enemy*> PersonsOfTheLevel() {
    std::vector<FP_Enemy*> out;
    const game::FP_GameTra* holders = game::FP_GameTra::instance;
    if (!holders) return out;
    for (const Ref<Transform>& holder :
         {holders->m_Enemy_Tra, holders->m_DeathEnemy_Tra, holders->m_Person_Tra}) {
        const Transform* h = holder.Get();
        if (!h) continue;
        for (const Transform* child : h->children()) {
            GameObject* go = child->gameObject();
            if (go->IsDestroying() || !go->activeInHierarchy()) continue;
            if (auto* person = go->GetComponent<FP_Enemy>()) out.push_back(person);
        }
    }
    return out;
}

uint64_t IdOf(const GameObject& go) {
    return (uint64_t(go.HandleGeneration()) << 32) | go.HandleIndex();
}

/// Where each person stood when last looked at, for its velocity.
struct Track {
    Vec3 position{0};
    double time = 0;
    uint64_t frame = 0;
    Vec3 velocity{0};
};

Vec3 TrackVelocity(uint64_t id, Vec3 position) {
    static std::unordered_map<uint64_t, Track> tracks;
    const uint64_t frame = Time::frameCount();
    const double now = Time::time();
    // Forget the persons not looked at for a while (and those of earlier levels).
    if (tracks.size() > 256)
        std::erase_if(tracks, [&](const auto& e) { return frame - e.second.frame > 120; });
    auto [it, fresh] = tracks.try_emplace(id, Track{position, now, frame, Vec3(0)});
    Track& t = it->second;
    if (fresh || t.frame == frame) return t.velocity;
    const double dt = now - t.time;
    // Only from one look to the next within a few frames: an older place says little.
    t.velocity = (frame - t.frame <= 10 && dt > 0) ? (position - t.position) / float(dt) : Vec3(0);
    t.position = position;
    t.time = now;
    t.frame = frame;
    return t.velocity;
}

}  // namespace

// ---- Lexicon ----

Lexicon Lexicon::FromGame() {
    Lexicon lexicon;
    const game::UI_Config* config = game::UI_Config::Instance;
    const FP_Enemy_Parts* parts = FP_Enemy_Parts::instance;
    const auto& table = game::UI_Config::clueConfig;
    if (!config || !parts || !table) return lexicon;
    for (const game::ClueData& clue : table->clues) {
        const std::optional<Look> look = LookOfClue(clue, *parts);
        if (!look) continue;
        std::string text = config->GetTxt_Clue(clue.info);
        if (text.empty()) continue;
        lexicon.words_.emplace_back(std::move(text), *look);
    }
    return lexicon;
}

std::vector<Look> Lexicon::Meaning(const std::string& text) const {
    std::vector<Look> out;
    for (const auto& [words, look] : words_)
        if (words == text && std::find(out.begin(), out.end(), look) == out.end())
            out.push_back(look);
    return out;
}

std::vector<std::string> Lexicon::Naming(const Look& look) const {
    std::vector<std::string> out;
    for (const auto& [words, l] : words_)
        if (l == look && std::find(out.begin(), out.end(), words) == out.end())
            out.push_back(words);
    return out;
}

// ---- Looking around ----

std::vector<SeenPerson> LookAround() {
    std::vector<SeenPerson> seen;
    Camera* camera = Camera::main();
    if (!camera) return seen;
    View view(*camera);
    // The scope's mask is a square picture as wide as the screen with the round lens in it.
    if (const game::UI_Play* play = game::UI_Play::instance)
        if (const GameObject* scope = play->m_Shooting_Obj.Get(); scope && scope->activeInHierarchy()) {
            view.lensCentre = view.pixels.center();
            view.lensRadius = std::min(view.pixels.width, view.pixels.height) *
                              game::art::kScopeLensRadius / float(game::art::kScopeSpriteSize);
        }
    // The marksman's own rifle and bullets hide nothing of the street.
    view.mask = Physics::DefaultRaycastLayers;
    for (const char* own : {"Player", "PlayerBullet", "EnemyBullet"})
        if (const int layer = Physics::NameToLayer(own); layer >= 0) view.mask &= ~(1 << layer);

    for (FP_Enemy* person : PersonsOfTheLevel()) {
        // The cheap cull first: a sphere round the standing or lying figure.
        const Vec3 root = person->transform()->position();
        if (!view.MayContain(root + Vec3(0, kFigureMiddle, 0), kFigureReach)) continue;

        const Pose pose = PoseOf(*person);
        const std::optional<Vec2> headOnScreen = view.OnScreen(pose.head);
        const std::optional<Vec2> chestOnScreen = view.OnScreen(pose.chest);
        const bool legsInView = view.OnScreen(pose.legs[0]) || view.OnScreen(pose.legs[1]);
        const bool rightInView = bool(view.OnScreen(pose.rightHand));
        const bool leftInView = bool(view.OnScreen(pose.leftHand));
        if (!headOnScreen && !chestOnScreen && !legsInView && !rightInView && !leftInView &&
            !view.OnScreen(root))
            continue;

        SeenPerson p;
        p.id = IdOf(*person->gameObject());
        p.head = pose.head;
        p.chest = pose.chest;
        const Vec3 s = view.ToScreen(pose.head), c = view.ToScreen(pose.chest);
        p.headOnScreen = Vec2(s);
        p.chestOnScreen = Vec2(c);
        // The aim points count as reached when the ray meets this person first, wherever; a
        // feature is seen only where the ray meets that feature's own parts (a hand behind the
        // body, or legs behind an arm, are not seen there).
        using Way = std::optional<const GameObject*>;
        const Way toHead = headOnScreen ? view.FirstOnTheWay(pose.head, *person) : Way();
        const Way toChest = chestOnScreen ? view.FirstOnTheWay(pose.chest, *person) : Way();
        p.headVisible = bool(toHead);
        p.chestVisible = bool(toChest);
        p.distance = glm::length(pose.chest - view.eye);
        p.alive = pose.standing;
        p.velocity = TrackVelocity(p.id, root);

        const Material* skin = person->m_Skin_Material.get();
        if (Shows(toChest, kBodyParts))
            p.seen[int(Feature::Body)] = GarmentAsDrawn(Feature::Body, person->m_Body_Obj.Get(), skin);
        if (Shows(toHead, kHeadParts)) {
            p.seen[int(Feature::Hair)] = TintedAsDrawn(Feature::Hair, person->m_Hair_Obj.Get());
            const Vec3 toEye = view.eye - pose.head;
            const float d = glm::length(toEye);
            if (d > 0 && glm::dot(pose.headForward, toEye / d) > kFacingDot)
                p.seen[int(Feature::Face)] = TintedAsDrawn(Feature::Face, person->m_Facial_Obj.Get());
        }
        auto legShows = [&](Vec3 leg) {
            return view.OnScreen(leg) && Shows(view.FirstOnTheWay(leg, *person), kLegParts);
        };
        if (legShows(pose.legs[0]) || legShows(pose.legs[1]))
            p.seen[int(Feature::Legs)] = GarmentAsDrawn(Feature::Legs, person->m_Legs_Obj.Get(), skin);
        if (rightInView && Shows(view.FirstOnTheWay(pose.rightHand, *person), kRightArm))
            p.seen[int(Feature::RightHand)] =
                HandAsDrawn(Feature::RightHand, person->m_RightHand_Obj.Get());
        if (leftInView && Shows(view.FirstOnTheWay(pose.leftHand, *person), kLeftArm))
            p.seen[int(Feature::LeftHand)] =
                HandAsDrawn(Feature::LeftHand, person->m_LeftHand_Obj.Get());
        seen.push_back(std::move(p));
    }
    std::sort(seen.begin(), seen.end(),
              [](const SeenPerson& a, const SeenPerson& b) { return a.distance < b.distance; });
    return seen;
}

// ---- Comparing ----

Verdict Compare(const SeenPerson& person, const std::vector<std::vector<Look>>& groupClues) {
    if (groupClues.empty()) return Verdict::CannotTell;
    bool all = true;
    for (const std::vector<Look>& looks : groupClues) {
        bool match = false, unseen = looks.empty();
        for (const Look& look : looks) {
            const std::optional<Look>& s = person.seen[int(look.feature)];
            if (!s)
                unseen = true;
            else if (*s == look)
                match = true;
        }
        if (match) continue;
        if (!unseen) return Verdict::RuledOut;
        all = false;
    }
    return all ? Verdict::Matches : Verdict::CannotTell;
}

}  // namespace app::autoplay
