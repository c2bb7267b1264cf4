/*
 * Compares the game's single-precision easing curves with double-precision reference formulas. The
 * table pairs a curve type with its reference, and one test samples all pairs at fixed points
 * between 0 and 1. Spring is not in the table; the second test covers it, along with the end
 * points of types 0 to 31, clamping and types outside that range.
 */
#include "game/ui/ease_action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace game::EasyAnimation;

namespace {

// Written independently, in double precision and in the closed forms commonly published for
// these curves, so a slip in the game's own formulas shows up here.
const double PI = std::acos(-1.0);
// Four parabolas that meet at height 1. At x = 1/2.75 the first gives 7.5625 / 7.5625 = 1 and the
// second gives 0.25 + 0.75 = 1. The added constants are the low points of the later bounces, and
// the last arc ends at 0.015625 + 0.984375 = 1.
double OutBounceRef(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    auto sq = [](double a) { return a * a; };
    if (x < 2 / d1) return n1 * sq(x - 1.5 / d1) + 0.75;
    if (x < 2.5 / d1) return n1 * sq(x - 2.25 / d1) + 0.9375;
    return n1 * sq(x - 2.625 / d1) + 0.984375;
}
// c3 is c1 + 1 so that InBack ends at c3 - c1 = 1. The elastic curves multiply c4 by 10x, which
// makes one wave 0.3 long in x. PI must stay defined above this line, since c4 is computed from
// it.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * PI / 3;

struct Curve {
    EaseActionMethod type;
    std::function<double(double)> ref;
};

const Curve kCurves[] = {
    {Linear, [](double x) { return x; }},
    {InQuad, [](double x) { return x * x; }},
    {OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {InCubic, [](double x) { return x * x * x; }},
    {OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {InOutCubic,
     [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {InQuart, [](double x) { return std::pow(x, 4); }},
    {OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {InQuint, [](double x) { return std::pow(x, 5); }},
    {OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {InSine, [](double x) { return 1 - std::cos(x * PI / 2); }},
    {OutSine, [](double x) { return std::sin(x * PI / 2); }},
    {InOutSine, [](double x) { return -(std::cos(PI * x) - 1) / 2; }},
    {InExpo, [](double x) { return std::pow(2, 10 * x - 10); }},
    {OutExpo, [](double x) { return 1 - std::pow(2, -10 * x); }},
    {InOutExpo,
     [](double x) {
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {OutCirc, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {InOutCirc,
     [](double x) {
         return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
    {OutBounce, OutBounceRef},
    {InOutBounce,
     [](double x) {
         // Each half is a half-size bounce, the first one mirrored. At x = 0.25 OutBounceRef(0.5)
         // is 0.765625, giving (1 - 0.765625) / 2 = 0.1171875.
         return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2;
     }},
    {InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {OutBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {InOutBack,
     [](double x) {
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {InElastic,
     [](double x) {
         // The case for 0 is needed: the formula alone would give about -0.0005 there, which is
         // outside the test's tolerance.
         return x == 0   ? 0
                : x == 1 ? 1
                         : -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {OutElastic,
     [](double x) {
         // Here the end needs the exact case, as the formula would give about 1.0005 at x = 1.
         return x == 0 ? 0 : x == 1 ? 1 : std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    // The in-out elastic here keeps the 0.3 period on both halves.
    {InOutElastic,
     [](double x) {
         // Written as 0.0 and 1.0 because the lambda's returns must all deduce to double.
         if (x == 0) return 0.0;
         if (x == 1) return 1.0;
         double w = 2 * x - 1;
         double s = std::sin((w * 10 - 0.75) * c4);
         return x < 0.5 ? -0.5 * std::pow(2, 10 * w) * s : 0.5 * std::pow(2, -10 * w) * s + 1;
     }},
};

TEST(EaseActionTest, EveryCurveMatchesAnIndependentFormulaAcrossItsRange) {
    for (const Curve& c : kCurves) {
        // The points include both ends and the 0.5 join of the in-out curves, and they land on all
        // four arcs of the bounce.
        for (double x : {0.0, 0.05, 0.1, 0.25, 0.3, 0.45, 0.5, 0.55, 0.7, 0.75, 0.9, 0.95, 1.0}) {
            EXPECT_NEAR(EaseAction::GetEaseAction(c.type, float(x)), c.ref(x), 2e-4)
                << "type " << c.type << " at " << x;
        }
    }
}

TEST(EaseActionTest, EndsAndSpecialCases) {
    for (int t = 0; t <= 31; ++t) {
        // The tolerance has to be this wide because the exponential curves do not quite reach
        // their ends: 1 - 2^-10 is about 0.99902.
        EXPECT_NEAR(EaseAction::GetEaseAction(t, 1), 1, 1e-3) << t;
        if (t != Spring) {
            EXPECT_NEAR(EaseAction::GetEaseAction(t, 0), 0, 1e-3) << t;
        }
    }
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(Linear, 1.7f), 1.0f) << "linear clamps";
    // Types just outside 0 to 31 hand the input back unchanged.
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(32, 0.37f), 0.37f);
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(-1, 0.37f), 0.37f);
    // Spring overshoots on the way and settles at 1.
    double v = 0.5,
           spring = (std::sin(v * PI * (0.2 + 2.5 * v * v * v)) * std::pow(1 - v, 2.2) + v) *
                    (1 + 1.2 * (1 - v));
    // The reference comes to about 1.05 here, already past the end value halfway through.
    EXPECT_NEAR(EaseAction::GetEaseAction(Spring, 0.5f), spring, 1e-4);
    EXPECT_NEAR(EaseAction::GetEaseAction(Spring, 0), 0, 1e-6);
}

}  // namespace
