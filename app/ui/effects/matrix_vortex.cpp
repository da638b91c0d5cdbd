/*
 * Draws an animated overlay in the scene graph and repaints it only when its frame has changed.
 * Setters, the ticker and geometry or window changes end in requestFrame(), which compares
 * frameKey() with the key of the last drawn frame and calls update() when they differ.
 * updatePaintNode() then records the key and builds either a geometry node or, on the software
 * backend, an image. currentFrame() decides whether the overlay is on, and both the key and the
 * painting rely on it.
 */
#include "app/ui/effects/matrix_vortex.h"

#include "app/ui/effects/frame_ticker.h"
#include "app/ui/effects/vortex_node.h"
#include "app/ui/effects/vortex_painter.h"
#include "engine/platform_settings.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>

namespace velmora {

MatrixVortex::MatrixVortex(QQuickItem* parent)
    : QQuickItem(parent), _ticker(new FrameTicker(this)) {
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    auto& settings = engine::PlatformSettings::instance();
    _reducedMotion = settings.reducedMotion();
    connect(&settings, &engine::PlatformSettings::reducedMotionChanged, this, [this, &settings]() {
        if (_reducedMotion == settings.reducedMotion()) {
            return;
        }
        _reducedMotion = settings.reducedMotion();
        Q_EMIT reducedMotionChanged();
        // With reduced motion turned on the key becomes the blank one, so this repaint removes the
        // node.
        requestFrame();
    });
    connect(_ticker, &FrameTicker::ticked, this, [this]() {
        Q_EMIT elapsedChanged();
        // A tick under a fixed time or reduced motion leaves the key unchanged, so nothing is
        // redrawn.
        requestFrame();
    });
    connect(_ticker, &QAbstractAnimation::stateChanged, this,
            [this]() { Q_EMIT runningChanged(); });
}

MatrixVortex::~MatrixVortex() = default;

void MatrixVortex::setIntensity(double intensity) {
    if (_intensity == intensity) {
        return;
    }
    _intensity = intensity;
    Q_EMIT intensityChanged();
    syncTicker();
    requestFrame();
}

void MatrixVortex::setDirection(double direction) {
    if (_direction == direction) {
        return;
    }
    _direction = direction;
    Q_EMIT directionChanged();
    requestFrame();
}

void MatrixVortex::setColor(const QColor& color) {
    if (_color == color) {
        return;
    }
    _color = color;
    Q_EMIT colorChanged();
    requestFrame();
}

void MatrixVortex::setSeed(int seed) {
    if (_seed == seed) {
        return;
    }
    _seed = seed;
    Q_EMIT seedChanged();
    requestFrame();
}

void MatrixVortex::setFixedTime(std::optional<double> tau) {
    if (_fixedTime == tau) {
        return;
    }
    _fixedTime = tau;
    Q_EMIT elapsedChanged();
    requestFrame();
}

bool MatrixVortex::running() const {
    return _ticker->state() == QAbstractAnimation::Running;
}

double MatrixVortex::elapsed() const {
    // A fixed time wins over the clock, which keeps ticking underneath.
    return _fixedTime.value_or(_ticker->elapsed());
}

int MatrixVortex::streamCount() const {
    const auto frame = currentFrame();
    return frame ? effects::vortexStreamCount(frame->strength) : 0;
}

std::optional<effects::VortexFrame> MatrixVortex::currentFrame() const {
    if (_reducedMotion || !effects::vortexIsOn(_intensity)) {
        return std::nullopt;
    }
    return effects::VortexFrame{size(), elapsed(), effects::vortexStrength(_intensity),
                                effects::vortexSpin(_direction), _seed};
}

void MatrixVortex::componentComplete() {
    QQuickItem::componentComplete();
    // Setters that ran during creation could not start the clock, so it is started here if the
    // intensity calls for it.
    syncTicker();
}

void MatrixVortex::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    requestFrame();
}

void MatrixVortex::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // A new window or pixel ratio needs its own atlas texture.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        // The key holds neither window nor pixel ratio, so without the flag an equal key would
        // suppress the redraw.
        _forceFrame = true;
        requestFrame();
    }
}

void MatrixVortex::syncTicker() {
    if (!isComponentComplete()) {
        return;
    }
    // The clock runs exactly while the overlay is on, also when reduced motion hides it.
    const bool on = effects::vortexIsOn(_intensity);
    if (on && !running()) {
        _ticker->begin();
    } else if (!on && running()) {
        _ticker->stop();
    }
}

MatrixVortex::FrameKey MatrixVortex::frameKey() const {
    const auto frame = currentFrame();
    if (!frame) {
        // Hidden states share this key, so changing the colour or seed while hidden asks for no
        // repaint.
        return {0.0, 0.0, 0.0, 0, 0, {}};
    }
    return {frame->tau, frame->strength, frame->spin, _color.rgba(), frame->seed, frame->size};
}

void MatrixVortex::requestFrame() {
    // Only a changed frame is drawn again.
    if (!_forceFrame && _drawn && *_drawn == frameKey()) {
        return;
    }
    update();
}

QSGNode* MatrixVortex::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Noted even when nothing is drawn, so a blank frame also counts as drawn. The GUI thread
    // waits during this call, so the item's members can be read here.
    _drawn = frameKey();
    _forceFrame = false;
    const auto frame = currentFrame();
    if (!frame || frame->size.isEmpty() || window() == nullptr) {
        // The old node is this function's to dispose of: returning null without deleting it would
        // leak it.
        delete old;
        return nullptr;
    }
    if (!QSGRendererInterface::isApiRhiBased(window()->rendererInterface()->graphicsApi())) {
        return updateSoftwareNode(old, *frame);
    }
    auto* node = static_cast<effects::VortexNode*>(old);
    if (node == nullptr) {
        node = new effects::VortexNode;
    }
    node->sync(*window(), *frame, _color);
    return node;
}

// The software backend draws no custom geometry: paint the frame into an image.
QSGNode* MatrixVortex::updateSoftwareNode(QSGNode* old, const effects::VortexFrame& frame) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (node == nullptr) {
        node = window()->createImageNode();
        // The node then deletes the previous texture when the next one is set; otherwise each
        // frame would leak one.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    const double ratio = window()->effectiveDevicePixelRatio();
    // Sized in device pixels: 200 by 100 at ratio 1.5 is 300 by 150. The ratio set on the image
    // lets the painter keep working in item coordinates.
    QImage image((frame.size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    effects::paintVortex(painter, frame, _color);
    painter.end();
    node->setTexture(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    node->setRect(QRectF(QPointF(0.0, 0.0), frame.size));
    return node;
}

} // namespace velmora
