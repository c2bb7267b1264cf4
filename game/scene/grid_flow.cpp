/*
 * Gives each child a fixed place from its sibling index, and does so again once the child count
 * differs from the last pass.
 */
#include "game/scene/grid_flow.h"

#include <algorithm>

#include "engine/ui/ui.h"

namespace game::scene {
using namespace engine;

void GridFlow::LateUpdate() {
    if (transform()->childCount() != arranged_) Arrange();
}

void GridFlow::Arrange() {
    const int cols = std::max(1, columns);
    const auto& kids = transform()->children();
    for (int i = 0; i < int(kids.size()); ++i) {
        RectTransform* rt = kids[size_t(i)]->gameObject()->rectTransform();
        if (!rt) continue;
        // With the defaults child 4 is column 1, row 1, centred at (446, -446).
        const float x = float(i % cols) * (cell.x + gap.x) + cell.x / 2;
        const float y = -float(i / cols) * (cell.y + gap.y) - cell.y / 2;
        ui::SetRect(rt, {0, 1}, {0, 1}, {x, y}, cell);
    }
    arranged_ = int(kids.size());
}

}  // namespace game::scene
