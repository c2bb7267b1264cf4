// The user interface's CPU costs, headless: laying out and rasterising text (what a changed
// label costs), and one frame of the three-column gallery (about 130 graphics, every text cached):
// the canvas walk that fills the draw list, and the raycast of a press.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui_gallery/ui_gallery.h"
#include "engine/ui/ui.h"

namespace {
using namespace engine;

const char* kTexts[] = {
    "Find the target in the crowd, then take the shot before the time runs out.",
    "Найдите цель в толпе и сделайте точный выстрел, пока не вышло время.",
    "在人群中找到目标，在时间用完之前开枪射击。",
};

TextLayoutSettings Body() {
    TextLayoutSettings s;
    s.pixelSize = 44;
    s.boxWidth = 900;
    s.boxHeight = 1000;
    return s;
}

void BM_LayoutParagraph(benchmark::State& state) {
    const char* text = kTexts[state.range(0)];
    LayoutText(text, Body());  // fonts opened outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, Body()));
}
BENCHMARK(BM_LayoutParagraph)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndRasteriseParagraph(benchmark::State& state) {
    const char* text = kTexts[state.range(0)];
    LayoutText(text, Body());
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseText(LayoutText(text, Body())));
}
BENCHMARK(BM_LayoutAndRasteriseParagraph)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

class GalleryFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        Canvas::SetScreenSize(1080, 1920);
        scene = std::make_unique<Scene>();
        BuildUiGallery(*scene);
        scene->RunFrame(1 / 60.0f);
        canvas = Canvas::ActiveCanvases().front();
        UiDrawList warm;
        canvas->BuildDrawList(warm);  // every text rendered once
    }
    void TearDown(const benchmark::State&) override { scene.reset(); }
    std::unique_ptr<Scene> scene;
    Canvas* canvas = nullptr;
};

BENCHMARK_DEFINE_F(GalleryFixture, BuildDrawList)(benchmark::State& state) {
    UiDrawList list;
    for (auto _ : state) {
        list.Clear();
        canvas->BuildDrawList(list);
    }
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["commands"] = double(list.commands.size());
}
BENCHMARK_REGISTER_F(GalleryFixture, BuildDrawList)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(GalleryFixture, RaycastAll)(benchmark::State& state) {
    size_t hits = 0;
    for (auto _ : state) hits = EventSystem::RaycastAll({540, 900}).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK_REGISTER_F(GalleryFixture, RaycastAll)->Unit(benchmark::kMicrosecond);

}  // namespace
