/*
 * Checks which freed buffers PixelPool keeps for reuse and when it lets them go. Buffers are taken
 * and given back with their size, and heldBytes, which counts what lies unused in the pool, shows
 * what was kept. The last test goes through BitmapData and the shared pool instead of a pool of
 * its own.
 */
#include "raster/PixelPool.h"
#include "raster/BitmapData.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using raster::PixelPool;
using namespace std::chrono_literals;

constexpr std::size_t PICTURE = std::size_t{4} << 20;

TEST(PixelPoolTest, AFreedPictureBufferServesTheNextOfItsSizeOnly) {
    PixelPool pool;
    void* first = pool.take(PICTURE);
    ASSERT_NE(first, nullptr);
    pool.give(first, PICTURE);
    EXPECT_EQ(pool.heldBytes(), PICTURE);
    void* other = pool.take(PICTURE + 4);
    EXPECT_NE(other, first) << "another size gets a buffer of its own";
    EXPECT_EQ(pool.take(PICTURE), first);
    EXPECT_EQ(pool.heldBytes(), 0u);
    pool.give(other, PICTURE + 4);
    pool.give(first, PICTURE);
}

TEST(PixelPoolTest, KeepsTwoOfASizeAndAtMostItsLimitInAll) {
    PixelPool pool;
    void* three[3] = {pool.take(PICTURE), pool.take(PICTURE), pool.take(PICTURE)};
    for (void* block : three)
        pool.give(block, PICTURE);
    EXPECT_EQ(pool.heldBytes(), 2 * PICTURE);

    // With two pictures already held, one block of half the limit still fits, but a second would
    // make the total the limit plus two pictures.
    constexpr std::size_t big = PixelPool::MAX_HELD_BYTES / 2;
    void* large[2] = {pool.take(big), pool.take(big)};
    for (void* block : large)
        pool.give(block, big);
    EXPECT_EQ(pool.heldBytes(), 2 * PICTURE + big) << "the second would pass the limit";
}

TEST(PixelPoolTest, SmallBuffersGoStraightBack) {
    PixelPool pool;
    void* small = pool.take(PixelPool::MIN_POOLED_BYTES - 4);
    pool.give(small, PixelPool::MIN_POOLED_BYTES - 4);
    EXPECT_EQ(pool.heldBytes(), 0u);
}

TEST(PixelPoolTest, WhatLiesUnusedForTwoSecondsGoesBack) {
    PixelPool pool;
    pool.give(pool.take(PICTURE), PICTURE);
    const PixelPool::Clock::time_point given = PixelPool::Clock::now();
    // The time is passed in, so the test need not sleep; 100 ms on either side of two seconds
    // keeps clear of the boundary.
    pool.releaseIdle(given + 1900ms);
    EXPECT_EQ(pool.heldBytes(), PICTURE);
    pool.releaseIdle(given + 2100ms);
    EXPECT_EQ(pool.heldBytes(), 0u);
}

TEST(PixelPoolTest, BitmapsOfOneSizeShareStorageOneAfterAnother) {
    // The shared pool outlives each test, so buffers left by earlier ones must go first.
    PixelPool::shared().releaseAll();
    const std::uint32_t* pixels = nullptr;
    {
        // The inner scope destroys this bitmap, and so returns its 4 MiB, before the second one
        // asks for the same size.
        raster::BitmapData first(1024, 1024);
        pixels = first.pixels();
    }
    raster::BitmapData second(1024, 1024, true, 0x12345678);
    EXPECT_EQ(second.pixels(), pixels);
    EXPECT_EQ(second.getPixel(1023, 1023), 0x12345678u) << "filled anew";
    PixelPool::shared().releaseAll();
}

} // namespace
