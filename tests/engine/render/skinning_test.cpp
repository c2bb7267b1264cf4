// Posing bodies on the CPU and culling their triangles, without GL: no triangle that could
// cover a pixel centre is ever left out.
#include "engine/render/skinning.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

namespace engine::detail {
namespace {

// A view of 200 × 100 pixels from z = -10 looking along +Z (left-handed, as the cameras are).
CullView TestView() {
    CullView v;
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 2.0f, 0.3f, 100.0f);
    const Mat4 view = glm::lookAtLH(Vec3(0, 0, -10), Vec3(0, 0, 0), Vec3(0, 1, 0));
    v.viewProj = proj * view;
    v.eye = Vec3(0, 0, -10);
    v.viewport = Vec4(0, 0, 200, 100);
    return v;
}

// Whether the window-space triangle holds the centre of a pixel of the 200 × 100 view (the only
// pixels GL may draw), edges included (exact in doubles).
bool CoversACentre(Vec3 a, Vec3 b, Vec3 c) {
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    const double area = cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    if (area == 0) return false;
    const int x0 = std::max(int(std::floor(std::min({a.x, b.x, c.x}))) - 1, 0);
    const int x1 = std::min(int(std::ceil(std::max({a.x, b.x, c.x}))) + 1, 199);
    const int y0 = std::max(int(std::floor(std::min({a.y, b.y, c.y}))) - 1, 0);
    const int y1 = std::min(int(std::ceil(std::max({a.y, b.y, c.y}))) + 1, 99);
    const Vec3 from[3] = {a, b, c}, to[3] = {b, c, a};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e)
                inside = (area > 0 ? 1 : -1) * cross(to[e].x - from[e].x, to[e].y - from[e].y,
                                                     x + 0.5 - from[e].x, y + 0.5 - from[e].y) >=
                         0;
            if (inside) return true;
        }
    return false;
}

TEST(SkinningTest, TrianglesThatMayCoverAPixelCentreAreAlwaysKept) {
    const CullView view = TestView();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-6, 6), size(-0.08f, 0.08f);
    std::vector<Vec3> world;
    std::vector<uint32_t> indices;
    for (uint32_t t = 0; t < 20000; ++t) {
        // Sub-pixel to a few pixels across, some past the edges of the view.
        const Vec3 centre(where(rng) * 1.6f, where(rng), where(rng));
        const float scale = t % 4 == 0 ? 4.0f : 1.0f;
        for (int k = 0; k < 3; ++k) {
            world.push_back(centre + scale * Vec3(size(rng), size(rng), size(rng)));
            indices.push_back(uint32_t(world.size() - 1));
        }
    }
    std::vector<Vec3> window(world.size());
    ProjectToWindow(view, world.data(), world.size(), window.data());
    std::vector<uint32_t> kept(indices.size());
    const uint32_t count = CullTriangles(view, world.data(), window.data(), indices.data(),
                                         uint32_t(indices.size()), 0, false, kept.data());
    std::vector<bool> isKept(indices.size() / 3, false);
    for (uint32_t k = 0; k < count; k += 3) isKept[kept[k] / 3] = true;
    int covering = 0, dropped = 0;
    for (size_t t = 0; t < isKept.size(); ++t) {
        const Vec3 a = window[3 * t], b = window[3 * t + 1], c = window[3 * t + 2];
        const bool inView = std::max({a.x, b.x, c.x}) >= 0 && std::min({a.x, b.x, c.x}) <= 200 &&
                            std::max({a.y, b.y, c.y}) >= 0 && std::min({a.y, b.y, c.y}) <= 100;
        if (inView && CoversACentre(a, b, c)) {
            ++covering;
            EXPECT_TRUE(isKept[t]) << "triangle " << t << " covers a pixel centre";
        }
        dropped += !isKept[t];
    }
    EXPECT_GT(covering, 1000);
    EXPECT_GT(dropped, 5000);  // most sub-pixel ones fall between the centres
}

