#pragma once

#include <QPointF>

#include <chrono>

namespace velmora {

// One pointer sample of a stroke.
struct GestureSample {
    // Logical pixels, local to the touch surface (x right, y down).
    QPointF position;
    // Since the pointer went down; 0 for the first sample. Whole microseconds,
    // so that a window's cut-off compares exactly.
    std::chrono::microseconds elapsed{0};
};

} // namespace velmora
