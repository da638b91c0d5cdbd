/*
 * Keeps the inputs of the ghost finger drawing and requests a repaint when one of them changes.
 * paint then takes the margin off the item's size and passes the inner square to the painter.
 */
#include "app/ui/gesture_cue/tactile_gesture_cue_surface.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

namespace velmora {

TactileGestureCueSurface::TactileGestureCueSurface(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setAntialiasing(true);
}

void TactileGestureCueSurface::setMode(TactileGestureCueMode mode) {
    if (_mode == mode) {
        return;
    }
    _mode = mode;
    Q_EMIT modeChanged();
    update();
}

void TactileGestureCueSurface::setColor(const QColor& color) {
    if (_color == color) {
        return;
    }
    _color = color;
    Q_EMIT colorChanged();
    update();
}

void TactileGestureCueSurface::setProgress(double progress) {
    if (_progress == progress) {
        return;
    }
    _progress = progress;
    Q_EMIT progressChanged();
    update();
}

void TactileGestureCueSurface::setMargin(double margin) {
    // Clamped before the comparison, so a negative margin on an item already at 0 causes no signal
    // or repaint.
    margin = std::max(0.0, margin);
    if (_margin == margin) {
        return;
    }
    _margin = margin;
    Q_EMIT marginChanged();
    update();
}

void TactileGestureCueSurface::paint(QPainter* painter) {
    // An item 240 wide with a margin of 20 leaves a square 200 wide. Margins that use up the whole
    // item leave nothing to draw.
    const QSizeF square(width() - 2.0 * _margin, height() - 2.0 * _margin);
    if (square.width() <= 0.0 || square.height() <= 0.0) {
        return;
    }
    // Capped at 2, so a screen with ratio 3 is painted as if it had 2.
    const double ratio =
        window() != nullptr ? std::min(2.0, window()->effectiveDevicePixelRatio()) : 1.0;
    _painter.paint(*painter, QPointF(_margin, _margin), square, _mode, _color, _progress, ratio);
}

} // namespace velmora
