// The world's 3D art as meshes: well formed, wound outwards, and the rifles and pendants told
// apart by their silhouettes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "game/art/world/effect_art.h"
#include "game/art/world/pendant_art.h"
#include "game/art/world/sketch_paper.h"
#include "game/art/world/weapon_art.h"

namespace game::art::world {
namespace {

using engine::Mesh;
using engine::Vec2;

/// Volume enclosed by a mesh whose triangles wind clockwise seen from outside (positive when
/// every face points outwards).
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

/// Which cells of a grid the mesh covers seen along one axis (0: from the side, along X; 2:
/// from the front, along Z), cells of `cell` metres over a window centred on `centre`.
std::vector<bool> Silhouette(const Mesh& m, int axis, Vec2 centre, Vec2 extent, float cell) {
    const int w = int(extent.x / cell), h = int(extent.y / cell);
    std::vector<bool> out(size_t(w * h), false);
    auto project = [&](Vec3 p) {
        Vec2 q = axis == 0 ? Vec2(p.z, p.y) : Vec2(p.x, p.y);
        return (q - centre + extent * 0.5f) / cell;
    };
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a = project(m.positions[m.indices[i]]);
        const Vec2 b = project(m.positions[m.indices[i + 1]]);
        const Vec2 c = project(m.positions[m.indices[i + 2]]);
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float u = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float v = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                if (u >= 0 && v >= 0 && u + v <= 1) out[size_t(y * w + x)] = true;
            }
    }
    return out;
}

/// Share of the cells covered by either silhouette that only one of them covers.
float Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
    int either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    return either ? float(one) / float(either) : 0;
}

void ExpectWellFormed(const ArtModel& m, const std::string& what) {
    ASSERT_TRUE(m.mesh) << what;
    EXPECT_EQ(m.mesh->Validate(), "") << what;
    EXPECT_GT(m.mesh->triangleCount(), 0u) << what;
    EXPECT_EQ(size_t(m.mesh->subMeshCount()), m.colours.size()) << what;
    EXPECT_GT(SignedVolume(*m.mesh), 0) << what << " has faces turned inwards";
}

// The page is drawn only when something needs its pixels (the renderer, to upload it).
TEST(WorldArtTest, TheSketchPaperIsDrawnWhenItsPixelsAreNeeded) {
    auto paper = BuildSketchPaperTexture(64);
    ASSERT_TRUE(paper);
    EXPECT_FALSE(paper->holdsPixels());
    EXPECT_TRUE(paper->mipmaps);
    EXPECT_TRUE(paper->repeat);
    const std::vector<uint8_t>& px = paper->pixels();
    ASSERT_EQ(px.size(), size_t(64 * 64 * 4));
    auto at = [&](int x, int y) { return &px[(size_t(y) * 64 + size_t(x)) * 4]; };
    // (0, 0) lies on a major grid line: bluer than the paper between the lines.
    EXPECT_GT(int(at(0, 0)[2]) - int(at(0, 0)[0]), int(at(2, 2)[2]) - int(at(2, 2)[0]) + 20);
    EXPECT_EQ(at(2, 2)[3], 255);
    EXPECT_TRUE(paper->ReleasePixels());
    EXPECT_TRUE(paper->pixels() == BuildSketchPaperTexture(64)->pixels()) << "drawn the same again";
}

TEST(WorldArtTest, TheBuildersShapesFaceOutwards) {
    // Each generated shape alone: a face wound the wrong way shows as lost volume.
    struct Case {
        const char* name;
        void (*add)(ModelBuilder&, int);
        float volume;
    };
    const float kPi = 3.14159265f;
    const Case cases[] = {
        {"box",
         [](ModelBuilder& b, int c) {
             b.Box(c, {1, 2, 3}, {4, 5, 6}, {10, 20, 30});
         },
         6},
        {"tube",
         [](ModelBuilder& b, int c) {
             b.Tube(c, 0.5f, 2, {1, 0, 0}, 64);
         },
         kPi * 0.5f},
        {"cone",
         [](ModelBuilder& b, int c) {
             b.Cone(c, 1, 3, Place({0, 1, 0}, {0, 40, 0}), 64);
         },
         kPi},
        {"square prism",
         [](ModelBuilder& b, int c) {
             b.Prism(c, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 2, Place({}));
         },
         8},
        {"square prism drawn the other way round",
         [](ModelBuilder& b, int c) {
             b.Prism(c, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 2, Place({}));
         },
         8},
    };
    for (const Case& k : cases) {
        ModelBuilder b;
        k.add(b, b.Colour(Colour(0xFFFFFF)));
        ArtModel m = b.Build(k.name);
        EXPECT_NEAR(SignedVolume(*m.mesh), k.volume, k.volume * 0.01f) << k.name;
    }
}

