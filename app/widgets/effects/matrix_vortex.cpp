/*
 * Draws a spiralling glyph overlay whose frame is derived on demand from the ticker's time and the
 * item's size, intensity, direction and seed. Setters store a value, signal it and call
 * requestPaint, which compares the resulting key with the last painted one and schedules an update
 * only when they differ. Ticks take the same route. Intensity alone also starts or stops the
 * ticker, and not before the item is complete.
 */
#include "app/widgets/effects/matrix_vortex.h"

#include "app/widgets/effects/frame_ticker.h"
#include "app/widgets/effects/vortex_painter.h"
#include "app/widgets/effects/vortex_vignette_layer.h"

#include <QPainter>

namespace velmora {

MatrixVortex::MatrixVortex(QQuickItem* parent)
    : MotionPaintedItem(parent), _ticker(new FrameTicker(this)) {
    // The layer asks for the frame when it paints, so it holds no copy of size, time or strength
    // that could go stale.
    _vignette = new VortexVignetteLayer(this, [this]() { return currentFrame(); });
    connect(_ticker, &FrameTicker::ticked, this, [this]() {
        Q_EMIT elapsedChanged();
        requestPaint();
    });
    connect(_ticker, &QAbstractAnimation::stateChanged, this, [this]() { Q_EMIT runningChanged(); });
}

MatrixVortex::~MatrixVortex() = default;

void MatrixVortex::setIntensity(double intensity) {
    if (_intensity == intensity) {
        return;
    }
    _intensity = intensity;
    Q_EMIT intensityChanged();
    // The clock is started or stopped first, so requestPaint compares a key built after that
    // change.
    syncTicker();
    requestPaint();
}

void MatrixVortex::setDirection(double direction) {
    if (_direction == direction) {
        return;
    }
    _direction = direction;
    Q_EMIT directionChanged();
    requestPaint();
}

void MatrixVortex::setColor(const QColor& color) {
    if (_color == color) {
        return;
    }
    _color = color;
    Q_EMIT colorChanged();
    requestPaint();
}

void MatrixVortex::setSeed(qint64 seed) {
    if (_seed == seed) {
        return;
    }
    _seed = seed;
    Q_EMIT seedChanged();
    requestPaint();
}

bool MatrixVortex::running() const { return _ticker->state() == QAbstractAnimation::Running; }

double MatrixVortex::elapsed() const { return _ticker->elapsed(); }

int MatrixVortex::streamCount() const {
    const auto frame = currentFrame();
    return frame ? effects::vortexStreamCount(frame->strength) : 0;
}

// Built afresh on each call and empty under reduced motion or when the intensity counts as off.
// The stream count, the paint key and both layers' paints rest on it, so they agree on whether
// there is anything to draw.
std::optional<effects::VortexFrame> MatrixVortex::currentFrame() const {
    if (reducedMotion() || !effects::vortexIsOn(_intensity)) {
        return std::nullopt;
    }
    return effects::VortexFrame{size(), elapsed(), effects::vortexStrength(_intensity),
                                effects::vortexSpin(_direction), _seed};
}

void MatrixVortex::componentComplete() {
    MotionPaintedItem::componentComplete();
    // An intensity set while QML was still building the item could not start the clock, because
    // syncTicker returns early until completion; this call catches up. It has to follow the base
    // call, which marks the item complete.
    syncTicker();
}

void MatrixVortex::motionPreferenceChanged() {
    // Dropping the key makes any request before the next paint treat both layers as stale.
    _painted.reset();
    _vignette->update();
    update();
}

void MatrixVortex::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    MotionPaintedItem::geometryChange(newGeometry, oldGeometry);
    _vignette->setSize(newGeometry.size());
    requestPaint();
}

void MatrixVortex::syncTicker() {
    if (!isComponentComplete()) {
        return;
    }
    // The clock runs exactly while the overlay is on, also when reduced motion hides it.
    const bool on = effects::vortexIsOn(_intensity);
    // Moving between two intensities that both count as on leaves the clock alone, so the spiral
    // goes on from its current time instead of restarting.
    if (on && !running()) {
        _ticker->begin();
    } else if (!on && running()) {
        _ticker->stop();
    }
}

// With no frame the key is one constant value, whatever the time, colour or seed. Ticks that
// arrive while reduced motion hides the overlay therefore match the painted key and cause no
// repaint.
MatrixVortex::PaintKey MatrixVortex::paintKey() const {
    const auto frame = currentFrame();
    if (!frame) {
        return {0.0, 0.0, 0.0, 0, 0, {}};
    }
    return {frame->tau, frame->strength, frame->spin, _color.rgba(), frame->seed, frame->size};
}

// A tick that changes only tau repaints the glyphs and leaves the vignette's texture as it is.
// _painted is not touched here: it changes at the paint itself, so requests made before then still
// compare with what is on screen.
void MatrixVortex::requestPaint() {
    const PaintKey key = paintKey();
    if (_painted && *_painted == key) {
        return;
    }
    // The vignette moves only with strength and size.
    if (!_painted || _painted->strength != key.strength || _painted->size != key.size) {
        _vignette->update();
    }
    update();
}

void MatrixVortex::paint(QPainter* painter) {
    // Recorded even without a frame, since the item has then been painted blank and later empty
    // keys must match it.
    _painted = paintKey();
    if (const auto frame = currentFrame()) {
        effects::paintVortexGlyphs(*painter, *frame, _color);
    }
}

} // namespace velmora
