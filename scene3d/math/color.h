#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace scene3d {

// A linear-light RGB colour. Hex values are sRGB, as a designer writes them,
// and are converted to linear on the way in (the renderer lights in linear
// space and encodes to sRGB on output).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;

    constexpr Color() = default;
    // Linear components.
    constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
    // 0xRRGGBB in sRGB; an alpha byte above bit 24 is ignored.
    explicit Color(std::uint32_t hex) { setHex(hex); }

    static Color fromHex(std::uint32_t hex) { return Color(hex); }
    static constexpr Color linear(float red, float green, float blue) { return {red, green, blue}; }

    Color& setHex(std::uint32_t hex);
    // Back to 0xRRGGBB in sRGB, rounded and clamped.
    std::uint32_t hex() const;

    glm::vec3 vec() const { return {r, g, b}; }
    Color operator*(float s) const { return {r * s, g * s, b * s}; }
    bool operator==(const Color&) const = default;

    static float srgbToLinear(float c);
    static float linearToSrgb(float c);
};

} // namespace scene3d
