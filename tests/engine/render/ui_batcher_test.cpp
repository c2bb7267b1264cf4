// The user-interface batcher without GL: which commands share a draw, and the index order.
#include "engine/render/ui_batcher.h"

#include <gtest/gtest.h>

namespace engine::detail {
namespace {

void Quad(UiDrawList& list, float x0, float y0, float x1, float y1,
          const std::shared_ptr<Texture>& tex = nullptr) {
    Vec2 c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    list.AddQuad(tex, c, {0, 0}, {1, 1}, 0xFFFFFFFFu);
}

// The first vertex of each quad in drawing order (quads are 4 vertices, 6 indices).
std::vector<uint32_t> QuadOrder(const UiBatcher& b) {
    std::vector<uint32_t> order;
    for (size_t i = 0; i < b.indices().size(); i += 6) order.push_back(b.indices()[i] / 4);
    return order;
}

TEST(UiBatcherTest, PanelsAndLabelsGroupByTextureInListOrderUnlessAnOverlapHoldsThemBack) {
    auto a = std::make_shared<Texture>(2, 2), b = std::make_shared<Texture>(2, 2);
    UiDrawList list;
    Quad(list, 0, 0, 100, 100);  // 0: backdrop under everything
    for (int i = 0; i < 3; ++i) {
        const float x = float(i) * 30;
        Quad(list, x, 0, x + 20, 20);                      // 1, 3, 5: plates
        Quad(list, x + 2, 2, x + 18, 18, i == 1 ? b : a);  // 2, 4, 6: labels on them
    }
    UiBatcher batcher;
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 3u);
    EXPECT_EQ(batcher.batches()[0].texture, nullptr);
    EXPECT_EQ(batcher.batches()[1].texture, a.get());
    EXPECT_EQ(batcher.batches()[2].texture, b.get());
    EXPECT_EQ(QuadOrder(batcher), (std::vector<uint32_t>{0, 1, 3, 5, 2, 6, 4}));

    // A plate over the first label cannot join the plates drawn before that label.
    Quad(list, 5, 5, 10, 10);
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 4u);
    EXPECT_EQ(QuadOrder(batcher), (std::vector<uint32_t>{0, 1, 3, 5, 2, 6, 4, 7}));
}

TEST(UiBatcherTest, ClipRectsKeepDrawsApartAndCommandsClippedAwayAreLeftOut) {
    UiDrawList list;
    list.SetClip(true, 0, 0, 50, 50);
    Quad(list, 0, 0, 10, 10);
    list.SetClip(true, 60, 0, 50, 50);
    Quad(list, 60, 0, 70, 10);
    list.SetClip(true, 0, 0, 0, 0);  // an empty scroll view
    Quad(list, 0, 20, 10, 30);
    list.SetClip(true, 200, 200, 10, 10);  // outside the quad
    Quad(list, 20, 20, 30, 30);
    list.SetClip(true, 0, 0, 50, 50);
    Quad(list, 20, 0, 30, 10);  // joins the first
    UiBatcher batcher;
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(batcher.batches()[0].command->clipX, 0);
    EXPECT_EQ(batcher.batches()[1].command->clipX, 60);
    EXPECT_EQ(QuadOrder(batcher), (std::vector<uint32_t>{0, 4, 1}));
}

}  // namespace
}  // namespace engine::detail
