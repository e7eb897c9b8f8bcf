/*
 * Plain polynomials that keep no state and do not clamp t.
 */
#include "platform/motion/Easing.h"

namespace platform::motion::easing {

double linear(double t) {
    return t;
}

double quadraticOut(double t) {
    return t * (2 - t);
}

double quarticOut(double t) {
    const double u = 1 - t;
    return 1 - u * u * u * u;
}

double backOut(double t) {
    constexpr double s = 1.70158;
    const double u = t - 1;
    // At t = 0.5 this is about 1.088, already past the end.
    return 1 + (s + 1) * u * u * u + s * u * u;
}

} // namespace platform::motion::easing
