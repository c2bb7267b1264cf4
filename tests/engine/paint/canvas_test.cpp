/*
 * Paints on PaintCanvas objects without a renderer and reads the texels back. Dabs and lines are
 * given in world space, the canvas maps them through the mesh to its texture, and each change is
 * kept as a state that can be undone. Edits between BeginStroke and EndStroke share one state,
 * while a lone dab or a clear makes its own. The canvas also keeps its blank, the unpainted
 * picture that the eraser, Clear and UndoAll are checked against. Most tests use a white unit
 * quad, the rest bring their own mesh or texture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_builder.h"
#include "tests/engine/paint/paint_fixture.h"

namespace engine::test {
namespace {

// The quad is 1 m wide, so a texel covers 1/64 m, about 0.016, and a brush of 0.1 m reaches a
// little over 6 texels from its centre.
constexpr int N = 64;
const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kRed{255, 0, 0, 255};

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : canvas(UnitQuad(), SolidTexture(N, N, 255, 255, 255)) {}
    // Takes the quad's own coordinates, which match world space only while the quad is unmoved.
    // (0.1, 0.2) gives texel (38, 19). Coordinates must stay below 0.5 in x and above -0.5 in y,
    // as those edges would give texel 64, past the end.
    Rgba8 At(float x, float y) const {
        int tx, ty;
        QuadTexel(x, y, N, N, tx, ty);
        return TexelAt(*canvas.texture(), tx, ty);
    }
    bool IsBlank() const { return canvas.texture()->pixels() == canvas.blank().pixels(); }

    PaintCanvas canvas;
    // Colour, radius, hardness and whether the brush erases.
    PaintBrush red{{1, 0, 0, 1}, 0.1f, 1.0f, false};
};

TEST_F(CanvasTest, DabPaintsExactlyTheTexelsInsideItsSphere) {
    uint64_t version = canvas.texture()->version();
    int changed = canvas.Dab(red, {0.1f, 0.2f, 0});
    EXPECT_GT(canvas.texture()->version(), version) << "the GPU copy must be refreshed";
    int painted = 0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Texel centre back on the quad.
            float wx = (float(x) + 0.5f) / N - 0.5f, wy = 0.5f - (float(y) + 0.5f) / N;
            float d = std::hypot(wx - 0.1f, wy - 0.2f);
            Rgba8 c = TexelAt(*canvas.texture(), x, y);
            // Texels with their centre within 1 mm of the rim are not judged, since rounding may
            // put them on either side.
            if (d < 0.099f) {
                EXPECT_EQ(c, kRed) << x << "," << y;
            } else if (d > 0.101f) {
                EXPECT_EQ(c, kWhite) << x << "," << y;
            }
            painted += c != kWhite;
        }
    EXPECT_EQ(painted, changed);
    // The disc's area in texels is pi * 0.1² * 64², about 129; the margin of 6 allows for the
    // ragged rim.
    EXPECT_NEAR(painted, 3.14159f * 0.1f * 0.1f * N * N, 6);
}

TEST_F(CanvasTest, SoftBrushFadesTowardsItsRim) {
    PaintBrush soft = red;
    soft.hardness = 0;
    canvas.Dab(soft, {0, 0, 0});
    // Red over white leaves red at 255 and lowers green, so green tells the coverage: 0 is full
    // paint and 255 is none. The centre is read at 0.004 because 0 lies on the border between
    // texels.
    Rgba8 centre = At(0.004f, 0.004f), mid = At(0.05f, 0), rim = At(0.095f, 0);
    EXPECT_GT(centre.r, 250);
    EXPECT_LT(centre.g, 20);
    EXPECT_GT(mid.g, centre.g);
    EXPECT_GT(rim.g, mid.g);
    EXPECT_LT(mid.g, 255);
}

TEST_F(CanvasTest, UndoStatesAreStrokesAndUndoAllRestoresTheBlank) {
    canvas.BeginStroke();
    canvas.Dab(red, {-0.2f, 0, 0});
    canvas.Line(red, {-0.2f, 0, 0}, {0.2f, 0, 0});
    canvas.EndStroke();
    PaintBrush blue{{0, 0, 1, 1}, 0.15f, 0.5f, false};
    canvas.Dab(blue, {0, 0.1f, 0});  // a dab outside a stroke is a state of its own
    PaintBrush eraser{{0, 0, 0, 1}, 0.05f, 1, true};
    canvas.Dab(eraser, {0, 0, 0});
    // The states are the stroke with its dab and line, the blue dab and the eraser's dab.
    EXPECT_EQ(canvas.undoStateCount(), 3u);
    EXPECT_EQ(At(0.1f, 0), kRed) << "the line joins its ends";
    EXPECT_EQ(At(0, 0), kWhite) << "the eraser brings back the blank";

    // This is a copy, so later painting cannot alter it. It holds the result of all three states
    // so far.
    auto afterFirstTwo = canvas.texture()->pixels();
    canvas.Dab(red, {0.4f, 0.4f, 0});
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.texture()->pixels(), afterFirstTwo) << "undo reverts only the last state";

    canvas.UndoAll();
    EXPECT_TRUE(IsBlank());
    EXPECT_EQ(canvas.undoStateCount(), 0u);
    // With no state left, Undo reports false and changes nothing.
    EXPECT_FALSE(canvas.Undo());
}

TEST_F(CanvasTest, ClearRemovesPaintAndClearUndoStatesForgetsThem) {
    canvas.Dab(red, {0, 0, 0});
    canvas.Dab(red, {0.3f, 0, 0});
    canvas.Clear();
    EXPECT_TRUE(IsBlank());
    EXPECT_EQ(canvas.undoStateCount(), 3u) << "a clear is itself undoable";
    // Reverts only the clear, so the paint of both dabs returns.
    canvas.Undo();
    EXPECT_EQ(At(0.3f, 0), kRed);

    canvas.Clear();
    canvas.ClearUndoStates();
    EXPECT_EQ(canvas.undoStateCount(), 0u);
    // The history is empty, so this has nothing to revert and must leave the cleared canvas as it
    // is.
    canvas.UndoAll();
    EXPECT_TRUE(IsBlank());

    // Paint, clear, more paint: undo-all goes back to before the first state, not to a mix.
    canvas.Dab(red, {0, 0, 0});
    canvas.Clear();
    canvas.Dab(red, {0.2f, 0.2f, 0});
    canvas.UndoAll();
    EXPECT_TRUE(IsBlank());
}

TEST_F(CanvasTest, OldestStatesAreMergedSoUndoAllStillReachesTheStart) {
    canvas.maxUndoStates = 2;
    // The dabs are 0.15 m apart with a radius of 0.1, so neighbours overlap. When states are
    // merged, a shared texel must keep its earliest value, or UndoAll would bring back paint
    // instead of white.
    for (int i = 0; i < 6; ++i) canvas.Dab(red, {-0.4f + 0.15f * float(i), 0, 0});
    EXPECT_EQ(canvas.undoStateCount(), 2u);
    canvas.UndoAll();
    EXPECT_TRUE(IsBlank());
}

TEST_F(CanvasTest, EraserRestoresAPatternedBlank) {
    Texture stripes = SolidTexture(N, N, 0, 200, 0);
    // Even rows get red 90 and odd rows keep 0, so an eraser that filled in one flat colour could
    // not match.
    for (int y = 0; y < N; y += 2)
        for (int x = 0; x < N; ++x) stripes.mutablePixels()[(size_t(y) * N + size_t(x)) * 4] = 90;
    PaintCanvas c(UnitQuad(), stripes);
    c.Dab(red, {0, 0, 0});
    // The eraser's radius is twice the dab's, so it covers all the paint.
    c.Dab(PaintBrush{{0, 0, 0, 1}, 0.2f, 1, true}, {0, 0, 0});
    EXPECT_EQ(c.texture()->pixels(), stripes.pixels());
}

TEST_F(CanvasTest, PlacementMovesTheBrushSpace) {
    // The scale applies first and the move second: 0.2 on the quad becomes 0.4 and then 10.4 in
    // the world.
    canvas.SetLocalToWorld(glm::translate(Mat4(1), Vec3(10, 0, 0)) *
                           glm::scale(Mat4(1), Vec3(2, 2, 2)));
    EXPECT_EQ(canvas.Dab(red, {0, 0, 0}), 0) << "the quad is no longer at the origin";
    canvas.Dab(red, {10.4f, 0, 0});  // 0.2 along the quad's own x
    EXPECT_EQ(At(0.2f, 0), kRed);
    EXPECT_EQ(At(0.2f, 0.08f), kWhite) << "a 0.1 m sphere covers 0.05 of the doubled quad";

    PaintHit hit;
    ASSERT_TRUE(canvas.Raycast({{10.4f, 0.2f, -3}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-4f);
    // World (10.4, 0.2) is (0.2, 0.1) on the quad, and x + 0.5 and 0.5 - y then give (0.7, 0.4).
    EXPECT_NEAR(hit.uv.x, 0.7f, 1e-4f);
    EXPECT_NEAR(hit.uv.y, 0.4f, 1e-4f);
    EXPECT_FALSE(canvas.Raycast({{12, 0, -3}, {0, 0, 1}}, hit)) << "beside the quad";
}

// A ray along the edge two triangles share meets the mesh, wherever the mesh stands: a model far
// from the origin (the drawing screen's mannequins stand 2 km below the cities) must not let a
// stroke through the crack between its triangles.
TEST_F(CanvasTest, ARayAlongASharedEdgeMeetsTheMeshFarFromTheOrigin) {
    // Near 2000 a float moves in steps of about 0.0001 m, so rounding far from the origin is much
    // coarser than the quad's own coordinates need.
    const Vec3 places[] = {{0, 0, 0}, {0, -2000.875f, 6}, {1234.5f, 0.3f, -987.25f}};
    for (const Vec3& place : places) {
        canvas.SetLocalToWorld(glm::translate(Mat4(1), place));
        int misses = 0;
        // Points on the quad's diagonal, the edge between its two triangles.
        for (float t = -0.45f; t <= 0.45f; t += 0.01f) {
            PaintHit hit;
            const Vec3 on = place + Vec3(t, t, 0);
            // Each point is tried with a slanted ray and a straight one, both aimed exactly at the
            // shared edge.
            misses += !canvas.Raycast({on - Vec3(0.3f, 0.2f, 3) * 0.5f,
                                       glm::normalize(Vec3(0.3f, 0.2f, 3))},
                                      hit);
            misses += !canvas.Raycast({on - Vec3(0, 0, 5), {0, 0, 1}}, hit);
        }
        EXPECT_EQ(misses, 0) << place.x << " " << place.y << " " << place.z;
    }
}

TEST_F(CanvasTest, StrokeOverAUvSeamPaintsBothSides) {
    // The sphere's seam runs down +X, where u jumps from 1 back to 0.
    auto sphere = meshes::Sphere(0.5f, 24, 12);
    const int S = 128;
    PaintCanvas c(sphere, SolidTexture(S, S, 255, 255, 255));
    PaintHit hit;
    ASSERT_TRUE(c.Raycast({{2, 0, 0}, {-1, 0, 0}}, hit));
    c.Dab(red, hit.point);
    int left = 0, right = 0;  // painted texels just past u = 0 and just before u = 1
    // Eight rows by three columns make 24 texels a side. Asking for more than 10 proves paint on
    // both without relying on the exact shape of the rim.
    for (int y = S / 2 - 4; y < S / 2 + 4; ++y)
        for (int x = 0; x < 3; ++x) {
            left += TexelAt(*c.texture(), x, y) == kRed;
            right += TexelAt(*c.texture(), S - 1 - x, y) == kRed;
        }
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_EQ(TexelAt(*c.texture(), S / 2, S / 2), kWhite) << "the far side is untouched";
}

TEST(CanvasEdgeTest, UnpaintableMeshesAndBadBrushesChangeNothing) {
    Log::SetStderr(false);
    auto noUvs = UnitQuad();
    noUvs->uvs.clear();
    PaintCanvas c(noUvs, SolidTexture(8, 8, 1, 2, 3));
    EXPECT_FALSE(c.paintable());
    EXPECT_EQ(c.Dab({{1, 0, 0, 1}, 0.5f, 1, false}, {0, 0, 0}), 0);

    auto broken = UnitQuad();
    // The quad has four vertices, so 3 is the highest valid index. Two more indices complete the
    // triangle, which leaves 99 as the only thing wrong.
    broken->indices.push_back(99);  // out of range
    broken->indices.push_back(0);
    broken->indices.push_back(1);
    PaintCanvas d(broken, SolidTexture(8, 8, 1, 2, 3));
    EXPECT_FALSE(d.paintable());
    Log::SetStderr(true);

    PaintCanvas e(UnitQuad(), SolidTexture(8, 8, 1, 2, 3));
    EXPECT_EQ(e.Dab({{1, 0, 0, 1}, -1, 1, false}, {0, 0, 0}), 0);
    // Comparisons with NaN are false, so a plain test for a radius of zero or less would let it
    // through.
    EXPECT_EQ(e.Dab({{1, 0, 0, 1}, NAN, 1, false}, {0, 0, 0}), 0);
    EXPECT_EQ(e.Dab({{1, 0, 0, 1}, 0.2f, 1, false}, {NAN, 0, 0}), 0);
    // Dabs that change nothing must not leave empty states behind, or Undo would seem to do
    // nothing.
    EXPECT_EQ(e.undoStateCount(), 0u);
}

}  // namespace
}  // namespace engine::test
