/*
 * Checks how fills and copies clip, how an opaque bitmap stores alpha, how writes are counted and
 * that a bitmap can be copied onto itself. The self-copy suite runs once per shift and compares
 * with a copy made from an untouched clone.
 */
#include "raster/BitmapData.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace raster {
namespace {

TEST(BitmapDataFill, FillRectWritesOnlyTheClippedArea) {
    BitmapData bitmap(4, 3);
    // The rectangle reaches to column 6 and row 5, so only columns 2 and 3 of rows 1 and 2 are
    // left.
    bitmap.fillRect({2, 1, 5, 5}, 0x80112233);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.getPixel(x, y), (x >= 2 && y >= 1) ? 0x80112233u : 0u) << x << "," << y;
}

TEST(BitmapDataFill, OpaqueBitmapKeepsAlpha255) {
    BitmapData bitmap(2, 2, false);
    bitmap.fill(0x00445566);
    EXPECT_EQ(bitmap.getPixel(1, 1), 0xFF445566u);
    auto source = fixtures::noiseBitmap(2, 2);
    bitmap.copyPixels(*source);
    EXPECT_EQ(bitmap.getPixel(0, 1), source->getPixel(0, 1) | 0xFF000000u);
}

TEST(BitmapDataFill, WritesCountAsChanges) {
    BitmapData bitmap(2, 2);
    const auto before = bitmap.version();
    bitmap.fill(1);
    bitmap.fillRect({5, 5, 1, 1}, 1); // entirely outside: nothing written
    EXPECT_EQ(bitmap.version(), before + 1);
}

TEST(BitmapDataCopyPixels, CopiesARectangleToAPointClippedByBothBitmaps) {
    auto source = fixtures::noiseBitmap(5, 5);
    BitmapData target(4, 4);
    // Of the three columns, −1 is missing in the source and 1 would land at target column 4, so
    // one remains. Source rows 2 to 4 land on rows 1 to 3.
    target.copyPixels(*source, {-1, 2, 3, 9}, {2, 1});
    // Source column −1 does not exist, so the copy starts at source (0, 2) → target (3, 1).
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool copied = x == 3 && y >= 1;
            EXPECT_EQ(target.getPixel(x, y), copied ? source->getPixel(0, y + 1) : 0u) << x << "," << y;
        }
    }
}

struct Shift {
    int dx;
    int dy;
};

void PrintTo(const Shift& shift, std::ostream* os) {
    *os << "by (" << shift.dx << ", " << shift.dy << ")";
}

// "Right2Up1": where the copy lands, relative to where it comes from.
std::string shiftName(const testing::TestParamInfo<Shift>& info) {
    const auto part = [](int by, const char* less, const char* more) {
        // A zero shift adds nothing to the name: {0, -2} becomes Up2.
        return by == 0 ? std::string() : (by < 0 ? less : more) + std::to_string(std::abs(by));
    };
    return part(info.param.dx, "Left", "Right") + part(info.param.dy, "Up", "Down");
}

class CopyWithinOneBitmap : public testing::TestWithParam<Shift> {};

TEST_P(CopyWithinOneBitmap, MatchesCopyingFromASnapshot) {
    auto bitmap = fixtures::noiseBitmap(9, 7);
    const auto snapshot = bitmap->clone();
    auto expected = bitmap->clone();
    // The area spans columns 2 to 6 and rows 2 to 5. Shifted by at most two it overlaps itself, so
    // a copy in the wrong direction would read pixels it has already written.
    const Rect area{2, 2, 5, 4};
    const Point to{area.x + GetParam().dx, area.y + GetParam().dy};
    expected->copyPixels(*snapshot, area, to);
    bitmap->copyPixels(*bitmap, area, to);
    EXPECT_TRUE(fixtures::samePixels(*bitmap, *expected));
}

INSTANTIATE_TEST_SUITE_P(Overlaps, CopyWithinOneBitmap,
                         testing::Values(Shift{1, 1}, Shift{-1, -1}, Shift{2, -1}, Shift{-2, 1}, Shift{0, 2},
                                         Shift{0, -2}, Shift{1, 0}, Shift{-1, 0}),
                         shiftName);

} // namespace
} // namespace raster
