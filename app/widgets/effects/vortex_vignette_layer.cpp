/*
 * Paints the vignette behind its parent's glyphs, fetching the frame through a callback at paint
 * time and drawing nothing when there is none.
 */
#include "app/widgets/effects/vortex_vignette_layer.h"

#include "app/widgets/effects/vortex_painter.h"

#include <QPainter>

namespace velmora {

namespace {
constexpr int kDownscale = 8;
}

VortexVignetteLayer::VortexVignetteLayer(QQuickItem* parent, FrameSource frame)
    : QQuickPaintedItem(parent), _frame(std::move(frame)) {
    setAcceptedMouseButtons(Qt::NoButton);
    // A child with negative z is stacked below its parent's own content, which keeps the glyphs on
    // top.
    setZ(-1);
    setSmooth(true);
}

void VortexVignetteLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The division drops the fraction, so a width of 1283 gives 160 texels; a width of 5 would
    // give 0 and is raised to 1.
    setTextureSize(QSize(std::max(1, static_cast<int>(newGeometry.width()) / kDownscale),
                         std::max(1, static_cast<int>(newGeometry.height()) / kDownscale)));
}

void VortexVignetteLayer::paint(QPainter* painter) {
    if (const auto frame = _frame()) {
        effects::paintVortexVignette(*painter, *frame);
    }
}

} // namespace velmora