TEST(WorldArtTest, SixRiflesEachWithItsOwnSilhouetteAndMuzzleAtTheFront) {
    std::vector<std::vector<bool>> sides;
    std::vector<float> lengths;
    for (int d = 0; d < kRifleDesigns; ++d) {
        const RifleArt r = DrawRifle(d);
        ExpectWellFormed(r.model, r.name);
        const engine::Bounds box = r.model.mesh->bounds();
        // The shot leaves the front of the barrel: nothing reaches further forward.
        EXPECT_NEAR(r.muzzle.z, box.max.z, 0.03f) << r.name;
        EXPECT_LT(r.pendantPoint.y, 0.0f) << r.name << ": a pendant hangs below the barrel";
        EXPECT_GT(r.pendantPoint.z, 0.0f) << r.name << ": in front of the trigger, in view";
        lengths.push_back(box.size().z);
        sides.push_back(Silhouette(*r.model.mesh, 0, {0.3f, 0}, {1.9f, 0.6f}, 0.01f));
    }
    EXPECT_GE(*std::max_element(lengths.begin(), lengths.end()) -
                  *std::min_element(lengths.begin(), lengths.end()),
              0.4f)
        << "short and long rifles";
    for (int a = 0; a < kRifleDesigns; ++a)
        for (int b = a + 1; b < kRifleDesigns; ++b)
            EXPECT_GT(Difference(sides[size_t(a)], sides[size_t(b)]), 0.35f)
                << DrawRifle(a).name << " and " << DrawRifle(b).name << " look alike side on";
    // Ids past the designs wrap round; the same design is the same mesh every time.
    EXPECT_EQ(DrawRifle(kRifleDesigns + 2).model.mesh->positions,
              DrawRifle(2).model.mesh->positions);
}

TEST(WorldArtTest, SixPendantsHangBelowTheirPointAndDifferFromTheFront) {
    std::vector<std::vector<bool>> fronts;
    for (int d = 0; d < kPendantDesigns; ++d) {
        const PendantArt p = DrawPendant(d);
        ExpectWellFormed(p.model, p.name);
        const engine::Bounds box = p.model.mesh->bounds();
        EXPECT_LE(box.max.y, 0.006f) << p.name << " reaches above the point it hangs from";
        EXPECT_LT(box.min.y, -0.03f) << p.name;
        EXPECT_GT(p.length, 0.02f) << p.name;
        EXPECT_LE(std::max(box.size().x, box.size().z), 0.05f) << p.name << " is no charm";
        fronts.push_back(Silhouette(*p.model.mesh, 2, {0, -0.035f}, {0.06f, 0.07f}, 0.001f));
    }
    for (int a = 0; a < kPendantDesigns; ++a)
        for (int b = a + 1; b < kPendantDesigns; ++b)
            EXPECT_GT(Difference(fronts[size_t(a)], fronts[size_t(b)]), 0.3f)
                << DrawPendant(a).name << " and " << DrawPendant(b).name;
}

TEST(WorldArtTest, EffectsAreWellFormedAndTheTrailStreamsBehindTheBullet) {
    ExpectWellFormed(DrawBullet(), "bullet");
    ExpectWellFormed(DrawMuzzleFlash(), "muzzle flash");
    ExpectWellFormed(DrawHitMark(), "hit mark");
    ExpectWellFormed(DrawEscapeMarker(), "escape marker");
    for (int i = 0; i < kConfettiColours; ++i) ExpectWellFormed(DrawConfetti(i), "confetti");
    const ArtModel trail = DrawBulletTrail(1.5f);
    ExpectWellFormed(trail, "trail");
    const engine::Bounds box = trail.mesh->bounds();
    EXPECT_NEAR(box.min.z, -1.5f, 0.01f);
    EXPECT_LE(box.max.z, 0.01f);
    for (Vec4 c : trail.colours) EXPECT_LT(c.a, 1.0f) << "the trail is see-through";
    EXPECT_NE(DrawConfetti(0).colours, DrawConfetti(1).colours);
}

}  // namespace
}  // namespace game::art::world
