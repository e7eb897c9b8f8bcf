#pragma once

namespace platform::motion {

// Maps the elapsed fraction t of a tween (0 to 1) to its progress (0 at the start, 1 at the end).
using EasingFunction = double (*)(double t);

namespace easing {

double linear(double t);
// t·(2 − t)
double quadraticOut(double t);
// 1 − (1 − t)⁴
double quarticOut(double t);
// Penner's back ease-out, s = 1.70158: 1 + (s + 1)(t − 1)³ + s(t − 1)²; overshoots a little.
double backOut(double t);

} // namespace easing
} // namespace platform::motion
