/*
 * Derives the measures of a face from its slice count and picture size, so they scale together.
 * The count picks the label style and the font and badge steps, and the angle methods then place
 * single slices using the stored slice angle.
 */
#include "app/wheel/wheel_face_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

WheelFaceLayout WheelFaceLayout::forCount(int sliceCount, double size) {
    WheelFaceLayout layout;
    // A count of zero or less is laid out as one slice, which keeps the division below valid.
    const int n = std::max(1, sliceCount);
    layout.sliceCount = n;
    layout.size = size;
    layout.radius = size / 2.0;
    layout.sliceAngle = 2.0 * std::numbers::pi / n;
    const double r = layout.radius;
    layout.radial = n >= 7;
    layout.labelRadius = 0.61 * r;
    // The width of the slice at the label radius, less a margin. For 8 slices at size 1024 it is 2
    // * 312.32 * sin(pi / 8) * 0.84, about 201.
    layout.chord = 2.0 * layout.labelRadius * std::sin(layout.sliceAngle / 2.0) *
                   (n >= 9 ? 0.72 : 0.84);
    layout.maxLabelWidth = layout.radial ? 0.54 * r : std::min(0.52 * r, layout.chord);
    layout.maxLabelHeight = layout.radial ? 0.8 * layout.chord : r * (n >= 9 ? 0.21 : 0.29);
    const double base = n <= 8 ? 56 : n <= 12 ? 46 : n <= 16 ? 37 : 29;
    layout.baseFontSize = base * size / 1024.0;
    layout.maxLines = n >= 13 ? 1 : 2;
    const double badge = n <= 8 ? 24 : n <= 12 ? 19 : n <= 20 ? 15 : 12;
    layout.badgeRadius = badge * size / 1024.0;
    layout.badgeDistance = r * (n >= 13 ? 0.275 : 0.255);
    return layout;
}

double WheelFaceLayout::centerAngle(int slice) const {
    // Slice 0 gives -pi / 2, straight up because y grows downwards; the minus sign sends later
    // slices counter-clockwise.
    return -(std::numbers::pi / 2.0 + slice * sliceAngle);
}

bool WheelFaceLayout::flipped(int slice) const {
    return std::cos(std::numbers::pi / 2.0 + slice * sliceAngle) < 0.0;
}

} // namespace velmora
