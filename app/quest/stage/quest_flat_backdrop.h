#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The painted ground of the flat stage: the floor below a top band of 24,
// two torches and the chest in the lower corners. Takes no input.
class QuestFlatBackdrop : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double kTopBand = 24;

    explicit QuestFlatBackdrop(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    // The floor quadrilateral and the line across it in an area of w x h.
    static QPolygonF floorQuad(double w, double h);
    static QLineF floorLine(double w, double h);
};

} // namespace velmora
