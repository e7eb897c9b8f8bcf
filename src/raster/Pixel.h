#pragma once

#include <cstdint>

// Channel access for 0xAARRGGBB pixels, shared by the pixel loops.
namespace raster::pixel {

inline std::uint32_t alpha(std::uint32_t argb) {
    return argb >> 24;
}
inline std::uint32_t red(std::uint32_t argb) {
    return (argb >> 16) & 0xFFu;
}
inline std::uint32_t green(std::uint32_t argb) {
    return (argb >> 8) & 0xFFu;
}
inline std::uint32_t blue(std::uint32_t argb) {
    return argb & 0xFFu;
}

inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Nearest level of a real value, halves up, clamped to 0..255.
inline std::uint32_t level(double value) {
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<std::uint32_t>(value + 0.5);
}

// Source over: a colour (levels r, g, b) at opacity alpha (0..1) laid over dest, unpremultiplied
// in and out, each result rounded to the nearest level.
inline std::uint32_t sourceOver(std::uint32_t dest, double r, double g, double b, double alpha) {
    const double destAlpha = static_cast<double>(dest >> 24);
    const double outAlpha = 255 * alpha + destAlpha * (1 - alpha);
    if (outAlpha <= 0)
        return 0;
    const double fromSource = 255 * alpha / outAlpha;
    const double fromDest = destAlpha * (1 - alpha) / outAlpha;
    return pack(level(outAlpha), level(r * fromSource + red(dest) * fromDest),
                level(g * fromSource + green(dest) * fromDest),
                level(b * fromSource + blue(dest) * fromDest));
}

// 0xFF000000 for an opaque target (or-ed into every pixel written), else 0.
inline std::uint32_t alphaFloor(bool transparent) {
    return transparent ? 0u : 0xFF000000u;
}

} // namespace raster::pixel
