#pragma once

#include <QQuickPaintedItem>

#include <functional>
#include <optional>

#include "app/widgets/effects/vortex_geometry.h"

namespace velmora {

// The vortex's darkening vignette, below its glyphs. It is a smooth gradient,
// so it is painted into a texture an eighth of the size and scaled up.
class VortexVignetteLayer : public QQuickPaintedItem {
    Q_OBJECT

public:
    using FrameSource = std::function<std::optional<effects::VortexFrame>()>;

    VortexVignetteLayer(QQuickItem* parent, FrameSource frame);

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    FrameSource _frame;
};

} // namespace velmora
