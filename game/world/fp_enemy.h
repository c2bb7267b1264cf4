#pragma once
// FP_Enemy: a person of the crowd. Set up at a spawn position with its kind and clues, it then
// stands, patrols between points with pauses, runs between escape points or heads for a vehicle,
// driven by two state machines: the person state (the body: idle, walking, running, dead) and
// the behaviour state (EnemyState). Each frame the person-state update runs first, then the
// behaviour update. A bullet striking one of its body parts harms it; when its blood runs out it
// falls as a rag doll and tells the shooting screen (PlayScreen) whether a target died.
//
// The person template (game/scene/templates/person_template.cpp) gives it: an Animator with the
// flags "IsWalk", "IsRun" and "IsLook" on two layers, a NavMeshAgent, the humanoid rig with a
// RagDoll whose eleven capsule parts each carry a kinematic Rigidbody (gravity off) on the
// "Enemy" layer, one part per bone object:
//   "Pelvis", "Spine" (torso), "head", "UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R",
//   "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R".
// The head part's object is named "head" exactly: a hit on it is a head shot. The four part
// objects (body and legs with two material slots, face, hair), a fixed skin part for the head
// and neck, hand anchors under both hands and the three material templates complete it.
#include <memory>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/nav/nav.h"
#include "engine/render/render.h"
#include "game/tables/content_records.h"
#include "game/world/fp_enemy_pos.h"
#include "game/world/fp_person.h"

namespace game {

class FP_Enemy : public FP_Person {
public:
    static constexpr const char* Anim_Walk = "IsWalk";
    static constexpr const char* Anim_Run = "IsRun";
    static constexpr const char* Anim_Look = "IsLook";
    /// Name of the head part's object: a hit there is a head shot.
    static constexpr const char* kHeadPartName = "head";

    // ---- Appearance (template settings unless noted) ----
    /// The figure's part objects, each with a SkinnedMeshRenderer; body and legs have two
    /// material slots.
    engine::Ref<engine::GameObject> m_Body_Obj, m_Facial_Obj, m_Hair_Obj, m_Legs_Obj;
    /// Anchors in the hands under which a hand item is placed.
    engine::Ref<engine::GameObject> m_RightHand_Obj, m_LeftHand_Obj;
    /// The hand items in place (set by SetClue; none at first).
    engine::Ref<engine::GameObject> rightHandObj, leftHandObj;
    /// Material templates for skin, body garment and leg garment.
    std::shared_ptr<engine::Material> m_Skin_Material, m_Body_Material, m_Legs_Material;
    /// This person's own copies of the templates, made on first need and kept.
    std::shared_ptr<engine::Material> skinMaterial, bodyMaterial, legsMaterial;

    // ---- Behaviour ----
    /// = Stand
    EnemyState curState = EnemyState::Stand;
    /// The spawn position the person was set up at.
    engine::Ref<FP_EnemyPos> m_EnemyPos_Data;
    /// Longest pause at a patrol point, seconds. = 2
    float standTime = 2;
    /// Template setting: seated in its vehicle. = false
    bool isSitDown = false;
    /// Template setting: the vehicle (with FP_Vehicle) the person belongs to, or none.
    engine::Ref<engine::GameObject> m_Vehicle_Obj;
    /// The current destination has been reached. = false
    bool isToTargetPos = false;
    engine::Vec3 curTargetPos{0, 0, 0};
    /// Index of the next patrol or escape point. = 0
    int targetPosID = 0;
    /// Pause clock, seconds. = 0
    float curStandTime = 0;
    /// Target group of a target person; -1 for everyone else. = 0
    int enemyID = 0;
    /// Person kind (person_kind). = 0
    int enemyType = 0;
    /// Alerted. = false
    bool isPlayerAttack = false;
    bool isTarget = false;
    /// Taken at creation.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    /// The parts that carry a rigid body: the rag-doll bones.
    std::vector<engine::Ref<engine::GameObject>> m_Skeleton_List;
    /// Push given to a struck part. = 10
    float force = 10;

    // Declared for the template; no effect on the behaviour.
    engine::Ref<engine::GameObject> m_Head_Obj, m_Weapon_Obj, m_Target_Obj;
    float attack = 20;  ///< = 20
    engine::Vec2 attackScope{0, 0};
    float shootInterval = 1.5f;  ///< = 1.5
    float shootTime = 0;
    bool isHasKey = false;
    std::vector<int> m_RunPosID_List;
    bool isShoot = false;
    /// Escape: while set, an alerted person that reaches an escape point waits there; after
    /// runAwayWinTime seconds a bystander leaves the level and a target wins the level for
    /// itself (the shooting screen fails it). Nothing sets the flag.
    bool isRumAway = false;
    float runAwayWinTime = 5;  ///< = 5

    // ---- Life cycle ----
    /// Creation: takes the animator and agent, puts the whole figure on the "Enemy" layer and
    /// makes every part with a rigid body a rag-doll bone (FP_EnemyCollision, gravity off).
    void Awake() override;
    /// The person-state update, then the behaviour update.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Every enabled person still alive, in the order they were enabled (cars brake for them).
    static const std::vector<FP_Enemy*>& Living();

    /// Set-up at a spawn position: kind, clues, placement and the start state.
    void Init(const std::vector<const ClueData*>& clueDatas, FP_EnemyPos* pos, bool isTarget,
              int type, int enemyID);
    /// Enters a behaviour state (nothing for a dead person).
    void SetEnemyState(EnemyState state);
    /// Alerts the person (no caller in the game: nothing raises the alert).
    void SetIsPlayerAttack(bool isAttack);
    /// A bullet struck part `collision` with `harm` at `collisPos`.
    void OnCollisionCoupleBack(engine::GameObject* collision, float harm, engine::Vec3 collisPos);

    // ---- Appearance ----
    /// Puts one clue on the figure (an id of 0 or less changes nothing).
    void SetClue(const ClueData& data);
    /// Applies each clue of the list in order (a target person).
    void SetCreateClue(const std::vector<const ClueData*>& clueDatas);
    /// Chooses and applies four clues: a look-alike's for type 0, a bystander's otherwise.
    void SetRandomClue(const std::vector<const ClueData*>& clueDatas, int type);
    /// The plain figure: skin body and legs, no face, hair or hand items.
    void SetWhitePeople();

    // Person-state actions.
    void OnState_Idle() override;
    void OnState_Walk() override;
    void OnState_Run() override;
    void OnState_Death() override;
    void OnUpdata_Walk() override;
    void OnUpdata_Run() override;

private:
    void OnUpdate_Patrol();
    void OnUpdate_Combat();
    void OnUpdate_ByVehicle();
    void GoToNextPoint(const std::vector<engine::Ref<engine::Transform>>& points, bool run);
    void CheckArrival();
    void Escape();
    void SetMoving(bool walk, bool run, float speed);
    void SetGarment(engine::GameObject* part, const std::shared_ptr<engine::Mesh>& mesh,
                    std::shared_ptr<engine::Material>& garment,
                    const std::shared_ptr<engine::Material>& garmentTemplate,
                    const ClueData& data);
    void SetHandItem(engine::Ref<engine::GameObject>& item, engine::GameObject* anchor,
                     const ClueData& data);
    std::shared_ptr<engine::Material>& SkinMaterial();
    bool waitingToEscape_ = false;
    bool escaped_ = false;
};

}  // namespace game
