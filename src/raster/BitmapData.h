#pragma once

#include "raster/PixelPool.h"
#include "raster/Point.h"
#include "raster/Rect.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace raster {

// An RGBA picture: width × height pixels 0xAARRGGBB, unpremultiplied, row-major, no padding
// (the memory layout of QImage::Format_ARGB32). An opaque bitmap keeps every alpha at 255.
// version() grows on every write so a display re-uploads only what changed; lock() holds that
// back during a multi-step write and unlock() publishes it once.
class BitmapData {
public:
    // Every pixel starts as fillColor; an opaque bitmap forces the fill's alpha to 255.
    // Sizes below 1 are raised to 1.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0x00000000);
    // New: a bitmap whose pixels are left unset, like std::make_unique_for_overwrite, for a
    // primitive that writes every pixel before anything reads one; it spares a pass over memory.
    static std::shared_ptr<BitmapData> forOverwrite(int width, int height, bool transparent);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    std::size_t pixelCount() const { return pixels_.size(); }
    Rect rect() const { return {0, 0, width_, height_}; }

    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    // Out-of-range reads give 0 and out-of-range writes are ignored.
    std::uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);

    // New: a bitmap with the same size, flag and pixels.
    std::shared_ptr<BitmapData> clone() const;

    // In place: every pixel, or those of the rectangle that lie inside the bitmap, becomes argb
    // (with alpha 255 on an opaque bitmap).
    void fill(std::uint32_t argb);
    void fillRect(const Rect& area, std::uint32_t argb);

    // Target from source: the source's pixels inside sourceRect are copied unchanged to the
    // rectangle of the same size whose top-left corner is destPoint; whatever falls outside
    // either bitmap is skipped. The source may be this bitmap, the two areas overlapping.
    // An opaque target keeps alpha 255.
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint);
    // Target from source: the whole source to the top-left corner.
    void copyPixels(const BitmapData& source) { copyPixels(source, source.rect(), {0, 0}); }

    std::uint64_t version() const { return version_; }
    // Call after writing through pixels() or row().
    void markChanged();
    void lock();
    void unlock();

    // Pixel storage of more pixels than this fails with std::bad_alloc, as exhausted memory
    // would. Unlimited unless lowered; tests lower it to reach the code that copes with a
    // picture that cannot be had, which a real machine rarely lets a test provoke.
    static std::size_t pixelLimit() { return pixelLimit_; }
    static void setPixelLimit(std::size_t pixels) { pixelLimit_ = pixels; }

private:
    // Takes its storage from the pixel pool and default-initialises on resize, so that
    // forOverwrite leaves the pixels unset.
    template <typename T> struct Allocator : std::allocator<T> {
        template <typename U> struct rebind { using other = Allocator<U>; };
        T* allocate(std::size_t count) {
            if (count > pixelLimit_ || count > std::numeric_limits<std::size_t>::max() / sizeof(T))
                throw std::bad_alloc();
            void* block = PixelPool::shared().take(count * sizeof(T));
            if (!block)
                throw std::bad_alloc();
            return static_cast<T*>(block);
        }
        void deallocate(T* block, std::size_t count) { PixelPool::shared().give(block, count * sizeof(T)); }
        template <typename U, typename... Args> void construct(U* place, Args&&... args) {
            if constexpr (sizeof...(Args) == 0)
                ::new (static_cast<void*>(place)) U;
            else
                ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    struct Unset {};
    BitmapData(int width, int height, bool transparent, Unset);

    // Read on every thread that makes bitmaps, the import's worker included.
    static inline std::atomic<std::size_t> pixelLimit_{std::numeric_limits<std::size_t>::max()};

    int width_;
    int height_;
    bool transparent_;
    std::vector<std::uint32_t, Allocator<std::uint32_t>> pixels_;
    std::uint64_t version_ = 0;
    int lockDepth_ = 0;
    bool changedWhileLocked_ = false;
};

using BitmapPtr = std::shared_ptr<BitmapData>;

} // namespace raster
