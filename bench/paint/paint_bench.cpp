// Painting costs on a mannequin-sized mesh (a capsule of 24 × 16 bands, 1.8 m tall) with a
// 512 × 512 canvas: building the texel surface map (once per mesh), one brush dab, a stroke
// segment of 10 cm (about ten dabs, one frame of a quick drag), and a screen ray cast.
#include <benchmark/benchmark.h>

#include "engine/paint/paint.h"
#include "engine/render/mesh_builder.h"

namespace {
using namespace engine;

std::shared_ptr<Mesh> Mannequin() {
    return meshes::Capsule(0.25f, 1.8f, 24, 16);
}

Texture White(int n) {
    Texture t(n, n);
    std::fill(t.mutablePixels().begin(), t.mutablePixels().end(), uint8_t(255));
    return t;
}

void BM_SurfaceMapBuild(benchmark::State& state) {
    auto mesh = Mannequin();
    const int n = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(SurfaceTexels::Build(*mesh, n, n));
}
BENCHMARK(BM_SurfaceMapBuild)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_Dab(benchmark::State& state) {
    PaintCanvas canvas(Mannequin(), White(512));
    PaintBrush brush{{0.8f, 0.1f, 0.1f, 1}, float(state.range(0)) / 100.0f, 0.8f, false};
    canvas.Dab(brush, {0.25f, 0, 0});  // builds the world copies
    canvas.BeginStroke();
    float y = -0.5f;
    for (auto _ : state) {
        y = y > 0.5f ? -0.5f : y + 0.01f;
        benchmark::DoNotOptimize(canvas.Dab(brush, {0.25f, y, 0}));
    }
    canvas.EndStroke();
    state.SetLabel("radius " + std::to_string(state.range(0)) + " cm");
}
BENCHMARK(BM_Dab)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_StrokeSegment10cm(benchmark::State& state) {
    PaintCanvas canvas(Mannequin(), White(512));
    PaintBrush brush{{0.1f, 0.1f, 0.8f, 1}, 0.03f, 0.8f, false};
    canvas.BeginStroke();
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.Line(brush, {0.25f, -0.1f, 0}, {0.25f, 0, 0}));
    canvas.EndStroke();
}
BENCHMARK(BM_StrokeSegment10cm)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    PaintCanvas canvas(Mannequin(), White(512));
    PaintHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(canvas.Raycast({{2, 0.1f, 0}, {-1, 0, 0}}, hit));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
