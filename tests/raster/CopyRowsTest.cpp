#include "raster/CopyRows.h"
#include "raster/ThreadPool.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace raster {
namespace {

// The rows copied by the workers must be what copyPixels makes: the same pixels into a
// transparent target, alpha 255 into an opaque one, and a target of another size as copyPixels
// clips it.
TEST(CopyRows, CopiesAsCopyPixelsDoes) {
    const auto source = fixtures::noiseBitmap(523, 389, 17, true);
    const struct {
        const char* name;
        int width, height;
        bool transparent;
    } cases[] = {
        {"transparent", 523, 389, true}, {"opaque", 523, 389, false}, {"other size", 300, 400, true}};
    ThreadPool::setThreadCount(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapData expected(c.width, c.height, c.transparent, 0xFF102030u);
        expected.copyPixels(*source);
        BitmapData copied(c.width, c.height, c.transparent, 0xFF102030u);
        const auto version = copied.version();
        copyRows(copied, *source);
        EXPECT_TRUE(fixtures::samePixels(copied, expected));
        EXPECT_GT(copied.version(), version);
    }
    ThreadPool::setThreadCount(0);
}

} // namespace
} // namespace raster
