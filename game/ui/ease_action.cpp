/*
 * Computes easing curves that reshape a progress value, nominally 0 to 1, into another that starts
 * near 0 and ends near 1. GetEaseAction picks the formula by number and keeps no state, so calls
 * may come in any order. The two-part curves work on the doubled input u: below 1 they run the
 * accelerating half, above it the decelerating one, and the halves meet at 0.5. Back and elastic
 * curves leave the 0 to 1 range on the way, so callers must tolerate such values.
 */
#include "game/ui/ease_action.h"

#include <algorithm>
#include <cmath>

namespace game::EasyAnimation {
namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves overshoot: InBack sinks to about -0.1 near v = 0.42.
constexpr float kBack = 1.70158f;
// The larger factor makes up for the halving in InOutBack, whose dip therefore also stays near
// -0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPeriod = 0.3f;
// A quarter period puts the sine at -1 when OutElastic starts, so that -1 + 1 gives 0.
constexpr float kShift = kPeriod / 4;

// Four parabolas of equal width factor, each shifted to its own centre and raised so that
// neighbours meet at 1. For v = 0.5 the second applies: v becomes about -0.045, giving 0.0156 +
// 0.75 = 0.766.
float OutBounceOf(float v) {
    if (v < 1 / 2.75f) return 7.5625f * v * v;
    if (v < 2 / 2.75f) {
        v -= 1.5f / 2.75f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 2.625f / 2.75f;
    return 7.5625f * v * v + 0.984375f;
}

}  // namespace

// Linear and Spring clamp their input; the others trust the caller to stay within 0 to 1.
float EaseAction::GetEaseAction(int type, float v) {
    const float u = 2 * v;
    switch (type) {
        case Linear:
            return std::clamp(v, 0.0f, 1.0f);
        case Spring: {
            v = std::clamp(v, 0.0f, 1.0f);
            return (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1 - v, 2.2f) + v) *
                   (1 + 1.2f * (1 - v));
        }
        case InQuad:
            return v * v;
        case OutQuad:
            return -v * (v - 2);
        case InOutQuad: {
            if (u < 1) return 0.5f * u * u;
            // Unlike the higher powers this half shifts by 1, not 2. For v = 0.75, w is 0.5 and
            // the result 0.875.
            float w = u - 1;
            return -0.5f * (w * (w - 2) - 1);
        }
        case InCubic:
            return v * v * v;
        case OutCubic:
            // The base is negative here, which pow allows for whole exponents; the odd power keeps
            // the sign, so adding 1 suffices. OutQuart's even power loses it and has to be
            // negated.
            return std::pow(v - 1, 3.0f) + 1;
        case InOutCubic: {
            if (u < 1) return 0.5f * u * u * u;
            float w = u - 2;
            return 0.5f * (w * w * w + 2);
        }
        case InQuart:
            return std::pow(v, 4.0f);
        case OutQuart:
            return -(std::pow(v - 1, 4.0f) - 1);
        case InOutQuart: {
            if (u < 1) return 0.5f * std::pow(u, 4.0f);
            float w = u - 2;
            return -0.5f * (std::pow(w, 4.0f) - 2);
        }
        case InQuint:
            return std::pow(v, 5.0f);
        case OutQuint:
            return std::pow(v - 1, 5.0f) + 1;
        case InOutQuint: {
            if (u < 1) return 0.5f * std::pow(u, 5.0f);
            float w = u - 2;
            return 0.5f * (std::pow(w, 5.0f) + 2);
        }
        case InSine:
            return 1 - std::cos(v * kPi / 2);
        case OutSine:
            return std::sin(v * kPi / 2);
        case InOutSine:
            return -0.5f * (std::cos(kPi * v) - 1);
        case InExpo:
            return std::pow(2.0f, 10 * (v - 1));
        case OutExpo:
            return 1 - std::pow(2.0f, -10 * v);
        case InOutExpo:
            if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
        case InCirc:
            // Beyond 1 the root's argument turns negative and the result is NaN.
            return -(std::sqrt(1 - v * v) - 1);
        case OutCirc:
            return std::sqrt(1 - (v - 1) * (v - 1));
        case InOutCirc: {
            if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
            float w = u - 2;
            return 0.5f * (std::sqrt(1 - w * w) + 1);
        }
        case InBounce:
            return 1 - OutBounceOf(1 - v);
        case OutBounce:
            return OutBounceOf(v);
        case InOutBounce:
            if (v < 0.5f) return 0.5f * (1 - OutBounceOf(1 - 2 * v));
            return 0.5f * OutBounceOf(2 * v - 1) + 0.5f;
        case InBack:
            return v * v * ((kBack + 1) * v - kBack);
        case OutBack: {
            float w = v - 1;
            return w * w * ((kBack + 1) * w + kBack) + 1;
        }
        case InOutBack: {
            if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            float w = u - 2;
            return 0.5f * (w * w * ((kBackInOut + 1) * w + kBackInOut) + 2);
        }
        case InElastic:
            // The ends are pinned because the formula misses 0 by about 0.0005 there.
            if (v == 0) return 0;
            if (v == 1) return 1;
            return -std::pow(2.0f, 10 * (v - 1)) * std::sin((v - 1 - kShift) * 2 * kPi / kPeriod);
        case OutElastic:
            if (v == 0) return 0;
            if (v == 1) return 1;
            return std::pow(2.0f, -10 * v) * std::sin((v - kShift) * 2 * kPi / kPeriod) + 1;
        case InOutElastic: {
            if (v == 0) return 0;
            if (u == 2) return 1;
            float w = u - 1;
            if (u < 1)
                return -0.5f * std::pow(2.0f, 10 * w) * std::sin((w - kShift) * 2 * kPi / kPeriod);
            return 0.5f * std::pow(2.0f, -10 * w) * std::sin((w - kShift) * 2 * kPi / kPeriod) + 1;
        }
        default:
            return v;
    }
}

}  // namespace game::EasyAnimation
