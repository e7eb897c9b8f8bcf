#include "raster/PixelPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// A buffer of a huge page or more is a mapping of its own, so that it starts on a huge page and
// its pages go back to the system the moment it is freed, whatever the heap's thresholds. Under
// AddressSanitizer such buffers stay on the heap, where overruns are caught.
#if defined(__SANITIZE_ADDRESS__)
#define OWN_MAPPINGS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OWN_MAPPINGS 0
#endif
#endif
#if !defined(OWN_MAPPINGS) && defined(__linux__)
#define OWN_MAPPINGS 1
#elif !defined(OWN_MAPPINGS)
#define OWN_MAPPINGS 0
#endif

namespace raster {

namespace {

std::size_t roundUp(std::size_t bytes, std::size_t step) {
    return (bytes + step - 1) / step * step;
}

#if OWN_MAPPINGS
std::size_t pageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return bytes;
}

// A buffer's tail beyond its last whole huge page takes small pages, a fault for each, unless
// the buffer is rounded up to a whole huge page: done where that adds at most a sixteenth, so a
// picture-size buffer never wastes much (the history holds dozens of them).
std::size_t mappedLength(std::size_t bytes) {
    const std::size_t whole = roundUp(bytes, PixelPool::HUGE_PAGE_BYTES);
    return whole - bytes <= bytes / 16 ? whole : roundUp(bytes, pageBytes());
}

// mappedLength(bytes) starting on a 2 MiB boundary: a larger range is mapped and what lies before
// and after the aligned part is unmapped again. nullptr when memory is out.
void* mapAligned(std::size_t bytes) {
    const std::size_t length = mappedLength(bytes);
    const std::size_t reserved = length + PixelPool::HUGE_PAGE_BYTES - pageBytes();
    void* mapped = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* const first = static_cast<char*>(mapped);
    auto* const start =
        first + (roundUp(reinterpret_cast<std::uintptr_t>(first), PixelPool::HUGE_PAGE_BYTES) -
                 reinterpret_cast<std::uintptr_t>(first));
    auto* const end = start + length;
    if (start != first)
        ::munmap(first, static_cast<std::size_t>(start - first));
    if (end != first + reserved)
        ::munmap(end, static_cast<std::size_t>(first + reserved - end));
#if defined(MADV_HUGEPAGE)
    // Where the kernel offers huge pages only on request, the buffer faults in 2 MiB at a time
    // instead of 4 KiB; a refusal changes nothing.
    ::madvise(start, length, MADV_HUGEPAGE);
#endif
    return start;
}
#endif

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
        if (ofSize < MAX_PER_SIZE && heldBytes_ + bytes <= MAX_HELD_BYTES) {
            held_.push_back({block, bytes, Clock::now()});
            heldBytes_ += bytes;
            return;
        }
    }
    free(block, bytes);
}

void PixelPool::releaseIdle(Clock::time_point now) {
    releaseWhere([&](const Held& h) { return now - h.since >= IDLE_RELEASE; });
}

void PixelPool::releaseAll() {
    releaseWhere([](const Held&) { return true; });
}

template <typename Predicate> void PixelPool::releaseWhere(Predicate release) {
    std::vector<Held> released;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto kept =
            std::stable_partition(held_.begin(), held_.end(), [&](const Held& h) { return !release(h); });
        for (auto it = kept; it != held_.end(); ++it) {
            released.push_back(*it);
            heldBytes_ -= it->bytes;
        }
        held_.erase(kept, held_.end());
    }
    // Outside the lock: giving pages back to the system takes a while.
    for (const Held& h : released)
        free(h.block, h.bytes);
}

std::size_t PixelPool::heldBytes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return heldBytes_;
}

void* PixelPool::allocate(std::size_t bytes) {
    if (bytes < MIN_HUGE_BYTES)
        return std::malloc(std::max<std::size_t>(bytes, 1));
    // No such block can be had, and rounding it up below would wrap around.
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return nullptr;
#if OWN_MAPPINGS
    return mapAligned(bytes);
#else
    return std::aligned_alloc(HUGE_PAGE_BYTES, roundUp(bytes, HUGE_PAGE_BYTES));
#endif
}

void PixelPool::free(void* block, std::size_t bytes) {
#if OWN_MAPPINGS
    if (bytes >= MIN_HUGE_BYTES) {
        ::munmap(block, mappedLength(bytes));
        return;
    }
#else
    (void)bytes;
#endif
    std::free(block);
}

} // namespace raster
