// Procedural shapes face outward with clockwise fronts; merging keeps or joins sub-meshes.
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Every triangle's clockwise normal points away from the shape's axis or centre, and agrees
// with its vertex normals.
void ExpectOutward(const Mesh& m, const char* what) {
    SCOPED_TRACE(what);
    // The loops below index normals by position index and read indices in threes, so a faulty mesh
    // must stop here. ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(m.Validate(), "");
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    Vec3 centre = m.bounds().center();
    int checked = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
             c = m.positions[m.indices[t + 2]];
        // Left unnormalised, since only the sign of the later dot products matters; its length is
        // twice the triangle's area.
        Vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-6f) continue;  // pole triangles of a sphere are degenerate
        Vec3 mid = (a + b + c) / 3.0f;
        // Measuring outward from the centre of the bounds works because these shapes are convex.
        EXPECT_GT(glm::dot(face, mid - centre), 0) << "triangle " << t / 3 << " faces inward";
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(face, m.normals[m.indices[t + size_t(k)]]), 0);
        ++checked;
    }
    // Without a minimum, a mesh whose triangles were all skipped as degenerate would pass.
    EXPECT_GT(checked, 4);
}

TEST(MeshBuilderTest, EveryShapeFacesOutwardWithItsStatedSize) {
    auto box = meshes::Box({2, 4, 6});
    ExpectOutward(*box, "box");
    EXPECT_EQ(box->triangleCount(), 12u);
    EXPECT_EQ(box->bounds().size(), Vec3(2, 4, 6));
    auto cyl = meshes::Cylinder(0.5f, 2, 8);
    ExpectOutward(*cyl, "cylinder");
    EXPECT_NEAR(cyl->bounds().size().y, 2, 1e-5f);
    auto sphere = meshes::Sphere(1, 10, 6);
    ExpectOutward(*sphere, "sphere");
    EXPECT_NEAR(sphere->bounds().size().x, 2, 1e-5f);
    // The height of 1.8 includes both round ends, and the width is twice the radius: 2 * 0.3 =
    // 0.6.
    auto capsule = meshes::Capsule(0.3f, 1.8f, 10, 3);
    ExpectOutward(*capsule, "capsule");
    EXPECT_NEAR(capsule->bounds().size().y, 1.8f, 1e-5f);
    EXPECT_NEAR(capsule->bounds().size().x, 0.6f, 1e-5f);
    // MakeFlatShaded changes the mesh in place and leaves one vertex per index, so no corner is
    // shared and each can carry its own face's normal.
    auto flat = meshes::Cylinder(0.5f, 2, 3);
    meshes::MakeFlatShaded(*flat);
    ExpectOutward(*flat, "flat-shaded cylinder");
    EXPECT_EQ(flat->positions.size(), flat->indices.size());
    // A plane faces up: every clockwise normal is +Y.
    auto plane = meshes::Plane(4, 2, 4, 2);
    // 4 by 2 cells with two triangles each give 16. ExpectOutward can't judge a plane: its centre
    // lies in the surface, so the outward dot product would be 0.
    EXPECT_EQ(plane->triangleCount(), 16u);
    for (size_t t = 0; t < plane->indices.size(); t += 3) {
        Vec3 a = plane->positions[plane->indices[t]], b = plane->positions[plane->indices[t + 1]],
             c = plane->positions[plane->indices[t + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0);
    }
}

TEST(MeshBuilderTest, MergePlacesPartsAndKeepsOrJoinsTheirSubMeshes) {
    auto box = meshes::Box();
    auto two = std::make_shared<Mesh>(*meshes::Box());
    // Splits the box's 36 indices into two runs of six triangles each.
    two->subMeshes = {{0, 18}, {18, 18}};  // body and legs slots
    std::vector<meshes::MeshPart> parts{{box, glm::translate(Mat4(1), Vec3(10, 0, 0))},
                                        {two, Mat4(1)}};
    auto kept = meshes::Merge(parts, true);
    ASSERT_EQ(kept->Validate(), "");
    EXPECT_EQ(kept->subMeshCount(), 3);
    // The first box fills indices 0 to 35, so the second part's runs move from 0 and 18 to 36 and
    // 54.
    EXPECT_EQ(kept->subMesh(1).firstIndex, 36u);
    EXPECT_EQ(kept->subMesh(2).firstIndex, 54u);
    EXPECT_NEAR(kept->bounds().max.x, 10.5f, 1e-5f);
    auto joined = meshes::Merge(parts, false);
    EXPECT_EQ(joined->subMeshCount(), 1);
    EXPECT_EQ(joined->subMesh(0).indexCount, 72u);
    EXPECT_TRUE(joined->boneWeights.empty());
    // A mirrored part still faces outward.
    auto mirrored = meshes::Merge({{box, glm::scale(Mat4(1), Vec3(-1, 1, 1))}});
    // A negative scale reverses the winding, so Merge has to turn the triangles back for fronts to
    // stay clockwise.
    ExpectOutward(*mirrored, "mirrored box");
}

TEST(MeshTest, ValidateNamesTheFirstFault) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* expect;
    } cases[] = {
        {"index past the end", [](Mesh& m) { m.indices[4] = 99; }, "index 4 is 99"},
        {"ragged triangles", [](Mesh& m) { m.indices.pop_back(); }, "whole number of triangles"},
        {"short normals", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
        {"short uvs", [](Mesh& m) { m.uvs.resize(3); }, "uvs"},
        {"sub-mesh past the end",
         [](Mesh& m) {
             // The first run already uses all 36 indices, so the second would read up to 39.
             m.subMeshes = {{0, 36}, {36, 3}};
         },
         "sub-mesh 1"},
        {"bone past the shader's array",
         [](Mesh& m) {
             // Gives every vertex a weight first, so that the bone number is the only fault.
             m.boneWeights.assign(m.positions.size(), BoneWeight{});
             m.boneWeights[2].bone[0] = 40;
         },
         "bone 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh box, checked as valid first, so the reported fault can only
        // come from its own spoil function.
        auto m = meshes::Box();
        EXPECT_EQ(m->Validate(), "");
        c.spoil(*m);
        EXPECT_NE(m->Validate().find(c.expect), std::string::npos) << m->Validate();
    }
}

}  // namespace
}  // namespace engine
