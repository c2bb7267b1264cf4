/*
 * Checks the mannequin's mesh and the table that divides it into parts: its size and stance, the
 * direction its faces point, its texture layout, and how paint lands on it. A part is a run of the
 * mesh's index list plus a rectangle of texture space, so the tests go from part to indices and
 * from there to positions, normals and texture coordinates. The last test puts these together by
 * casting a ray at the mesh and painting where it hits.
 */
#include "game/art/world/mannequin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/paint/paint.h"

namespace game::art {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(MannequinTest, StandsOnTheGroundAtItsHeightWithAWellFormedMesh) {
    auto mesh = BuildMannequinMesh();
    ASSERT_EQ(mesh->Validate(), "");
    const engine::Bounds b = mesh->bounds();
    EXPECT_NEAR(b.min.y, 0, 0.01f);
    EXPECT_NEAR(b.max.y, kMannequinHeight, 0.01f);
    EXPECT_NEAR(b.min.x, -b.max.x, 1e-4f) << "left and right mirror each other";
    EXPECT_LT(b.max.x, 0.4f);
    EXPECT_LT(b.min.z, -0.15f) << "the toes point at the camera (-Z)";
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    EXPECT_EQ(mesh->uvs.size(), mesh->positions.size());
    EXPECT_LT(mesh->triangleCount(), 8000u) << "one cheap draw per mannequin";
}

// The renderer culls back faces: a triangle wound the wrong way would show a hole.
TEST(MannequinTest, EveryTriangleFacesTheWayItsNormalsPointOutward) {
    auto mesh = BuildMannequinMesh();
    for (const MannequinPart& part : MannequinParts()) {
        SCOPED_TRACE(part.name);
        // An average over indices, so a vertex shared by several triangles counts several times.
        // It only has to lie inside the part as a point to look outwards from.
        Vec3 centre(0);
        for (uint32_t k = 0; k < part.indexCount; ++k)
            centre += mesh->positions[mesh->indices[part.firstIndex + k]];
        centre /= float(part.indexCount);
        int wrongWinding = 0, inward = 0, triangles = 0;
        for (uint32_t k = 0; k < part.indexCount; k += 3) {
            const uint32_t* t = &mesh->indices[part.firstIndex + k];
            const Vec3 &a = mesh->positions[t[0]], &b = mesh->positions[t[1]],
                       &c = mesh->positions[t[2]];
            const Vec3 face = glm::cross(b - a, c - a);
            // A triangle with almost no area has no reliable direction and could be counted as
            // wrong by rounding alone.
            if (glm::length(face) < 1e-10f) continue;
            ++triangles;
            // Only the sign of the dot products matters, so the sum is not normalised.
            const Vec3 n = mesh->normals[t[0]] + mesh->normals[t[1]] + mesh->normals[t[2]];
            wrongWinding += glm::dot(face, n) <= 0;
            // Measured from the part's own centre, not the body's: the inner side of an arm faces
            // the torso yet still points out of the arm.
            inward += glm::dot(n, (a + b + c) / 3.0f - centre) < 0;
        }
        // Keeps the two zero counts below from passing on a part that has hardly any triangles.
        EXPECT_GT(triangles, 50);
        EXPECT_EQ(wrongWinding, 0);
        EXPECT_EQ(inward, 0);
    }
}

TEST(MannequinTest, EachPartPaintsIntoItsOwnIslandOfTextureSpace) {
    auto mesh = BuildMannequinMesh();
    const auto& parts = MannequinParts();
    const char* expected[] = {"Head", "Neck", "Torso", "LeftArm", "RightArm", "LeftLeg",
                              "RightLeg", "LeftHand", "RightHand", "LeftFoot", "RightFoot"};
    for (const char* name : expected)
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
                                [&](const MannequinPart& p) { return p.name == name; }))
            << name;
    uint32_t covered = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::Rect& r = parts[i].uv;
        covered += parts[i].indexCount;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 1);
        EXPECT_LE(r.y + r.height, 1);
        for (uint32_t k = 0; k < parts[i].indexCount; ++k) {
            const Vec2 uv = mesh->uvs[mesh->indices[parts[i].firstIndex + k]];
            // The small margin allows for float rounding at the island's edge.
            ASSERT_TRUE(uv.x >= r.x - 1e-5f && uv.x <= r.x + r.width + 1e-5f &&
                        uv.y >= r.y - 1e-5f && uv.y <= r.y + r.height + 1e-5f)
                << parts[i].name;
        }
        // Islands keep four texels of a 512 canvas apart, more than the edge bleed.
        const float gap = 4.0f / 512.0f;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const engine::Rect& o = parts[j].uv;
            // A gap along one axis is enough. The gap is 0.0078125, so an island ending at x =
            // 0.25 needs its right-hand neighbour to start at 0.2578125 or later, unless they are
            // apart vertically.
            const bool apart = r.x + r.width + gap <= o.x || o.x + o.width + gap <= r.x ||
                               r.y + r.height + gap <= o.y || o.y + o.height + gap <= r.y;
            EXPECT_TRUE(apart) << parts[i].name << " and " << parts[j].name;
        }
    }
    // A triangle missing from the parts table would leave the sum short of the mesh's index count.
    EXPECT_EQ(covered, uint32_t(mesh->indices.size()));
}

// A dab on the chest colours the chest and nothing on the head, the arms or the back.
TEST(MannequinTest, PaintOnTheChestStaysOnTheChest) {
    std::shared_ptr<const engine::Mesh> mesh = BuildMannequinMesh();
    engine::Texture white(512, 512);
    // White starts with green at 255 and the red dab pulls it towards 0, so the green channel
    // alone tells painted texels from bare ones.
    std::fill(white.mutablePixels().begin(), white.mutablePixels().end(), uint8_t(255));
    engine::PaintCanvas canvas(mesh, white);
    ASSERT_TRUE(canvas.paintable());
    engine::PaintHit hit;
    ASSERT_TRUE(canvas.Raycast({{0, 1.25f, -3}, {0, 0, 1}}, hit)) << "the ray meets the chest";
    EXPECT_NEAR(hit.point.z, -0.115f, 0.01f);
    EXPECT_GT(canvas.Dab({{1, 0, 0, 1}, 0.04f, 1, false}, hit.point), 50);

    const auto& px = canvas.texture()->pixels();
    // Counts texels whose green fell below half, which leaves out those only faintly tinted at the
    // brush's edge.
    auto paintedIn = [&](const engine::Rect& r) {
        int n = 0;
        for (int y = int(r.y * 512); y < int((r.y + r.height) * 512); ++y)
            for (int x = int(r.x * 512); x < int((r.x + r.width) * 512); ++x)
                n += px[(size_t(y) * 512 + size_t(x)) * 4 + 1] < 128;
        return n;
    };
    for (const MannequinPart& part : MannequinParts())
        if (part.name == "Torso")
            EXPECT_GT(paintedIn(part.uv), 50);
        else
            EXPECT_EQ(paintedIn(part.uv), 0) << part.name;
    // The front only: the back of the chest is 0.23 m away, beyond the brush.
    ASSERT_TRUE(canvas.Raycast({{0, 1.25f, 3}, {0, 0, -1}}, hit));
    // Turns the hit's texture coordinate into a texel, for example 0.25 into column 128. Green
    // still at 255 there means the dab did not reach the back.
    const int bx = int(hit.uv.x * 512), by = int(hit.uv.y * 512);
    EXPECT_EQ(px[(size_t(by) * 512 + size_t(bx)) * 4 + 1], 255);
}

}  // namespace
}  // namespace game::art
