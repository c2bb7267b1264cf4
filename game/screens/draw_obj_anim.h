#pragma once
// DrawObjAnim: slides a mannequin of the drawing screen into view.
#include "engine/core/core.h"

namespace game {

class DrawObjAnim : public engine::Component {
public:
    /// Where the slide starts and ends, in the parent's space (scene settings).
    engine::Vec3 startPos{0, 0, 0};
    engine::Vec3 endPos{0, 0, 0};

    /// Places the object at startPos and moves it to endPos over 0.5 seconds.
    void Init();
};

}  // namespace game
