#include "picture/utils/FilmGrain.h"

namespace utils {

namespace {

// PCG32 (XSH RR): small, fast and well mixed; its output depends on nothing but the seed.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed) : state_(seed + INCREMENT) { next(); }

    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * MULTIPLIER + INCREMENT;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

private:
    static constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
    static constexpr std::uint64_t INCREMENT = 1442695040888963407ULL;
    std::uint64_t state_;
};

// Two uniform bytes summed give a triangular spread that keeps most grain close to mid-grey;
// dividing by 8 limits it to 128 ± 32, a fine texture rather than a blotchy one.
std::uint32_t grainLevel(std::uint32_t random) {
    const int spread = static_cast<int>(random & 0xFFu) + static_cast<int>((random >> 8) & 0xFFu) - 255;
    return static_cast<std::uint32_t>(128 + spread / 8);
}

} // namespace

raster::BitmapPtr FilmGrain::generate(int width, int height, std::uint64_t seed) {
    auto texture = std::make_shared<raster::BitmapData>(width, height, false);
    Pcg32 random(seed);
    std::uint32_t* pixel = texture->pixels();
    const std::size_t count = texture->pixelCount();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t level = grainLevel(random.next());
        pixel[i] = 0xFF000000u | (level << 16) | (level << 8) | level;
    }
    texture->markChanged();
    return texture;
}

} // namespace utils
