#pragma once
// TitleIdle: the title's idle animation: a slow float and a gentle breath. Disabling it puts the
// title back where it rests.
#include "engine/core/core.h"

namespace game {

class TitleIdle : public engine::Component {
public:
    float floatHeight = 14;  ///< canvas units up and down. = 14
    float breath = 0.025f;   ///< scale change either way. = 0.025
    float period = 2.4f;     ///< seconds of one float. = 2.4

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Vec2 rest_{0, 0};
    float time_ = 0;
};

}  // namespace game
