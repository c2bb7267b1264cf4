/*
 * Keeps the figure's rest pose as one table of height fractions and derives the rest from it:
 * names, parents, lengths, offsets, a newly built bone hierarchy, or a rig recovered from existing
 * objects by name. Building and finding both go through the table once from the front and take
 * each parent from the rig filled so far, so a parent's row must come before its children's. Rows
 * are indexed by HumanoidBone, so the two orders must stay the same.
 */
#include "engine/anim/humanoid_rig.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

struct BoneShape {
    const char* name;
    int parent;
    Vec3 offset;  ///< from the parent bone's origin, fractions of the height
    Vec3 tip;     ///< from the bone's origin to its tip, fractions of the height
};

// Proportions of an adult 1.75 m tall, as fractions of the height: hips at 0.514, knees at
// 0.257, ankles at 0.04, shoulders at 0.845 and 0.143 either side, head from 0.845 to the crown.
constexpr BoneShape kSpecs[kHumanoidBoneCount] = {
    {"Pelvis", -1, {0, 0.56f, 0}, {0, 0.015f, 0}},
    {"Spine", 0, {0, 0.015f, 0}, {0, 0.27f, 0}},
    {"Head", 1, {0, 0.27f, 0}, {0, 0.155f, 0}},
    {"UpperArm_L", 1, {-0.143f, 0.27f, 0}, {0, -0.17f, 0}},
    {"LowerArm_L", 3, {0, -0.17f, 0}, {0, -0.165f, 0}},
    {"Hand_L", 4, {0, -0.165f, 0}, {0, -0.1f, 0}},
    {"UpperArm_R", 1, {0.143f, 0.27f, 0}, {0, -0.17f, 0}},
    {"LowerArm_R", 6, {0, -0.17f, 0}, {0, -0.165f, 0}},
    {"Hand_R", 7, {0, -0.165f, 0}, {0, -0.1f, 0}},
    {"UpperLeg_L", 0, {-0.057f, -0.046f, 0}, {0, -0.257f, 0}},
    {"LowerLeg_L", 9, {0, -0.257f, 0}, {0, -0.217f, 0}},
    {"Foot_L", 10, {0, -0.217f, 0}, {0, -0.04f, 0.13f}},
    {"UpperLeg_R", 0, {0.057f, -0.046f, 0}, {0, -0.257f, 0}},
    {"LowerLeg_R", 12, {0, -0.257f, 0}, {0, -0.217f, 0}},
    {"Foot_R", 13, {0, -0.217f, 0}, {0, -0.04f, 0.13f}},
};

// Does no range check, so b must be one of the fifteen bones; HumanoidBoneName checks for itself
// and gives an empty name instead.
const BoneShape& Shape(HumanoidBone b) {
    return kSpecs[size_t(b)];
}

}  // namespace

std::string_view HumanoidBoneName(HumanoidBone bone) {
    int i = int(bone);
    return i >= 0 && i < kHumanoidBoneCount ? kSpecs[i].name : "";
}

int HumanoidBoneParent(HumanoidBone bone) {
    return Shape(bone).parent;
}

bool HumanoidRig::IsValid() const {
    if (!root) return false;
    for (const auto& b : bones)
        if (!b) return false;
    return true;
}

int HumanoidRig::IndexOf(const Transform* t) const {
    // A null pointer would otherwise match the first empty bone slot.
    if (!t) return -1;
    for (int i = 0; i < kHumanoidBoneCount; ++i)
        if (bones[size_t(i)].Get() == t) return i;
    return -1;
}

// A thigh at 1.75 m is 0.257 * 1.75, about 0.45 m. A foot's tip lies both down and forward, so its
// length is the slanted distance, about 0.136 of the height.
float HumanoidRig::Length(HumanoidBone b) const {
    return glm::length(Shape(b).tip) * height;
}

Vec3 HumanoidRig::RestAxis(HumanoidBone b) {
    return glm::normalize(Shape(b).tip);
}

Vec3 HumanoidRig::RestOffset(HumanoidBone b) const {
    return Shape(b).offset * height;
}

HumanoidRig BuildHumanoidRig(Transform* parent, float heightMetres) {
    // NaN fails every comparison, so the finite test has to catch it.
    if (!std::isfinite(heightMetres) || heightMetres <= 0) {
        Log::Error("BuildHumanoidRig: height must be a positive number of metres, got ",
                   heightMetres, "; using 1.75");
        heightMetres = 1.75f;
    }
    HumanoidRig rig;
    rig.root = parent;
    rig.height = heightMetres;
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        const BoneShape& s = kSpecs[i];
        Transform* up = s.parent < 0 ? parent : rig.bones[size_t(s.parent)].Get();
        GameObject* go = GameObject::Create(s.name, up);
        if (parent) go->SetLayer(parent->gameObject()->layer());
        go->transform()->SetLocalPosition(s.offset * heightMetres);
        rig.bones[size_t(i)] = go->transform();
    }
    return rig;
}

bool FindHumanoidRig(Transform* root, HumanoidRig& out) {
    if (!root) return false;
    HumanoidRig rig;
    rig.root = root;
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        // Search below the parent bone when there is one, so that two rigs under one root
        // cannot mix.
        Transform* from = kSpecs[i].parent < 0 ? root : rig.bones[size_t(kSpecs[i].parent)].Get();
        Transform* found = nullptr;
        // Depth-first search that never tests the starting bone itself and lets other objects sit
        // between two bones. With duplicate names the first match reached wins.
        std::vector<Transform*> stack{from};
        while (!stack.empty() && !found) {
            Transform* t = stack.back();
            stack.pop_back();
            for (Transform* c : t->children()) {
                if (c->gameObject()->name() == kSpecs[i].name) {
                    found = c;
                    break;
                }
                stack.push_back(c);
            }
        }
        if (!found) return false;
        rig.bones[size_t(i)] = found;
    }
    float pelvis = rig.bone(HumanoidBone::Pelvis)->localPosition().y;
    // Reverses the pelvis offset: a local height of 0.98 m gives 0.98 / 0.56 = 1.75 m. A pelvis at
    // or below its parent's origin tells nothing, so the default height stands in.
    rig.height = pelvis > 0 ? pelvis / kSpecs[0].offset.y : 1.75f;
    out = rig;
    return true;
}

}  // namespace engine
