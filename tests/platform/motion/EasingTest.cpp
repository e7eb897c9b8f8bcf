/*
 * Compares easing curves with known values: each case pairs a function with an elapsed fraction
 * and the progress it must return, and one parameterized test checks them all within 1e-9.
 */
#include "platform/motion/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace platform::motion {
namespace {

struct EasingCase {
    const char* name;
    EasingFunction easing;
    double t;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EasingCase; otherwise parameters are printed as raw bytes.
void PrintTo(const EasingCase& c, std::ostream* os) {
    *os << c.name << " at " << c.t;
}

class EasingTest : public testing::TestWithParam<EasingCase> {};

TEST_P(EasingTest, MapsElapsedFractionToProgress) {
    const EasingCase& c = GetParam();
    EXPECT_NEAR(c.easing(c.t), c.expected, 1e-9) << c.name << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTest,
    testing::Values(EasingCase{"linear", easing::linear, 0.3, 0.3},
                    EasingCase{"quadraticOut", easing::quadraticOut, 0, 0},
                    EasingCase{"quadraticOut", easing::quadraticOut, 0.5, 0.75},
                    EasingCase{"quadraticOut", easing::quadraticOut, 1, 1},
                    EasingCase{"quarticOut", easing::quarticOut, 0.5, 0.9375},
                    EasingCase{"quarticOut", easing::quarticOut, 1, 1},
                    EasingCase{"backOut", easing::backOut, 0, 0},
                    // 1 + 2.70158·(−0.5)³ + 1.70158·(−0.5)² overshoots past the end value.
                    EasingCase{"backOut", easing::backOut, 0.5, 1.0876975},
                    EasingCase{"backOut", easing::backOut, 1, 1}),
    [](const auto& info) {
        // Test names must be unique and alphanumeric, so the fraction becomes a whole percentage:
        // 0.3 gives linearAt30Percent.
        return info.param.name + std::string("At") + std::to_string(std::lround(info.param.t * 100)) +
               "Percent";
    });

} // namespace
} // namespace platform::motion
