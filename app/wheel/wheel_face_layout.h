#pragma once

namespace velmora {

// Where the labels and number badges of an n-slice face go, in picture pixels
// of an S x S face (R = S / 2).
struct WheelFaceLayout {
    int sliceCount = 2;
    double size = 1024;
    double radius = 512;
    double sliceAngle = 0;
    bool radial = false;        // labels run along the rays (7 slices and more)
    double labelRadius = 0;     // distance of a horizontal label's centre
    double chord = 0;
    double maxLabelWidth = 0;
    double maxLabelHeight = 0;
    double baseFontSize = 0;
    int maxLines = 2;
    double badgeRadius = 0;
    double badgeDistance = 0;   // of the badge centre from the face centre

    static WheelFaceLayout forCount(int sliceCount, double size);
    // Centre angle of slice i on the picture (0 along +x, clockwise on screen).
    double centerAngle(int slice) const;
    // Anchor distance of a radial label: near the rim on the left half, else near the centre.
    double radialAnchor(bool flipped) const { return radius * (flipped ? 0.86 : 0.3); }
    // Whether the slice's centre lies in the left half, so its radial label is turned over.
    bool flipped(int slice) const;
};

} // namespace velmora
