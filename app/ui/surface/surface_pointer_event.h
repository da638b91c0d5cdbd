#pragma once

#include <QPointF>

namespace velmora {

// One pointer event over a 3D view, in the view's logical pixels.
struct SurfacePointerEvent {
    enum class Kind { Down, Move, Up, Cancel, Wheel };
    enum class Button { None, Primary, Middle, Secondary };

    Kind kind = Kind::Move;
    QPointF position;
    Button button = Button::None;
    // 0 for the mouse; touch points get their own ids.
    int pointerId = 0;
    bool isTouch = false;
    // Wheel steps: positive when scrolled toward the user (away from the screen content).
    double wheelDelta = 0.0;
};

} // namespace velmora
