#pragma once

#include <QString>

namespace velmora {

// The short texts painted on the wheel's face: a leading verb phrase of a long
// catalogue name is dropped, and the label is cut to what a slice of an n-slice
// wheel can hold.
struct WheelFaceLabel {
    // The label without a leading "visit a", "go to the", ... when it is longer
    // than 14 characters and at least 4 remain.
    static QString concise(const QString& label);
    // Characters a face label may have on a wheel of `sliceCount` slices.
    static int limitFor(int sliceCount);
    // The text drawn on the face for `label` on a wheel of `sliceCount` slices.
    static QString forFace(const QString& label, int sliceCount);
};

} // namespace velmora
