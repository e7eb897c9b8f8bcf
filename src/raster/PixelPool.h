#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

namespace raster {

// Where picture-size pixel buffers come from. A freed buffer of a picture's size is kept for the
// next picture of that size (a preview, an edit's copy), so that it comes already in memory
// instead of as fresh pages, each faulted in at its first touch. At most MAX_PER_SIZE of a size
// and MAX_HELD_BYTES in all are kept; what lies unused for IDLE_RELEASE goes back to the system
// at the next releaseIdle(). Large buffers are aligned to 2 MiB and offered to the kernel for
// transparent huge pages. Thread-safe; small buffers pass straight to the heap.
class PixelPool {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t MIN_POOLED_BYTES = std::size_t{1} << 20;
    static constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;
    // Huge pages round a buffer up to a whole number of them: only worth it for big ones.
    static constexpr std::size_t MIN_HUGE_BYTES = std::size_t{8} << 20;
    static constexpr std::size_t MAX_HELD_BYTES = std::size_t{64} << 20;
    static constexpr int MAX_PER_SIZE = 2;
    static constexpr std::chrono::milliseconds IDLE_RELEASE{2000};

    PixelPool() = default;
    ~PixelPool();
    PixelPool(const PixelPool&) = delete;
    PixelPool& operator=(const PixelPool&) = delete;

    // The one pool every bitmap uses; it lives as long as the program.
    static PixelPool& shared();

    // A buffer of at least bytes, its contents unset; nullptr when memory is out.
    void* take(std::size_t bytes);
    // Hands back a buffer take(bytes) gave, with the same bytes.
    void give(void* block, std::size_t bytes);

    // Frees what lay unused for IDLE_RELEASE by now.
    void releaseIdle(Clock::time_point now = Clock::now());
    void releaseAll();
    // The bytes kept for reuse, not in any bitmap.
    std::size_t heldBytes() const;

private:
    struct Held {
        void* block;
        std::size_t bytes;
        Clock::time_point since;
    };
    template <typename Predicate> void releaseWhere(Predicate release);
    static void* allocate(std::size_t bytes);
    static void free(void* block);

    mutable std::mutex mutex_;
    std::vector<Held> held_;
    std::size_t heldBytes_ = 0;
};

} // namespace raster
