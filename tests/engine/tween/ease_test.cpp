// The easing curves against the classic (time, begin, change, duration) forms of the same
// equations, written out separately here so that a slip in either shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/tween.h"

using engine::Ease;
using engine::EaseValue;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each takes t (elapsed), b (begin), c (change), d (duration).
double OutQuad(double t, double b, double c, double d) {
    // From 0 to 1 over one second this is t * (2 - t), which gives 0.75 at t = 0.5.
    t /= d;
    return -c * t * (t - 2) + b;
}
double InOutCubic(double t, double b, double c, double d) {
    // Time now runs from 0 to 2, one unit for each half. At exactly 1 the second branch takes over
    // with t = -1 and gives c / 2 + b, where the first half ends.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}
double InOutSine(double t, double b, double c, double d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}
double InExpo(double t, double b, double c, double d) {
    // Without the special case the curve would begin at 2^-10 of the change, about 0.001, instead
    // of at b.
    return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
double OutBack(double t, double b, double c, double d) {
    const double s = 1.70158;
    // With t now running from -1 to 0, the curve passes its end value once (s + 1) * t + s turns
    // positive, at about 0.37 of the duration, and then falls back to it.
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double OutElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    t /= d;
    // The formula alone would stop short of exact: at t = 1 the sine is 0.5 and the decay 2^-10,
    // leaving about 0.0005 of the change.
    if (t == 1) return b + c;
    // The period p is in seconds, which is why the sine multiplies the fraction t by d again. The
    // quarter-period shift s makes the sine start at -1, cancelling c at time zero.
    double p = d * 0.3, s = p / 4;
    return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double OutBounce(double t, double b, double c, double d) {
    // Four parabolas share the factor 7.5625, which is 2.75 squared, so each reaches the end value
    // where it meets the next: 7.5625 * (1 / 2.75)^2 = 1, then 0.25 + 0.75 = 1.
    t /= d;
    if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
double InBounce(double t, double b, double c, double d) {
    // InBounce is OutBounce run backwards and flipped. The inner call begins at 0 so that b is
    // added only once.
    return c - OutBounce(d - t, 0, c, d) + b;
}
double InOutQuart(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}
double InCirc(double t, double b, double c, double d) {
    t /= d;
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double OutQuint(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}

struct Case {
    Ease ease;
    const char* name;
    std::function<double(double, double, double, double)> classic;
};

TEST(EaseTest, MatchesTheClassicEquations) {
    const Case cases[] = {
        {Ease::OutQuad, "OutQuad", OutQuad},          {Ease::InOutCubic, "InOutCubic", InOutCubic},
        {Ease::InOutSine, "InOutSine", InOutSine},    {Ease::InExpo, "InExpo", InExpo},
        {Ease::OutBack, "OutBack", OutBack},          {Ease::OutElastic, "OutElastic", OutElastic},
        {Ease::OutBounce, "OutBounce", OutBounce},    {Ease::InBounce, "InBounce", InBounce},
        {Ease::InOutQuart, "InOutQuart", InOutQuart}, {Ease::InCirc, "InCirc", InCirc},
        {Ease::OutQuint, "OutQuint", OutQuint},
    };
    // A duration of 2 s from 3 to 7 checks that the curve is a pure function of the fraction.
    const double b = 3, c = 4, d = 2;
    for (const Case& k : cases) {
        for (double t : {0.0, 0.1, 0.25, 0.4, 0.5, 0.63, 0.75, 0.9, 1.0}) {
            // Here t is a fraction, while the classic forms want seconds: 0.25 becomes 0.5 s of 2
            // s.
            double expected = k.classic(t * d, b, c, d);
            double got = b + c * EaseValue(k.ease, float(t));
            // The change is 4, so this tolerance allows the curve itself an error of 5e-5.
            EXPECT_NEAR(got, expected, 2e-4) << k.name << " at t=" << t;
        }
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    // This walk relies on the enum being contiguous from Linear to InOutBounce; a curve placed
    // outside that range would go unchecked.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        Ease ease = Ease(e);
        EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-5) << e;
        EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-5) << e;
        // Exact equality is right here: time outside [0, 1] must give the very value of the nearer
        // end.
        EXPECT_EQ(EaseValue(ease, -1), EaseValue(ease, 0)) << e;
        EXPECT_EQ(EaseValue(ease, 2), EaseValue(ease, 1)) << e;
    }
    // Overshooting curves do leave [0, 1].
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
}

}  // namespace
