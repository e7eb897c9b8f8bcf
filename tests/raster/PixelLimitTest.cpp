/*
 * Checks that constructing, cloning and resampling throw std::bad_alloc once a bitmap would exceed
 * the pixel limit in force.
 */
#include "support/PixelLimit.h"
#include "raster/BitmapData.h"
#include "raster/ResampleBilinear.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using raster::BitmapData;

TEST(PixelLimit, EveryWayOfMakingABitmapOverTheLimitFailsAsExhaustedMemoryDoes) {
    const BitmapData large(20, 10);
    // Set after the 200-pixel bitmap exists; 15 × 10 meets the limit exactly and still passes.
    const PixelLimit limit(150);
    EXPECT_NO_THROW(BitmapData(15, 10));
    EXPECT_THROW(BitmapData(16, 10), std::bad_alloc);
    EXPECT_THROW(BitmapData::forOverwrite(16, 10, true), std::bad_alloc);
    EXPECT_THROW(large.clone(), std::bad_alloc);
    EXPECT_THROW(raster::resampleBilinear(BitmapData(10, 10), 40, 40), std::bad_alloc);
    EXPECT_NO_THROW(raster::resampleBilinear(large, 10, 10));
}

} // namespace
