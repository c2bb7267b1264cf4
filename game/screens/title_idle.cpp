/*
 * Drives the title's position and scale from two sine waves on one clock, offsetting the resting
 * position that OnEnable records.
 */
#include "game/screens/title_idle.h"

#include <cmath>

namespace game {
using namespace engine;

void TitleIdle::OnEnable() {
    time_ = 0;
    if (RectTransform* rt = gameObject()->rectTransform()) rest_ = rt->anchoredPosition();
}

void TitleIdle::OnDisable() {
    if (RectTransform* rt = gameObject()->rectTransform()) rt->SetAnchoredPosition(rest_);
}

void TitleIdle::Update() {
    time_ += Time::deltaTime();
    const float phase = time_ / period * 6.2831853f;
    if (RectTransform* rt = gameObject()->rectTransform())
        rt->SetAnchoredPosition(rest_ + Vec2(0, floatHeight * std::sin(phase)));
    // Half the phase makes one breath last two floats, 4.8 s at the default period.
    const float s = 1 + breath * std::sin(phase * 0.5f);
    transform()->SetLocalScale({s, s, 1});
}

}  // namespace game
