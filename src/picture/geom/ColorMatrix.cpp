/*
 * Builds colour adjustments as 4 × 5 matrices and folds each into the single stored one through
 * concat. The adjust methods and setChannels differ only in the matrix they hand over, so none
 * touches pixels. Calls do not commute, and reset drops everything composed so far.
 */
#include "picture/geom/ColorMatrix.h"

#include <cmath>

namespace geom {

namespace {

// The default amount is NaN, which equals nothing, itself included, so only isnan can detect it.
double orRed(double amount, double red) {
    return std::isnan(amount) ? red : amount;
}

// The row of setChannels for one mask: weight 1 for every source the mask names.
void channelRow(ColorMatrix::Matrix& p, int row, int mask) {
    // Bit n of the mask stands for source n: mask 5 gives weights 1, 0, 1, 0, the sum of red and
    // blue.
    for (int source = 0; source < 4; ++source)
        p[5 * row + source] = (mask & (1 << source)) ? 1 : 0;
    p[5 * row + 4] = 0;
}

} // namespace

void ColorMatrix::reset() {
    matrix = IDENTITY;
}

void ColorMatrix::concat(const Matrix& p) {
    // The product needs its own array, because every row of n reads all the old rows of matrix.
    Matrix n{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            // The implied fifth row is 0, 0, 0, 0, 1, so p's own offset enters only the offset
            // column.
            double sum = j == 4 ? p[5 * i + 4] : 0;
            for (int k = 0; k < 4; ++k)
                sum += p[5 * i + k] * matrix[5 * k + j];
            n[5 * i + j] = sum;
        }
    }
    matrix = n;
}

void ColorMatrix::adjustBrightness(double red, double green, double blue) {
    green = orRed(green, red);
    blue = orRed(blue, red);
    concat({1, 0, 0, 0, red, 0, 1, 0, 0, green, 0, 0, 1, 0, blue, 0, 0, 0, 1, 0});
}

// The offset keeps level 128 fixed. With an amount of 0.5 the factor is 1.5 and the offset −64, so
// 200 becomes 300 − 64 = 236.
void ColorMatrix::adjustContrast(double red, double green, double blue) {
    const double cr = 1 + red;
    const double cg = 1 + orRed(green, red);
    const double cb = 1 + orRed(blue, red);
    concat({cr, 0, 0,  0, 128 * (1 - cr), 0, cg, 0, 0, 128 * (1 - cg),
            0,  0, cb, 0, 128 * (1 - cb), 0, 0,  0, 1, 0});
}

void ColorMatrix::adjustSaturation(double s) {
    // The luminance weights add up to 1, so each row adds up to t + s = 1 and greys keep their
    // level.
    const double t = 1 - s;
    const double lr = t * LUMA_R;
    const double lg = t * LUMA_G;
    const double lb = t * LUMA_B;
    concat({lr + s, lg, lb, 0, 0, lr, lg + s, lb, 0, 0, lr, lg, lb + s, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrix::adjustHue(double degrees) {
    // At 0 degrees c is 1 and s is 0, which leaves the identity. In each colour row the factors of
    // c and those of s cancel out, so equal inputs stay equal at any angle.
    const double c = std::cos(degrees * RAD);
    const double s = std::sin(degrees * RAD);
    constexpr double LR = LUMA_R;
    constexpr double LG = LUMA_G;
    constexpr double LB = LUMA_B;
    // 0.143, 0.14 and −0.283 are fixed constants of this rotation, not derived from the weights.
    concat({LR + c * (1 - LR) + s * -LR,
            LG + c * -LG + s * -LG,
            LB + c * -LB + s * (1 - LB),
            0,
            0,
            LR + c * -LR + s * 0.143,
            LG + c * (1 - LG) + s * 0.14,
            LB + c * -LB + s * -0.283,
            0,
            0,
            LR + c * -LR + s * -(1 - LR),
            LG + c * -LG + s * LG,
            LB + c * (1 - LB) + s * LB,
            0,
            0,
            0,
            0,
            0,
            1,
            0});
}

void ColorMatrix::setChannels(int red, int green, int blue, int alpha) {
    Matrix p{};
    channelRow(p, 0, red);
    channelRow(p, 1, green);
    channelRow(p, 2, blue);
    channelRow(p, 3, alpha);
    concat(p);
}

} // namespace geom
