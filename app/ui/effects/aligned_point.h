#pragma once

#include <QPointF>
#include <QSizeF>

namespace velmora::effects {

// Maps an alignment (-1 .. 1 on both axes, 0 the centre) onto a point of the area.
inline QPointF alignedPoint(QPointF alignment, QSizeF size) {
    return {(alignment.x() + 1.0) / 2.0 * size.width(), (alignment.y() + 1.0) / 2.0 * size.height()};
}

} // namespace velmora::effects
