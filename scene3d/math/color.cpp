/*
 * Converts colour channels between sRGB and linear light, and packs them to and from 0xRRGGBB.
 */
#include "scene3d/math/color.h"

#include <algorithm>
#include <cmath>

namespace scene3d {

float Color::srgbToLinear(float c) {
    // Near black the curve is a straight line, above it a power: 0.5 becomes about 0.214.
    return c < 0.04045f ? c * 0.0773993808f : std::pow(c * 0.9478672986f + 0.0521327014f, 2.4f);
}

float Color::linearToSrgb(float c) {
    return c < 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 0.41666f) - 0.055f;
}

Color& Color::setHex(std::uint32_t hex) {
    r = srgbToLinear(static_cast<float>((hex >> 16) & 0xFF) / 255.0f);
    g = srgbToLinear(static_cast<float>((hex >> 8) & 0xFF) / 255.0f);
    b = srgbToLinear(static_cast<float>(hex & 0xFF) / 255.0f);
    return *this;
}

std::uint32_t Color::hex() const {
    auto byte = [](float c) {
        // Clamping first keeps a channel brighter than 1 at 255, so it cannot spill into the
        // neighbouring channel's bits.
        return static_cast<std::uint32_t>(
            std::lround(std::clamp(linearToSrgb(c), 0.0f, 1.0f) * 255.0f));
    };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

} // namespace scene3d
