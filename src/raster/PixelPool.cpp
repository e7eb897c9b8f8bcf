/*
 * Hands out raw pixel blocks and keeps large returned ones for reuse. take() looks for a held
 * block of exactly the requested size and otherwise allocates; give() holds the block if the
 * limits allow and otherwise frees it. Held blocks leave through take() or releaseWhere(), which
 * serves both release methods and, through releaseAll(), the destructor. The mutex guards the list
 * and its byte total, which change together.
 */
#include "raster/PixelPool.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace raster {

namespace {

std::size_t roundUp(std::size_t bytes, std::size_t step) {
    return (bytes + step - 1) / step * step;
}

} // namespace

PixelPool::~PixelPool() {
    releaseAll();
}

PixelPool& PixelPool::shared() {
    // Never destroyed: bitmaps held by other statics may be freed after it would have been.
    static PixelPool* const pool = new PixelPool;
    return *pool;
}

void* PixelPool::take(std::size_t bytes) {
    if (bytes >= MIN_POOLED_BYTES) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The match is exact, so subtracting bytes below removes just what give() added.
        const auto same =
            std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.bytes == bytes; });
        if (same != held_.end()) {
            void* block = same->block;
            heldBytes_ -= bytes;
            held_.erase(same);
            return block;
        }
    }
    return allocate(bytes);
}

void PixelPool::give(void* block, std::size_t bytes) {
    if (!block)
        return;
    if (bytes >= MIN_POOLED_BYTES) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto ofSize =
            std::count_if(held_.begin(), held_.end(), [&](const Held& h) { return h.bytes == bytes; });
        // Both limits apply: of two 48,000,000-byte buffers the second is freed, as 96,000,000
        // exceeds 67,108,864.
        if (ofSize < MAX_PER_SIZE && heldBytes_ + bytes <= MAX_HELD_BYTES) {
            held_.push_back({block, bytes, Clock::now()});
            heldBytes_ += bytes;
            return;
        }
    }
    free(block);
}

void PixelPool::releaseIdle(Clock::time_point now) {
    releaseWhere([&](const Held& h) { return now - h.since >= IDLE_RELEASE; });
}

void PixelPool::releaseAll() {
    releaseWhere([](const Held&) { return true; });
}

template <typename Predicate> void PixelPool::releaseWhere(Predicate release) {
    std::vector<void*> released;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Kept blocks move to the front in their old order, leaving the released ones as one tail
        // to erase.
        const auto kept =
            std::stable_partition(held_.begin(), held_.end(), [&](const Held& h) { return !release(h); });
        for (auto it = kept; it != held_.end(); ++it) {
            released.push_back(it->block);
            heldBytes_ -= it->bytes;
        }
        held_.erase(kept, held_.end());
    }
    // Outside the lock: giving pages back to the system takes a while.
    for (void* block : released)
        free(block);
}

std::size_t PixelPool::heldBytes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return heldBytes_;
}

void* PixelPool::allocate(std::size_t bytes) {
    // malloc(0) may return null, which a caller would take for memory running out.
    if (bytes < MIN_HUGE_BYTES)
        return std::malloc(std::max<std::size_t>(bytes, 1));
    // aligned_alloc wants a multiple of the alignment: 9 MiB becomes 10 MiB.
    const std::size_t rounded = roundUp(bytes, HUGE_PAGE_BYTES);
    void* block = std::aligned_alloc(HUGE_PAGE_BYTES, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Where the kernel offers huge pages only on request, a picture faults in 2 MiB at a time
    // instead of 4 KiB; a refusal changes nothing.
    if (block)
        ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void PixelPool::free(void* block) {
    // Qualified, or the call would find this method and recurse; std::free takes blocks from both
    // malloc and aligned_alloc.
    std::free(block);
}

} // namespace raster