// Drawing into part of the viewport (a scissor), triangles wholly outside that part go and
// every one that reaches a pixel centre of it stays.
TEST(SkinningTest, TrianglesOutsideTheDrawnPartOfTheViewportAreLeftOut) {
    CullView view = TestView();
    view.drawn = Vec4(60, 30, 40, 20);  // pixels 60..99 × 30..49
    std::vector<Vec3> window;
    std::vector<uint32_t> indices;
    // Triangles of 3 pixels, placed every 2.5 pixels over the whole view.
    for (float y = -2; y < 102; y += 2.5f)
        for (float x = -2; x < 202; x += 2.5f) {
            for (Vec2 corner : {Vec2(0, 0), Vec2(3, 0.5f), Vec2(1, 3)}) {
                window.push_back(Vec3(x + corner.x, y + corner.y, 10));
                indices.push_back(uint32_t(window.size() - 1));
            }
        }
    const std::vector<Vec3> world(window.size(), Vec3(0));  // unused without back faces
    std::vector<uint32_t> kept(indices.size());
    const uint32_t count = CullTriangles(view, world.data(), window.data(), indices.data(),
                                         uint32_t(indices.size()), 0, false, kept.data());
    std::vector<bool> isKept(indices.size() / 3, false);
    for (uint32_t k = 0; k < count; k += 3) isKept[kept[k] / 3] = true;
    int reaching = 0, wrong = 0;
    for (size_t t = 0; t < isKept.size(); ++t) {
        const Vec3 a = window[3 * t], b = window[3 * t + 1], c = window[3 * t + 2];
        const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        // Clear of the part by a pixel: certainly nothing to draw there.
        const bool clear = x1 < 59 || x0 > 101 || y1 < 29 || y0 > 51;
        const bool inside = x0 >= 60 && x1 <= 100 && y0 >= 30 && y1 <= 50;
        if (inside && CoversACentre(a, b, c)) ++reaching;
        wrong += (clear && isKept[t]) || (inside && CoversACentre(a, b, c) && !isKept[t]);
    }
    EXPECT_GT(reaching, 50);
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(count / 3, isKept.size() / 10);
}

TEST(SkinningTest, TrianglesTurnedAwayFromTheEyeAreCulledOnlyForOneSidedMaterials) {
    const CullView view = TestView();
    // Large triangles at the origin: clockwise seen from the eye is a front face.
    const std::vector<Vec3> world = {
        {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0},   // faces the eye
        {-1, -1, 0}, {1, 1, 0},  {-1, 1, 0},  // faces away
        {2, -1, 0},  {2, 1, 0},  {4, 1, 0},   // faces the eye
    };
    const std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<Vec3> window(world.size());
    ProjectToWindow(view, world.data(), world.size(), window.data());
    std::vector<uint32_t> kept(indices.size());
    uint32_t count =
        CullTriangles(view, world.data(), window.data(), indices.data(), 9, 0, true, kept.data());
    EXPECT_EQ(std::vector<uint32_t>(kept.begin(), kept.begin() + count),
              (std::vector<uint32_t>{0, 1, 2, 6, 7, 8}));
    count =
        CullTriangles(view, world.data(), window.data(), indices.data(), 9, 0, false, kept.data());
    EXPECT_EQ(count, 9u);  // two-sided materials keep both sides
}

TEST(SkinningTest, VerticesFollowTheirWeightedBones) {
    Mesh mesh;
    mesh.positions = {{0, 1, 0}, {0, 1, 0}};
    mesh.normals = {{1, 0, 0}, {1, 0, 0}};
    mesh.boneWeights = {BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}},
                        BoneWeight{{0, 2, 0, 0}, {0.5f, 0.5f, 0, 0}}};
    std::vector<Mat4> bones(size_t(Mesh::kMaxBones), Mat4(1.0f));
    bones[1] = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    bones[2] = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1));
    Vec3 pos[2], nor[2];
    SkinMesh(mesh, mesh.normals.data(), bones.data(), false, pos, nor);
    EXPECT_NEAR(glm::distance(pos[0], Vec3(10, 1, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(pos[1], Vec3(-0.5f, 0.5f, 0)), 0, 1e-5f);  // halfway: blended
    EXPECT_NEAR(glm::distance(nor[1], Vec3(0.5f, 0.5f, 0)), 0, 1e-5f);
    SkinMesh(mesh, mesh.normals.data(), bones.data(), true, pos, nullptr);
    EXPECT_NEAR(glm::distance(pos[1], Vec3(0, 1, 0)), 0, 1e-5f);  // first bone only
}

}  // namespace
}  // namespace engine::detail
