// Material copies of renderers and CPU skinning, with no GL.
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"
#include "tests/fixtures/log_capture.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so a test may recolour red or blue without
// affecting the others.
class MeshRendererTest : public ::testing::Test {
protected:
    Scene scene;
    std::shared_ptr<Material> red = std::make_shared<Material>(Vec4(1, 0, 0, 1));
    std::shared_ptr<Material> blue = std::make_shared<Material>(Vec4(0, 0, 1, 1));
    // Every renderer made here shares the same red material, which is what the copy tests rely on.
    MeshRenderer* Make() {
        return GameObject::Create("r")->AddComponent<MeshRenderer>(meshes::Box(), red);
    }
};

TEST_F(MeshRendererTest, MaterialGivesThisRendererItsOwnCopyOnceAndLeavesTheSharedOneAlone) {
    MeshRenderer* a = Make();
    MeshRenderer* b = Make();
    EXPECT_EQ(a->sharedMaterial(), red);  // no copy
    // The first call puts the copy into the renderer's slot, so sharedMaterial returns the copy
    // from then on.
    auto mine = a->material();
    EXPECT_NE(mine, red);
    EXPECT_EQ(a->material(), mine);  // the same copy on later calls
    EXPECT_EQ(a->sharedMaterial(), mine);
    mine->color = Vec4(0, 1, 0, 1);
    EXPECT_EQ(red->color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), red);
    // Changing the shared asset reaches every renderer still using it, not the copy.
    red->color = Vec4(1, 1, 0, 1);
    EXPECT_EQ(b->sharedMaterial()->color, Vec4(1, 1, 0, 1));
    EXPECT_EQ(a->material()->color, Vec4(0, 1, 0, 1));
    // A newly assigned material is copied again on the next use.
    a->SetSharedMaterial(blue);
    EXPECT_EQ(a->sharedMaterial(), blue);
    // Assigning a material must also forget that the slot held a copy; otherwise this call would
    // hand out blue itself, and edits would reach its other users.
    EXPECT_NE(a->material(), blue);
    EXPECT_EQ(a->material()->color, blue->color);
}

TEST_F(MeshRendererTest, MaterialsCopiesEverySlotAndSharedMaterialsCopiesNone) {
    auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>(
        meshes::Box(), std::vector<std::shared_ptr<Material>>{red, blue, nullptr});
    EXPECT_EQ(r->sharedMaterials()[1], blue);
    const auto& mats = r->materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_NE(mats[0], red);
    EXPECT_NE(mats[1], blue);
    EXPECT_EQ(mats[2], nullptr);  // an empty slot stays empty
    auto first = mats[0];
    EXPECT_EQ(r->materials()[0], first);
    // material is slot 0 of materials, and both calls share one copy.
    EXPECT_EQ(r->material(), first);
    EXPECT_EQ(GameObject::Create("empty")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
    MeshRenderer* r = Make();
    r->transform()->SetPosition({10, 0, 0});
    r->transform()->SetLocalScale({2, 1, 1});
    // The unit box spans -0.5 to 0.5; scaled by 2 in x and moved by 10 it spans 9 to 11, while y
    // keeps its 0.5.
    Bounds b = r->worldBounds();
    EXPECT_NEAR(b.min.x, 9, 1e-5f);
    EXPECT_NEAR(b.max.x, 11, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5f);
}

TEST_F(MeshRendererTest, SkinningMovesVerticesWithTheirBonesAndBlendsWeights) {
    GameObject* root = GameObject::Create("rig");
    Transform* hip = GameObject::Create("hip", root->transform())->transform();
    Transform* knee = GameObject::Create("knee", hip)->transform();
    knee->SetLocalPosition({0, -1, 0});
    auto mesh = std::make_shared<Mesh>();
    // One vertex at the hip, one at the knee and one halfway, which the weights below split evenly
    // between the two bones.
    mesh->positions = {{0, 0, 0}, {0, -1, 0}, {0, -0.5f, 0}};
    mesh->indices = {0, 1, 2};
    mesh->boneWeights = {{{0, 0, 0, 0}, {1, 0, 0, 0}},
                         {{1, 0, 0, 0}, {1, 0, 0, 0}},
                         {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}};
    auto* skin =
        GameObject::Create("legs", root->transform())->AddComponent<SkinnedMeshRenderer>(mesh, red);
    // Takes the bind poses from where the bones stand now, so it has to come before the rig moves.
    skin->SetBonesAtCurrentPose({hip, knee});
    std::vector<Mat4> m;
    skin->ComputeSkinningMatrices(m);
    EXPECT_NEAR(glm::distance(skin->SkinVertex(1, m), Vec3(0, -1, 0)), 0,
                1e-5f);  // bind pose: unchanged

    knee->SetLocalPosition({0, -1, 1});         // the knee moves forward
    root->transform()->SetPosition({5, 0, 0});  // and the whole rig moves
    // SkinVertex reads the matrices passed to it, so they must be computed again after every move.
    skin->ComputeSkinningMatrices(m);
    EXPECT_NEAR(glm::distance(skin->SkinVertex(0, m), Vec3(5, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(skin->SkinVertex(1, m), Vec3(5, -1, 1)), 0, 1e-5f);
    // The hip alone would put this vertex at (5, -0.5, 0) and the knee at (5, -0.5, 1); half of
    // each gives z = 0.5.
    EXPECT_NEAR(glm::distance(skin->SkinVertex(2, m), Vec3(5, -0.5f, 0.5f)), 0, 1e-5f);

    // A destroyed bone leaves its vertices with the renderer instead of collapsing them.
    Destroy(knee->gameObject());
    // A frame runs after Destroy so that the knee is gone before the matrices are computed.
    scene.RunFrame(0.016f);
    skin->ComputeSkinningMatrices(m);
    // The list has the full kMaxBones entries although this skin has only two bones.
    EXPECT_EQ(m.size(), size_t(Mesh::kMaxBones));
    // Vertex 1 hangs wholly on the lost knee, so it follows the renderer instead: (0, -1, 0) plus
    // the rig's (5, 0, 0), without the knee's forward step.
    EXPECT_NEAR(glm::distance(skin->SkinVertex(1, m), Vec3(5, -1, 0)), 0, 1e-5f);
}

TEST_F(MeshRendererTest, MoreBonesThanTheShaderHoldsAreCutWithAMessage) {
    fixtures::LogCapture log;
    auto* skin = GameObject::Create("s")->AddComponent<SkinnedMeshRenderer>(meshes::Box(), red);
    // The same transform can fill all 40 slots because only the number of bones matters here.
    std::vector<Ref<Transform>> bones(40, Ref<Transform>(skin->transform()));
    skin->SetBonesAtCurrentPose(bones);
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(skin->bones().size(), size_t(Mesh::kMaxBones));
    // Bind poses pair with bones by index, so both lists must be cut to the same length.
    EXPECT_EQ(skin->bindPoses().size(), size_t(Mesh::kMaxBones));
    // One message covers the whole call, not one for each bone dropped.
    ASSERT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace engine
