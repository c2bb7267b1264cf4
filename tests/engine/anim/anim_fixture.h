#pragma once
// A scene with one figure: a root object, a humanoid rig under it and an animator on the root.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"

namespace engine::test {

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Physics::Shutdown();
    }
    void TearDown() override {
        scene.Clear();
        Physics::Shutdown();
    }
    /// A figure standing at `feet`, built inactive and then activated.
    void MakeFigure(const Vec3& feet = Vec3(0), float height = 1.75f, bool withAnimator = true) {
        root = GameObject::Create("figure", nullptr, false);
        root->transform()->SetPosition(feet);
        rig = BuildHumanoidRig(root->transform(), height);
        if (withAnimator) animator = root->AddComponent<Animator>();
        root->SetActive(true);
    }
    Transform* Bone(HumanoidBone b) const { return rig.bone(b); }
    /// Frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0f / 60);
    }

    Scene scene;
    GameObject* root = nullptr;
    HumanoidRig rig;
    Animator* animator = nullptr;
};

}  // namespace engine::test
