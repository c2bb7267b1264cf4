#pragma once
// GridFlow: places its object's children in rows, left to right and top to bottom, in sibling
// order, from the top-left corner: what a grid layout does in a scene file. Children added
// later (copies of a list's first cell) take their place on the next frame, or at once with
// Arrange().
#include "engine/core/core.h"

namespace game::scene {

class GridFlow : public engine::Component {
public:
    /// Children per row. [Limit: >= 1] = 3
    int columns = 3;
    /// Size of one child, canvas units. = (280, 280)
    engine::Vec2 cell{280, 280};
    /// Space between neighbours, canvas units. = (26, 26)
    engine::Vec2 gap{26, 26};

    void OnEnable() override { Arrange(); }
    void LateUpdate() override;
    void Arrange();

private:
    int arranged_ = -1;
};

}  // namespace game::scene
