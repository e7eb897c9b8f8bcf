#pragma once

#include "raster/PixelPool.h"

#include <cstddef>
#include <new>

namespace raster {

// A standard allocator over the shared pixel pool, for picture-size containers outside bitmaps
// (channel planes): a freed buffer goes to the next one of its size, already faulted in, and big
// ones get huge pages, so a fresh plane costs next to nothing more than one in use.
template <typename T> class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <typename U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* block = PixelPool::shared().take(count * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        PixelPool::shared().give(block, count * sizeof(T));
    }

    template <typename U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace raster
